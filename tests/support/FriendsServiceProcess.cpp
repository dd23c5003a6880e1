/*
 * Forks and execs the service on a port the system picks, learns that port from the service's
 * first line of output through a pipe, and later ends the process with a signal. m_pid is above 0
 * while a child is held; kill() and stop() both wait for the child, so no zombie stays behind, and
 * then set it to -1.
 */
#include "FriendsServiceProcess.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

FriendsServiceProcess::FriendsServiceProcess(std::string database, std::vector<std::string> extra)
    : m_database(std::move(database)), m_extra(std::move(extra)) {}

FriendsServiceProcess::~FriendsServiceProcess() {
    if (m_pid > 0)
        kill();
}

std::string FriendsServiceProcess::programPath() {
    return std::string(ZINTARA_BINARY_DIR) + "/zintara-friends";
}

bool FriendsServiceProcess::start(std::string& why) {
    int out[2];
    if (pipe(out) != 0) {
        why = "no pipe";
        return false;
    }
    std::vector<std::string> args = {programPath(), "--port", "0", "--db", m_database};
    args.insert(args.end(), m_extra.begin(), m_extra.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end closed, read() returns 0 once a service that dies early drops
    // its own; otherwise poll() would sit out its 20 seconds.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        why = "cannot fork";
        return false;
    }
    m_pid = pid;
    // The first line says where it listens.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (poll(&p, 1, 20000) <= 0)
            break;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    auto at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        why = "the service did not start: " + line;
        kill();
        return false;
    }
    m_port = std::atoi(line.c_str() + at + std::strlen("127.0.0.1:"));
    return m_port > 0;
}

void FriendsServiceProcess::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int FriendsServiceProcess::stop() {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace test
