/*
 * Tests how ResourcePath turns a resource name into a file path, which names it refuses, and how
 * it reports what it cannot deliver. Failures take three routes: a log line once per name, a
 * handler called every time, and the list from missing(). ResourceTestDir supplies a real folder
 * and captures the log.
 */
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

namespace {

using restest::ResourceTestDir;

TEST(ResourcePath, FullPathJoinsRootSearchDirAndName) {
    eng::ResourcePath res("/data/Resources");
    // iphonehd is the search folder until setSearchDir names another, which applies from the next
    // call on.
    EXPECT_EQ(res.fullPath("menu.png"), "/data/Resources/iphonehd/menu.png");
    res.setSearchDir("ipad");
    EXPECT_EQ(res.fullPath("menu.png"), "/data/Resources/ipad/menu.png");
}

TEST(ResourcePath, RefusesNamesThatLeaveTheSearchDir) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Names are judged by whole parts between slashes: "..png" is an ordinary name, while a part
    // that is "..", "." or empty is refused, as are backslashes, a leading slash and a drive
    // letter.
    const Case cases[] = {
        {"menu.png", true},     {"sub/menu.png", true},
        {"..png", true},        {"../menu.png", false},
        {"sub/../../x", false}, {"..", false},
        {"/etc/passwd", false}, {"\\server\\x", false},
        {"a\\..\\b", false},    {"", false},
        {"./menu.png", false},  {"sub//menu.png", false},
        {"C:menu.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::ResourcePath::isSafeName(c.name), c.safe) << c.name;
        // An unsafe name gives an empty path, so the two functions have to agree on every row.
        EXPECT_EQ(eng::ResourcePath("/r").fullPath(c.name).empty(), !c.safe) << c.name;
    }
}

TEST(ResourcePath, RefusedNameIsReportedAndNotRead) {
    ResourceTestDir dir;
    // A real file just outside the search folder.
    std::ofstream(dir.root() / "secret.txt") << "x";
    EXPECT_FALSE(dir.res.readFile("../secret.txt", "image"));
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_EQ(dir.logLines[0], "Refused resource name \"../secret.txt\" (image)");
    EXPECT_EQ(dir.res.missing(), std::vector<std::string>{"../secret.txt"});
}

TEST(ResourcePath, ReadsAnExistingFile) {
    ResourceTestDir dir;
    // The length is given because a plain literal would stop at the zero byte, which the reader
    // has to keep.
    dir.write("data.bin", std::string("a\0b", 3));
    auto bytes = dir.res.readFile("data.bin", "data");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<unsigned char>{'a', 0, 'b'}));
    EXPECT_EQ(dir.res.locate("data.bin", "data"), dir.pathOf("data.bin"));
    EXPECT_TRUE(dir.logLines.empty());
    EXPECT_TRUE(dir.res.missing().empty());
}

TEST(ResourcePath, MissingFileIsLoggedOnceButHandledEveryTime) {
    ResourceTestDir dir;
    std::vector<std::string> handled;
    dir.res.setMissingHandler(
        [&](const std::string& name, const std::string& kind) { handled.push_back(name + "/" + kind); });

    EXPECT_FALSE(dir.res.readFile("foo.png", "image"));
    EXPECT_FALSE(dir.res.readText("foo.png", "image"));
    EXPECT_FALSE(dir.res.locate("bar.mp3", "sound"));

    // foo.png fails twice, through readFile and readText, but is logged and listed once; the
    // handler hears of all three failures.
    EXPECT_EQ(dir.logLines, (std::vector<std::string>{"Missing resource \"foo.png\" (image)",
                                                      "Missing resource \"bar.mp3\" (sound)"}));
    EXPECT_EQ(handled, (std::vector<std::string>{"foo.png/image", "foo.png/image", "bar.mp3/sound"}));
    EXPECT_EQ(dir.res.missing(), (std::vector<std::string>{"foo.png", "bar.mp3"}));

    // Clearing also forgets what has been logged, so the next failure of foo.png adds a third
    // line.
    dir.res.clearMissing();
    EXPECT_TRUE(dir.res.missing().empty());
    EXPECT_FALSE(dir.res.readFile("foo.png", "image"));
    EXPECT_EQ(dir.logLines.size(), 3u);
}

// The path exists, but only a regular file counts as found.
TEST(ResourcePath, DirectoryIsNotAFile) {
    ResourceTestDir dir;
    std::filesystem::create_directory(dir.root() / "iphonehd" / "folder.png");
    EXPECT_FALSE(dir.res.readFile("folder.png", "image"));
    EXPECT_EQ(dir.res.missing(), std::vector<std::string>{"folder.png"});
}

// For files that were read but could not be decoded: the wording differs from a missing file, yet
// the rule is the same, one log line and a handler call each time.
TEST(ResourcePath, UnreadableAfterDecodingIsReportedOnceToo) {
    ResourceTestDir dir;
    int calls = 0;
    dir.res.setMissingHandler([&](const std::string&, const std::string&) { ++calls; });
    dir.res.reportUnreadable("broken.png", "image");
    dir.res.reportUnreadable("broken.png", "image");
    EXPECT_EQ(dir.logLines, std::vector<std::string>{"Unreadable resource \"broken.png\" (image)"});
    EXPECT_EQ(calls, 2);
}

} // namespace
