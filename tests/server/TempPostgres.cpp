/*
 * Runs one private PostgreSQL cluster for the whole test process. The first call of shared() looks
 * for the server programs, creates a data folder under a temporary directory and starts the server
 * on a socket there; later calls return the same cluster, or null if that one attempt failed.
 * Tests then ask the cluster for databases, each under a new number. At process exit the cluster
 * is deleted, which stops the server before its folder is removed.
 */
#include "TempPostgres.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <pqxx/pqxx>

namespace test {

namespace {
namespace fs = std::filesystem;

std::string g_reason;

// pg_ctl on the PATH, else the newest under Debian's versioned folders.
std::string findBin() {
    // A pg_ctl on the PATH is taken only if initdb lies in the same folder, because start() needs
    // both; otherwise the search goes on below.
    if (std::system("command -v pg_ctl >/dev/null 2>&1") == 0) {
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen("dirname \"$(command -v pg_ctl)\"", "r"), pclose);
        char buf[512] = {};
        if (p && fgets(buf, sizeof buf, p.get())) {
            std::string dir = buf;
            while (!dir.empty() && (dir.back() == '\n'))
                dir.pop_back();
            if (fs::exists(dir + "/initdb"))
                return dir;
        }
    }
    std::string best;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // result stays empty.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "pg_ctl") && fs::exists(bin / "initdb") && bin.string() > best)
            best = bin.string();
    }
    return best;
}
} // namespace

TempPostgres* TempPostgres::shared() {
    // The initialiser runs once, so a failure is remembered too: later calls return null without
    // trying again.
    static TempPostgres* cluster = [] {
        auto* pg = new TempPostgres();
        std::string why;
        if (pg->start(why))
            return pg;
        g_reason = why;
        std::fprintf(stderr, "PostgreSQL cases skipped: %s\n", why.c_str());
        delete pg;
        return static_cast<TempPostgres*>(nullptr);
    }();
    if (cluster) {
        // Stopped at exit, whatever the tests did.
        static bool registered = [] {
            std::atexit([] { delete shared(); });
            return true;
        }();
        (void)registered;
    }
    return cluster;
}

const std::string& TempPostgres::unavailableReason() {
    return g_reason;
}

int TempPostgres::run(const std::string& command) {
    // PostgreSQL will not run as root: then the cluster belongs to "postgres".
    std::string full = m_user.empty() ? command : "runuser -u " + m_user + " -- " + command;
    // The result is 0 only when the command succeeded. Each call overwrites run.log, so it holds
    // the output of the latest command.
    return std::system((full + " >" + m_dir + "/run.log 2>&1").c_str());
}

bool TempPostgres::start(std::string& why) {
    m_bin = findBin();
    if (m_bin.empty()) {
        why = "pg_ctl is not installed (Debian package postgresql)";
        return false;
    }
    char pattern[] = "/tmp/zintara-pg-XXXXXX";
    // mkdtemp writes the final name into its argument, hence a writable array.
    if (!mkdtemp(pattern)) {
        why = "no temporary folder";
        return false;
    }
    m_dir = pattern;
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            why = "running as root and there is no \"postgres\" user to own the cluster";
            return false;
        }
        m_user = "postgres";
        // mkdtemp gives the folder to the current user alone, so without this the postgres user
        // could not create the cluster in it.
        if (chown(m_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "cannot hand the folder to postgres";
            return false;
        }
    }
    // A port of our own from the process id; the socket lives in our folder anyway.
    m_port = 20000 + static_cast<int>(getpid() % 20000);
    std::string data = m_dir + "/data";
    // The superuser made here, without a password, is the one newDatabase() connects as.
    if (run(m_bin + "/initdb -D " + data + " -A trust -U zintara --no-sync --encoding=UTF8 --locale=C") !=
        0) {
        why = "initdb failed (see " + m_dir + "/run.log)";
        return false;
    }
    // The empty listen_addresses turns TCP off. The other settings give up surviving a crash for
    // speed, which suits data that is thrown away.
    std::string options =
        "-k " + m_dir + " -p " + std::to_string(m_port) +
        " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // -w waits, for up to 30 seconds, until the server is ready, so newDatabase() can connect at
    // once.
    if (run(m_bin + "/pg_ctl -D " + data + " -l " + m_dir + "/server.log -w -t 30 -o \"" + options +
            "\" start") != 0) {
        why = "pg_ctl start failed (see " + m_dir + "/server.log)";
        return false;
    }
    m_started = true;
    return true;
}

std::string TempPostgres::newDatabase() {
    std::string name = "zt" + std::to_string(++m_databases);
    std::string base = "postgresql://zintara@/";
    std::string where = "?host=" + m_dir + "&port=" + std::to_string(m_port);
    {
        // CREATE DATABASE is refused inside a transaction block, hence the nontransaction. It is
        // sent through the "postgres" database, which initdb always creates.
        pqxx::connection c(base + "postgres" + where);
        pqxx::nontransaction t(c);
        t.exec("CREATE DATABASE " + name);
    }
    return base + name + where;
}

TempPostgres::~TempPostgres() {
    // An immediate stop skips the orderly shutdown, and -w waits for the server to end before its
    // files are deleted.
    if (m_started)
        run(m_bin + "/pg_ctl -D " + m_dir + "/data -m immediate -w stop");
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

} // namespace test
