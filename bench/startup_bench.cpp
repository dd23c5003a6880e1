// Start-up to the first presented frame, side by side with a bare SDL
// program (bench_bare_sdl, nothing else linked in) that opens the same kind
// of output, clears it and presents once.
// Each run is a fresh process; the time is from fork to the first line the
// child writes: the bare program's "ok" once it has presented, the game's
// answer to "wait 0.02" (one frame) through --script -, which comes once
// its first frame has been stepped and, with a window, presented.
//
//   build/bench/bench_startup_bench [runs]                  headless: offscreen surface
//   xvfb-run -a build/bench/bench_startup_bench [runs]      with a window as well
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Milliseconds from fork to the child's first line; -1 when it wrote none.
double firstLine(const std::vector<std::string>& argv, const char* input) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        // What a missing sound card has to say is not part of the figures.
        if (FILE* quiet = std::fopen("/dev/null", "w"))
            dup2(fileno(quiet), 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (input) {
        ssize_t n = write(in[1], input, std::strlen(input));
        (void)n;
    }
    char c = 0;
    bool got = false;
    while (read(out[0], &c, 1) == 1)
        if (c == '\n') {
            got = true;
            break;
        }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(in[1]); // the end of input ends the game
    while (read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return got ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void compare(const char* what, int runs, const std::vector<std::string>& game,
             const std::vector<std::string>& bareArgs) {
    std::vector<double> g, b;
    for (int i = 0; i < runs; ++i) {
        // Side by side, so a busy moment of the machine falls on both.
        b.push_back(firstLine(bareArgs, nullptr));
        g.push_back(firstLine(game, "wait 0.02\n"));
    }
    const double gm = median(g), bm = median(b);
    std::printf("%-10s game %7.1f ms   bare SDL %7.1f ms   ratio %.2f   (medians of %d)\n", what, gm, bm,
                bm > 0 ? gm / bm : 0.0, runs);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The floor is a program of its own (bare/bare_sdl.cpp): this one links the
    // game's libraries and the test driver, which would slow its start.
    const std::string bareSdl = ZINTARA_BINARY_DIR "/bench/bench_bare_sdl";
    const std::string data =
        std::filesystem::temp_directory_path() / ("zintara-startup-" + std::to_string(getpid()));
    const std::vector<std::string> game = {ZINTARA_BINARY_DIR "/zintara",
                                           "--resources",
                                           ZINTARA_RESOURCE_ROOT,
                                           "--data-dir",
                                           data,
                                           "--script",
                                           "-"};
    std::vector<std::string> headless = game;
    headless.push_back("--headless");
    compare("headless", runs, headless, {bareSdl, "offscreen"});
    if (std::getenv("DISPLAY"))
        compare("window", runs, game, {bareSdl, "window"});
    else
        std::printf("window     (no DISPLAY: run under xvfb-run for the window)\n");
    std::filesystem::remove_all(data);
    return 0;
}
