// scripts/play only plays: it installs the desktop game's packages (none of
// the tests', benchmarks' or browser build's) and builds the game and its
// assets alone, while scripts/setup for the tests still sets up everything.
// Both are asked for their plan (SETUP_PLAN=1), which installs and runs
// nothing; the play configuration itself is made for real.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "ProgramRun.h"

namespace {

desktoptest::ProgramRun shell(const std::string& command) {
    return desktoptest::runShell("cd " ZINTARA_SOURCE_DIR " && " + command + " 2>&1");
}

// The words of the plan's line that starts with `key: `.
std::set<std::string> planLine(const std::string& plan, const std::string& key) {
    std::istringstream lines(plan);
    std::set<std::string> words;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + ": ", 0) == 0) {
            std::istringstream in(line.substr(key.size() + 2));
            for (std::string w; in >> w;)
                words.insert(w);
        }
    return words;
}

const char* const kNotForPlaying[] = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "emscripten",
                                      "chromium",     "clang",        "clang-format",     "xvfb"};

TEST(PlayScript, InstallsAndBuildsOnlyTheGameAndItsAssets) {
    desktoptest::ScratchDir dir;
    const std::string build = dir.file("build");
    const desktoptest::ProgramRun plan = shell("SETUP_PLAN=1 BUILD_DIR=" + build + " scripts/play");
    ASSERT_EQ(plan.status, 0) << plan.output;

    const std::set<std::string> packages = planLine(plan.output, "packages");
    for (const char* needed : {"g++", "cmake", "libsdl2-dev", "libsdl2-mixer-dev", "libcairo2-dev", "lame"})
        EXPECT_TRUE(packages.count(needed)) << needed << " in\n" << plan.output;
    for (const char* other : kNotForPlaying)
        EXPECT_FALSE(packages.count(other)) << other << " in\n" << plan.output;
    EXPECT_TRUE(planLine(plan.output, "configure").count("-DZINTARA_TESTS=OFF")) << plan.output;
    const std::set<std::string> buildWords = planLine(plan.output, "build");
    EXPECT_TRUE(buildWords.count("--target") && buildWords.count("zintara")) << plan.output;

    // What that configuration holds: the program, the asset generator and
    // the game's own libraries; no test, benchmark or test driver.
    const desktoptest::ProgramRun configure =
        shell("cmake -S . -B " + build + " -G Ninja -DZINTARA_TESTS=OFF >/dev/null");
    ASSERT_EQ(configure.status, 0) << configure.output;
    const desktoptest::ProgramRun targets = shell("ninja -C " + build + " -t targets all");
    std::set<std::string> linked;
    std::istringstream lines(targets.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("_LINKER__") != std::string::npos)
            linked.insert(line.substr(0, line.find(':')));
    EXPECT_TRUE(linked.count("zintara") && linked.count("tools/assetgen/assetgen")) << targets.output;
    for (const std::string& t : linked) {
        const bool gameLibrary = t.rfind("libz", 0) == 0 && t != "libzdriver.a";
        EXPECT_TRUE(gameLibrary || t == "zintara" || t == "tools/assetgen/assetgen") << t;
    }

    // The tests' setup on the same folder makes it whole again and installs everything.
    const desktoptest::ProgramRun full = shell("SETUP_PLAN=1 BUILD_DIR=" + build + " scripts/setup");
    ASSERT_EQ(full.status, 0) << full.output;
    EXPECT_TRUE(planLine(full.output, "configure").count("-DZINTARA_TESTS=ON")) << full.output;
    const std::set<std::string> all = planLine(full.output, "packages");
    for (const char* other : kNotForPlaying)
        EXPECT_TRUE(all.count(other)) << other << " in\n" << full.output;
    EXPECT_FALSE(planLine(full.output, "build").count("--target")) << full.output;
}

} // namespace
