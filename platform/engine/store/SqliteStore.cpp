#include "engine/store/SqliteStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#if __has_include(<pwd.h>)
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace eng {

namespace {

// Long enough to ride out the other copy of the game committing a write,
// short enough not to freeze a frame for long if it hangs.
constexpr int kBusyTimeoutMs = 2000;

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A name beside the file that neither it nor its companions would overwrite.
std::string asideName(const std::string& file) {
    std::string base = file + ".bad-" + timestamp();
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : format("%s-%d", base.c_str(), n);
        bool free = !pathExists(candidate);
        for (const char* c : kCompanions)
            free = free && !pathExists(candidate + c);
        if (free)
            return candidate;
    }
}

// Renames the file, then whatever journal files belong to it, so a stale
// journal is never applied to the fresh record. Returns the new name, or an
// empty string with the reason when the file itself could not be moved.
std::string moveAside(const std::string& file, std::string& error) {
    std::string aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* c : kCompanions) {
        std::string companion = file + c;
        if (!pathExists(companion))
            continue;
        fs::rename(companion, aside + c, ec);
        if (ec)
            log("Player record: could not move \"%s\" aside (%s)", companion.c_str(), ec.message().c_str());
    }
    return aside;
}

// Runs a statement to the end, collecting the first column of each row.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        return rc;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Leaves a cached statement ready for its next use whatever happened.
class Reset {
  public:
    explicit Reset(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

  private:
    sqlite3_stmt* m_stmt;
};

} // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void SqliteStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

std::string SqliteStore::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && xdg[0] == '/')
        return (fs::path(xdg) / "zintara").string();
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
#if __has_include(<pwd.h>)
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            homeDir = pw->pw_dir;
    }
#endif
    if (homeDir.empty())
        return "zintara";
    return (fs::path(homeDir) / ".local" / "share" / "zintara").string();
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& dataDir) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log("Player record: cannot create the folder \"%s\" (%s); the record will not be kept this session",
            dir.string().c_str(), ec.message().c_str());
        store->attachInMemory();
        return store;
    }

    std::string file = (dir / kFileName).string();
    Attempt first = store->attach(file);
    if (first.outcome == Outcome::Ready)
        return store;

    if (first.outcome == Outcome::BadFile && pathExists(file)) {
        std::string error;
        std::string aside = moveAside(file, error);
        if (aside.empty()) {
            log("Player record \"%s\" %s and cannot be moved aside (%s); the record will not be kept this "
                "session",
                file.c_str(), first.what.c_str(), error.c_str());
        } else {
            log("Player record \"%s\" %s; moved it aside to \"%s\" and started a fresh record", file.c_str(),
                first.what.c_str(), aside.c_str());
            Attempt fresh = store->attach(file);
            if (fresh.outcome == Outcome::Ready)
                return store;
            log("Player record: cannot create a fresh \"%s\" (%s); the record will not be kept this session",
                file.c_str(), fresh.what.c_str());
        }
    } else if (first.outcome == Outcome::BadFile) {
        log("Player record: cannot create \"%s\" (%s); the record will not be kept this session",
            file.c_str(), first.what.c_str());
    } else {
        // Busy, out of space, an I/O error: the file may be fine, so leave it be.
        log("Player record \"%s\" cannot be used now: %s; the record will not be kept this session",
            file.c_str(), first.what.c_str());
    }
    store->attachInMemory();
    return store;
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    m_select.reset();
    m_upsert.reset();
    m_db.reset();
}

SqliteStore::Attempt SqliteStore::failure(int rc, const char* stage) {
    // The connection's own message when it reported this error; the generic one otherwise.
    std::string detail =
        m_db && sqlite3_errcode(m_db.get()) == rc ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(rc);
    close();
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return {Outcome::BadFile, "is not a database (" + detail + ")"};
    case SQLITE_CORRUPT:
        return {Outcome::BadFile, "is corrupt (" + detail + ")"};
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        // A database, but not laid out as our record.
        return {Outcome::BadFile, format("is not a player record (%s: %s)", stage, detail.c_str())};
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {Outcome::BadFile, "cannot be opened for writing (" + detail + ")"};
    default:
        return {Outcome::Unavailable, format("%s failed (%s)", stage, detail.c_str())};
    }
}

SqliteStore::Attempt SqliteStore::attach(const std::string& file) {
    close();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw); // closed even when opening failed
    if (rc != SQLITE_OK)
        return failure(rc, "open");
    // Until the file is known to be ours, closing must leave it and its
    // journal exactly as found: no checkpoint, no deleting a stale -wal.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        return failure(SQLITE_READONLY, "open");

    std::vector<std::string> check;
    if ((rc = run(m_db.get(), "PRAGMA quick_check", &check)) != SQLITE_OK)
        return failure(rc, "check");
    if (check.size() != 1 || check[0] != "ok") {
        close();
        return {Outcome::BadFile,
                "is corrupt (quick_check: " + (check.empty() ? std::string("no answer") : check[0]) + ")"};
    }

    // Recognise the layout before writing anything, so someone else's
    // database is moved aside untouched: ours is empty or has our table.
    std::vector<std::string> tables, columns;
    if ((rc = run(m_db.get(), "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK ||
        (rc = run(m_db.get(),
                  "SELECT count(*) FROM pragma_table_info('record') "
                  "WHERE (name = 'key' AND pk = 1) OR name = 'value'",
                  &columns)) != SQLITE_OK)
        return failure(rc, "layout");
    bool empty = tables.size() == 1 && tables[0] == "0";
    bool ours = columns.size() == 1 && columns[0] == "2";
    if (!empty && !ours) {
        close();
        return {Outcome::BadFile, "is not a player record (it holds other tables)"};
    }

    std::vector<std::string> mode;
    if ((rc = run(m_db.get(), "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return failure(rc, "journal");
    if (mode.empty() || mode[0] != "wal") {
        // Still a working record, only without WAL (a file system without shared
        // memory). A build without WAL at all (the browser's) has nothing to report.
        if (file != ":memory:" && !sqlite3_compileoption_used("OMIT_WAL"))
            log("Player record \"%s\": WAL journal unavailable, using \"%s\"", file.c_str(),
                mode.empty() ? "?" : mode[0].c_str());
    }
    if ((rc = run(m_db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return failure(rc, "synchronous");
    if ((rc = run(m_db.get(), "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value)")) != SQLITE_OK)
        return failure(rc, "schema");

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(m_db.get(), "SELECT value FROM record WHERE key = ?1", -1,
                            SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    m_select.reset(stmt);
    if (rc != SQLITE_OK)
        return failure(rc, "schema");
    stmt = nullptr;
    rc = sqlite3_prepare_v3(m_db.get(),
                            "INSERT INTO record(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    m_upsert.reset(stmt);
    if (rc != SQLITE_OK)
        return failure(rc, "schema");

    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    m_path = file == ":memory:" ? std::string() : file;
    return {Outcome::Ready, {}};
}

void SqliteStore::attachInMemory() {
    m_path.clear();
    Attempt a = attach(":memory:");
    // Only when memory itself runs out; reads then give defaults, writes are dropped.
    if (a.outcome != Outcome::Ready)
        log("Player record: no in-memory record either (%s)", a.what.c_str());
}

const std::string& SqliteStore::name() const {
    static const std::string memory = "(in memory)";
    return m_path.empty() ? memory : m_path;
}

std::optional<StoredValue> SqliteStore::read(const std::string& key) {
    if (!m_select)
        return std::nullopt;
    sqlite3_stmt* stmt = m_select.get();
    Reset reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW) {
        log("Player record \"%s\": could not read \"%s\" (%s)", name().c_str(), key.c_str(),
            sqlite3_errmsg(m_db.get()));
        return std::nullopt;
    }
    switch (sqlite3_column_type(stmt, 0)) {
    case SQLITE_INTEGER:
        return StoredValue::ofInteger(sqlite3_column_int64(stmt, 0));
    case SQLITE_FLOAT:
        return StoredValue::ofReal(sqlite3_column_double(stmt, 0));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        return StoredValue::ofText(
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        return StoredValue::ofText(
            std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
    }
    default:
        return StoredValue();
    }
}

void SqliteStore::writeInteger(const std::string& key, long long value) {
    if (!m_upsert)
        return;
    Reset reset(m_upsert.get());
    sqlite3_bind_text(m_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_upsert.get(), 2, value);
    finishWrite(key);
}

void SqliteStore::writeText(const std::string& key, const std::string& value) {
    if (!m_upsert)
        return;
    Reset reset(m_upsert.get());
    sqlite3_bind_text(m_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_upsert.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    finishWrite(key);
}

// Outside an explicit transaction the statement commits on its own.
void SqliteStore::finishWrite(const std::string& key) {
    int rc = sqlite3_step(m_upsert.get());
    if (rc != SQLITE_DONE)
        log("Player record \"%s\": could not store \"%s\" (%s)", name().c_str(), key.c_str(),
            sqlite3_errmsg(m_db.get()));
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    auto v = read(key);
    return v ? v->toInt(defaultValue) : defaultValue;
}

bool SqliteStore::getBool(const std::string& key, bool defaultValue) {
    auto v = read(key);
    return v ? v->toBool(defaultValue) : defaultValue;
}

std::string SqliteStore::getString(const std::string& key, const std::string& defaultValue) {
    auto v = read(key);
    return v ? v->toString(defaultValue) : defaultValue;
}

void SqliteStore::setInt(const std::string& key, int value) {
    writeInteger(key, value);
}
void SqliteStore::setBool(const std::string& key, bool value) {
    writeInteger(key, value ? 1 : 0);
}
void SqliteStore::setString(const std::string& key, const std::string& value) {
    writeText(key, value);
}

bool SqliteStore::has(const std::string& key) {
    return read(key).has_value();
}

} // namespace eng
