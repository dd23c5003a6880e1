/*
 * Converts sounds by writing a temporary WAV and running lame on it as a child process, with run()
 * turning every way the child can fail into a message and a non-zero result.
 */
#include "Mp3Encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace gen {

namespace {

// Returns the child's exit status, or -1 if it could not be started or waited for, or was ended by
// a signal. error is left alone on success.
int run(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until the spawn. The
    // list ends in a null pointer.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR just tries again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("waiting for ") + argv[0] + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        error = std::string(argv[0]) + " was stopped by a signal";
        return -1;
    }
    if (WEXITSTATUS(status) != 0)
        error = std::string(argv[0]) + " exited with status " + std::to_string(WEXITSTATUS(status));
    return WEXITSTATUS(status);
}

} // namespace

bool Mp3Encoder::available() {
    std::string error;
    return run({"lame", "--version"}, error) == 0;
}

bool Mp3Encoder::encode(const Sound& sound, const std::string& mp3Path, int kbps, std::string& error) {
    const std::string wav = mp3Path + ".wav";
    if (!sound.writeWav(wav)) {
        error = "cannot write " + wav;
        return false;
    }
    const int rc = run(
        {"lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", std::to_string(kbps), wav, mp3Path},
        error);
    // The WAV is removed whether or not the encoding worked.
    std::remove(wav.c_str());
    return rc == 0;
}

} // namespace gen
