#include <sqlite3.h>

#include <filesystem>

#include "SqlDatabase.h"

namespace friends {

std::unique_ptr<SqlDatabase> openSqlite(const std::string& path, std::string& why);

namespace {

class SqliteConnection : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &m_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            sqlite3_close(m_db);
            throw SqlError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(m_db, 10000);
        // WAL with a full sync: an acknowledged write is on disk before the answer goes out.
        query("PRAGMA journal_mode=WAL", {});
        query("PRAGMA synchronous=FULL", {});
        query("PRAGMA foreign_keys=ON", {});
        // Reads from memory-mapped pages and a larger cache, not a system call per page.
        query("PRAGMA mmap_size=268435456", {});
        query("PRAGMA cache_size=-32768", {});
    }
    ~SqliteConnection() override {
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }

    SqlRows query(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = prepared(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlParam& p = params[i];
            int at = static_cast<int>(i + 1);
            int rc = SQLITE_OK;
            switch (p.kind) {
            case SqlParam::Kind::Integer:
                rc = sqlite3_bind_int64(stmt, at, p.number);
                break;
            case SqlParam::Kind::Text:
                rc = sqlite3_bind_text(stmt, at, p.bytes.data(), static_cast<int>(p.bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            case SqlParam::Kind::Blob:
                rc = sqlite3_bind_blob(stmt, at, p.bytes.data(), static_cast<int>(p.bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK)
                fail(sql);
        }
        SqlRows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(stmt);
                fail(sql);
            }
            SqlRow row;
            int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const void* data = sqlite3_column_blob(stmt, c);
                int size = sqlite3_column_bytes(stmt, c);
                row.emplace_back(std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }
    // IMMEDIATE: a writer takes the lock at once, so two writers never deadlock on an upgrade.
    void begin() override { query("BEGIN IMMEDIATE", {}); }
    void commit() override { query("COMMIT", {}); }
    void rollback() override { query("ROLLBACK", {}); }

  private:
    sqlite3_stmt* prepared(const std::string& sql) {
        for (auto& [text, stmt] : m_statements)
            if (text == sql)
                return stmt;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
            fail(sql);
        m_statements.emplace_back(sql, stmt);
        return stmt;
    }
    [[noreturn]] void fail(const std::string& sql) {
        throw SqlError(std::string(sqlite3_errmsg(m_db)) + " in: " + sql.substr(0, 60));
    }

    sqlite3* m_db = nullptr;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_statements;
};

class SqliteDatabase : public SqlDatabase {
  public:
    explicit SqliteDatabase(std::string path) : m_path(std::move(path)) {}
    Dialect dialect() const override { return Dialect::Sqlite; }
    std::unique_ptr<SqlConnection> connect() override { return std::make_unique<SqliteConnection>(m_path); }
    std::string describe() const override { return "sqlite:" + m_path; }

  private:
    std::string m_path;
};

} // namespace

std::unique_ptr<SqlDatabase> openSqlite(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no SQLite file named";
        return nullptr;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    return std::make_unique<SqliteDatabase>(path);
}

} // namespace friends
