#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ProgramRun.h"
#include "host/desktop/DesktopOptions.h"

namespace {

using desktop::DesktopOptions;

DesktopOptions::Parsed parse(std::vector<const char*> args, std::string* out = nullptr,
                             std::string* err = nullptr) {
    // Stands in as the program name, so tests list only the options. args is a copy, which leaves
    // the caller's vector unchanged.
    args.insert(args.begin(), "zintara");
    std::ostringstream o, e;
    auto parsed = DesktopOptions::parse(static_cast<int>(args.size()), args.data(), o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return parsed;
}

TEST(DesktopOptions, DefaultsAreAWindowOfTheDefaultFrame) {
    auto p = parse({});
    ASSERT_FALSE(p.exitStatus);
    EXPECT_EQ(p.options.width, 1136);
    EXPECT_EQ(p.options.height, 640);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.seed);
    EXPECT_TRUE(p.options.dataDir.empty());
    EXPECT_TRUE(p.options.resources.empty());
}

TEST(DesktopOptions, ReadsEveryOption) {
    auto p = parse({"--data-dir", "/d", "--resources=/r", "--seed", "42", "--size", "1024x768", "--headless",
                    "--script", "s.txt", "--log", "l.txt", "--verbose", "--friends-server",
                    "https://friends.example.org"});
    ASSERT_FALSE(p.exitStatus);
    const DesktopOptions& o = p.options;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.resources, "/r");
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.friendsServer, "https://friends.example.org");
}

TEST(DesktopOptions, RefusesWhatItDoesNotKnowNamingIt) {
    struct Bad {
        std::vector<const char*> args;
        const char* named;
    };
    // Covers unknown arguments, sizes with a missing, zero, non-numeric or extra part, seeds that
    // are not whole numbers from 0 up, and an option without its value.
    const Bad cases[] = {
        {{"--fullscreen"}, "--fullscreen"}, {{"stray"}, "stray"},
        {{"--size", "1136"}, "--size"},     {{"--size", "0x640"}, "--size"},
        {{"--size", "ax640"}, "--size"},    {{"--size", "1136x640x2"}, "--size"},
        {{"--seed", "soon"}, "--seed"},     {{"--seed", "-3"}, "--seed"},
        {{"--script"}, "--script"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.named);
        std::string err;
        auto p = parse(c.args, nullptr, &err);
        // A failure here leaves the whole test, so later cases do not run; the trace tells which
        // case it was.
        ASSERT_TRUE(p.exitStatus);
        EXPECT_EQ(*p.exitStatus, DesktopOptions::kUsageError);
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
}

TEST(DesktopOptions, HelpAndVersionEndWithoutError) {
    std::string out;
    auto help = parse({"--help"}, &out);
    ASSERT_TRUE(help.exitStatus);
    EXPECT_EQ(*help.exitStatus, 0);
    for (const char* opt : {"--data-dir", "--resources", "--seed", "--size", "--headless", "--script",
                            "--log", "--verbose", "--version"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    // Beyond the options: where the settings are, the keys, every script command, the data folder.
    for (const char* told : {"Settings: the gear on the main menu",
                             "Sounds and Music",
                             "colour-safe",
                             "Reset progress",
                             "player.sqlite.reset-DATE",
                             "Esc",
                             "F11",
                             "wait SECONDS",
                             "tap X Y",
                             "down X Y",
                             "move X Y",
                             "up X Y",
                             "screenshot FILE.png",
                             "background",
                             "foreground",
                             "back",
                             "quit",
                             "log",
                             "size",
                             "~/.local/share/zintara"})
        EXPECT_NE(out.find(told), std::string::npos) << told << " in\n" << out;

    auto version = parse({"--version"}, &out);
    ASSERT_TRUE(version.exitStatus);
    EXPECT_EQ(*version.exitStatus, 0);
    EXPECT_EQ(out.rfind("zintara ", 0), 0u) << out;
}

// The program itself stops with status 2 before anything starts: no window,
// no record written.
TEST(DesktopProgramStart, BadOptionOrScriptLineExitsWithTwo) {
    desktoptest::ScratchDir dir;
    // Both runs share this path, and it must still not exist at the end.
    std::string data = dir.file("data");

    auto unknown = desktoptest::runProgram("--headless --bogus --data-dir " + data);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("--bogus"), std::string::npos) << unknown.output;

    std::string script = dir.write("play.txt", "wait 1\n\ntap 10\n");
    auto bad = desktoptest::runProgram("--headless --data-dir " + data + " --script " + script);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find(script + ":3: tap needs two numbers"), std::string::npos) << bad.output;

    EXPECT_FALSE(std::filesystem::exists(data));
}

} // namespace
