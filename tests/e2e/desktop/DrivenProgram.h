#pragma once
// The built desktop program driven through its standard input and output,
// as another process drives it with --script -: one command at a time, its
// answer read back before the next.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace desktoptest {

class DrivenProgram {
  public:
    // args: the options after "--script -", one word each.
    explicit DrivenProgram(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> all = {ZINTARA_BINARY_DIR "/zintara", "--script", "-"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_to = fdopen(in[1], "w");
        m_from = fdopen(out[0], "r");
    }
    ~DrivenProgram() {
        closeInput();
        if (m_from)
            fclose(m_from);
        if (m_pid > 0 && !m_waited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    // Sends one line and returns the answer: the "| " lines before it, then
    // the "ok ..." or "error: ..." line ("" when the program said nothing).
    std::vector<std::string> say(const std::string& line) {
        send(line);
        std::vector<std::string> lines;
        while (std::string* next = readLine()) {
            lines.push_back(*next);
            if (next->rfind("| ", 0) != 0)
                return lines;
        }
        lines.push_back("");
        return lines;
    }
    // The last line of the answer.
    std::string answer(const std::string& line) { return say(line).back(); }
    void send(const std::string& line) {
        if (!m_to)
            return;
        std::fwrite(line.data(), 1, line.size(), m_to); // NUL bytes too
        std::fputc('\n', m_to);
        std::fflush(m_to);
    }
    void closeInput() {
        if (m_to)
            fclose(m_to);
        m_to = nullptr;
    }
    // Everything still to come on standard output, once the input is closed.
    std::string rest() {
        std::string all;
        while (std::string* line = readLine())
            all += *line + "\n";
        return all;
    }
    // The exit status, waiting for the program to end.
    int exitStatus() {
        int raw = 0;
        if (m_pid <= 0 || waitpid(m_pid, &raw, 0) != m_pid)
            return -1;
        m_waited = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

  private:
    std::string* readLine() {
        if (!m_from)
            return nullptr;
        m_line.clear();
        int c;
        while ((c = std::fgetc(m_from)) != EOF && c != '\n')
            m_line.push_back(static_cast<char>(c));
        if (c == EOF && m_line.empty())
            return nullptr;
        return &m_line;
    }

    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
    std::string m_line;
    bool m_waited = false;
};

} // namespace desktoptest
