#pragma once
// Runs the built desktop program as a child process, and a scratch folder
// for what it writes.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace desktoptest {

struct ProgramRun {
    int status = -1;    // the exit status, or -1 when it did not exit normally
    std::string output; // stdout and stderr together
};

// A shell command line, its output and exit status.
inline ProgramRun runShell(const std::string& cmd) {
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

// args are passed through the shell as written.
inline ProgramRun runProgram(const std::string& args, const std::string& prefix = "") {
    return runShell(prefix + " " ZINTARA_BINARY_DIR "/zintara " + args + " 2>&1");
}

class ScratchDir : public test::TempDir {
  public:
    ScratchDir() : TempDir("desktop") {}

    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }
};

} // namespace desktoptest
