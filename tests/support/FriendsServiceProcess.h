#pragma once
// A real zintara-friends process on a free loopback port, for the tests that
// talk to the service as the game does. Ended (SIGKILL if need be) when it goes.
//
//   test::FriendsServiceProcess service("sqlite:" + dir.file("friends.db"));
//   std::string url = service.url();   // http://127.0.0.1:PORT
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

class FriendsServiceProcess {
  public:
    explicit FriendsServiceProcess(std::string database, std::vector<std::string> extra = {});
    ~FriendsServiceProcess();
    FriendsServiceProcess(const FriendsServiceProcess&) = delete;
    FriendsServiceProcess& operator=(const FriendsServiceProcess&) = delete;

    // Starts it and waits for it to listen; false (with the reason in why) when it does not.
    bool start(std::string& why);
    // SIGKILL: no chance to tidy up, as a crash or a pulled plug.
    void kill();
    // SIGTERM and wait; the exit status.
    int stop();

    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    static std::string programPath();

  private:
    std::string m_database;
    std::vector<std::string> m_extra;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace test
