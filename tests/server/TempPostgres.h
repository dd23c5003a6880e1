#pragma once
// A throw-away PostgreSQL cluster in a temporary folder, started with the
// system's pg_ctl for this test process and removed when it ends. Listens
// only on a Unix socket in that folder.
//
//   if (auto* pg = test::TempPostgres::shared()) url = pg->newDatabase();
#include <string>

namespace test {

class TempPostgres {
  public:
    // The running cluster, started on first use; null when PostgreSQL is not
    // installed (the reason is printed once) or will not start.
    static TempPostgres* shared();
    static const std::string& unavailableReason();

    // A fresh, empty database: "postgresql://..." for the service.
    std::string newDatabase();
    ~TempPostgres();

  private:
    TempPostgres() = default;
    bool start(std::string& why);
    // Runs a PostgreSQL program as the cluster's owner.
    int run(const std::string& command);

    std::string m_bin, m_dir, m_user;
    int m_port = 0;
    int m_databases = 0;
    bool m_started = false;
};

} // namespace test
