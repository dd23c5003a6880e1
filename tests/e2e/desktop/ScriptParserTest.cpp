#include <gtest/gtest.h>

#include "host/desktop/ScriptParser.h"

namespace {

using desktop::ScriptOp;
using desktop::ScriptParser;

struct GoodLine {
    const char* text;
    ScriptOp op;
    double seconds;
    eng::Vec2 at;
    const char* file;
};

TEST(ScriptParser, ReadsEveryCommand) {
    const GoodLine cases[] = {
        {"wait 1.5", ScriptOp::Wait, 1.5, {}, ""},
        {"wait 0", ScriptOp::Wait, 0, {}, ""},
        {"tap 568 320", ScriptOp::Tap, 0, {568, 320}, ""},
        {"  down\t10.5   -4  ", ScriptOp::Down, 0, {10.5f, -4}, ""},
        {"move 1e2 2", ScriptOp::Move, 0, {100, 2}, ""},
        {"up 0 0 # lift", ScriptOp::Up, 0, {0, 0}, ""},
        {"screenshot out/menu.PNG", ScriptOp::Screenshot, 0, {}, "out/menu.PNG"},
        {"background", ScriptOp::Background, 0, {}, ""},
        {"foreground", ScriptOp::Foreground, 0, {}, ""},
        {"back", ScriptOp::Back, 0, {}, ""},
        {"quit", ScriptOp::Quit, 0, {}, ""},
        {"log", ScriptOp::Log, 0, {}, ""},
        {"size", ScriptOp::Size, 0, {}, ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        desktop::Script s = ScriptParser::parse(c.text, "s.txt");
        ASSERT_TRUE(s.ok()) << s.error;
        ASSERT_EQ(s.commands.size(), 1u);
        const desktop::ScriptCommand& cmd = s.commands[0];
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 1);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.at, c.at);
        EXPECT_EQ(cmd.file, c.file);
    }
}

TEST(ScriptParser, ReadsFingers) {
    struct Case {
        const char* text;
        ScriptOp op;
        int finger;
        eng::Vec2 at;
    };
    const Case cases[] = {
        {"down 3 10 20", ScriptOp::Down, 3, {10, 20}}, {"move 9 1 2", ScriptOp::Move, 9, {1, 2}},
        {"up 0 5 6", ScriptOp::Up, 0, {5, 6}},         {"down 7 8", ScriptOp::Down, 0, {7, 8}},
        {"tap 1 2", ScriptOp::Tap, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        desktop::Script s = ScriptParser::parse(c.text, "s.txt");
        ASSERT_TRUE(s.ok()) << s.error;
        EXPECT_EQ(s.commands[0].op, c.op);
        EXPECT_EQ(s.commands[0].finger, c.finger);
        EXPECT_EQ(s.commands[0].at, c.at);
    }
}

TEST(ScriptParser, NamesTheFileLineAndFault) {
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"jump 1 2", "s.txt:1: unknown command \"jump\""},
        {"Tap 1 2", "s.txt:1: unknown command \"Tap\""},
        {"wait", "s.txt:1: wait needs one number of seconds"},
        {"wait 1 2", "s.txt:1: wait needs one number of seconds"},
        {"wait soon", "s.txt:1: \"soon\" is not a number of seconds"},
        {"wait -1", "s.txt:1: wait cannot be negative"},
        {"wait inf", "s.txt:1: \"inf\" is not a number of seconds"},
        {"tap 1", "s.txt:1: tap needs two numbers, X and Y"},
        {"down 1", "s.txt:1: down needs X and Y, or a finger N and X and Y"},
        {"up 1 2 3 4", "s.txt:1: up needs X and Y, or a finger N and X and Y"},
        {"down 10 2 3", "s.txt:1: finger \"10\" is not a whole number from 0 to 9"},
        {"move 1.5 2 3", "s.txt:1: finger \"1.5\" is not a whole number from 0 to 9"},
        {"up -1 2 3", "s.txt:1: finger \"-1\" is not a whole number from 0 to 9"},
        {"move 1x 2", "s.txt:1: \"1x\" is not a number"},
        {"up 1 nan", "s.txt:1: \"nan\" is not a number"},
        {"screenshot", "s.txt:1: screenshot needs one file name"},
        {"screenshot a.png b.png", "s.txt:1: screenshot needs one file name"},
        {"screenshot shot.jpg", "s.txt:1: screenshot file \"shot.jpg\" must end in .png"},
        {"screenshot .png", "s.txt:1: screenshot file \".png\" must end in .png"},
        {"quit now", "s.txt:1: quit takes no arguments"},
        {"background 1", "s.txt:1: background takes no arguments"},
        // Longer than a day would run for ever; so would 1.5e17 s once turned into frames.
        {"wait 86400.5", "s.txt:1: wait of 86400.5 seconds is longer than a day"},
        {"wait 1.5e17", "s.txt:1: wait of 1.5e17 seconds is longer than a day"},
        {"tap 1e300 2", "s.txt:1: tap at 1e300 2 is far off the screen"},
        // The bad word is shown escaped, never as raw bytes on the terminal.
        {"ju[2Jmp", "s.txt:1: unknown command \"ju\\x1b[2Jmp\""},
        {"wait \xff\xfe", "s.txt:1: \"\\xff\\xfe\" is not a number of seconds"},
        {"screenshot a\"b.jpg", "s.txt:1: screenshot file \"a\\\"b.jpg\" must end in .png"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        desktop::Script s = ScriptParser::parse(c.text, "s.txt");
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(ScriptParser, CountsCommentAndBlankLines) {
    const char* text = "# warm up\n"
                       "\n"
                       "wait 2\n"
                       "   # indented comment\n"
                       "tap 1 2\r\n"
                       "fly\n"
                       "quit\n";
    desktop::Script bad = ScriptParser::parse(text, "play.txt");
    EXPECT_EQ(bad.error, "play.txt:6: unknown command \"fly\"");

    desktop::Script good = ScriptParser::parse("# only\n\nwait 2\n   # c\ntap 1 2\r\nquit", "play.txt");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].line, 3);
    EXPECT_EQ(good.commands[1].line, 5);
    EXPECT_EQ(good.commands[1].at, eng::Vec2(1, 2));
    EXPECT_EQ(good.commands[2].line, 6);
    EXPECT_EQ(good.commands[2].op, ScriptOp::Quit);
}

TEST(ScriptParser, UnreadableFileIsAnError) {
    desktop::Script s = ScriptParser::parseFile("/nonexistent/zintara/script.txt");
    EXPECT_EQ(s.error, "/nonexistent/zintara/script.txt: cannot read the script");
    desktop::Script folder = ScriptParser::parseFile("/tmp");
    EXPECT_EQ(folder.error, "/tmp: is a folder, not a script");
}

TEST(ScriptParser, AWaitOfADayIsTheLongest) {
    desktop::Script s = ScriptParser::parse("wait 86400", "s.txt");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands[0].seconds, 86400);
}

// Lines as they come from a driver: a command, nothing, or what is wrong.
TEST(ScriptParser, ReadsOneLineAtATime) {
    std::string error;
    auto tap = ScriptParser::parseCommand("tap 3 4 # here", 7, error);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->op, ScriptOp::Tap);
    EXPECT_EQ(tap->line, 7);
    EXPECT_EQ(error, "");
    for (const char* nothing : {"", "   ", "# only a comment"}) {
        EXPECT_FALSE(ScriptParser::parseCommand(nothing, 1, error)) << nothing;
        EXPECT_EQ(error, "") << nothing;
    }
    EXPECT_FALSE(ScriptParser::parseCommand("log now", 1, error));
    EXPECT_EQ(error, "log takes no arguments");
}

} // namespace
