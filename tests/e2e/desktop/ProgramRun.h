#pragma once
// Runs the built desktop program as a child process, and a scratch folder
// for what it writes.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace desktoptest {

struct ProgramRun {
    int status = -1;    // the exit status, or -1 when it did not exit normally
    std::string output; // stdout and stderr together
};

// args are passed through the shell as written.
inline ProgramRun runProgram(const std::string& args, const std::string& prefix = "") {
    std::string cmd = prefix + " " ZINTARA_BINARY_DIR "/zintara " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        run.output.append(buf, n);
    int raw = pclose(pipe);
    if (raw != -1 && WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    return run;
}

class ScratchDir {
  public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("zintara-desktop-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }

  private:
    std::filesystem::path m_path;
};

} // namespace desktoptest
