// The program driven by another process through --script -: every command
// answered in turn, errors answered without stopping, screenshots on disk
// when their answer comes, the log and the size on request, time standing
// still between commands when headless, and the end of input ending it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "DrivenProgram.h"
#include "ProgramRun.h"

namespace {

using desktoptest::DrivenProgram;
using Lines = std::vector<std::string>;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DrivenProgramTest : public ::testing::Test {
  protected:
    std::vector<std::string> args(const std::string& data = "data") const {
        return {"--headless",   "--resources", ZINTARA_RESOURCE_ROOT, "--seed", "3", "--data-dir",
                dir.file(data), "--log",       dir.file("log.txt")};
    }
    desktoptest::ScratchDir dir;
};

TEST_F(DrivenProgramTest, AnswersEachCommandInTurnAndGoesOnAfterAnError) {
    DrivenProgram game(args());
    const std::string shot = dir.file("menu.png");
    EXPECT_EQ(game.say("size"), Lines({"ok 1136 640"}));
    EXPECT_EQ(game.answer("jump 1 2"), "error: unknown command \"jump\"");
    EXPECT_EQ(game.answer("tap 1"), "error: tap needs two numbers, X and Y");
    EXPECT_EQ(game.answer("wait 3"), "ok");
    EXPECT_EQ(game.answer("tap 568 143"), "ok");
    EXPECT_EQ(game.answer("screenshot " + dir.file("no/such/folder/x.png")),
              "error: cannot write the screenshot " + dir.file("no/such/folder/x.png"));
    // The screenshot is there as soon as its answer is.
    EXPECT_EQ(game.answer("screenshot " + shot), "ok");
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // The log since the last log, each line marked, then the answer.
    Lines log = game.say("log");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "ok");
    EXPECT_NE(std::find(log.begin(), log.end(), "| Screenshot " + shot + " (1136x640)"), log.end());
    EXPECT_EQ(game.say("log"), Lines({"ok"})) << "nothing new since";
    EXPECT_EQ(game.answer("quit"), "ok");
    EXPECT_EQ(game.exitStatus(), 0);
}

// Lines no command can be: a NUL hiding the name a screenshot would be
// written to, and a line far longer than any command. Each is answered as
// an error, and the program goes on.
TEST_F(DrivenProgramTest, ALineWithANulOrPastTheLimitIsAnErrorAndTheProgramGoesOn) {
    DrivenProgram game(args());
    const std::string notes = dir.file("notes.txt");
    std::ofstream(notes) << "mine";
    EXPECT_EQ(game.answer("screenshot " + notes + std::string("\0.png", 5)), "error: line holds a NUL byte");
    EXPECT_EQ(bytesOf(notes), "mine");
    EXPECT_EQ(game.answer("tap 1 2 " + std::string(200 * 1024, ' ') + "3"),
              "error: line is longer than 65536 bytes");
    EXPECT_EQ(game.answer("size"), "ok 1136 640");
    EXPECT_EQ(game.answer("quit"), "ok");
    EXPECT_EQ(game.exitStatus(), 0);
}

TEST_F(DrivenProgramTest, HeadlessTimePassesOnlyOnWait) {
    DrivenProgram game(args());
    ASSERT_EQ(game.answer("wait 0.5"), "ok");
    ASSERT_EQ(game.answer("screenshot " + dir.file("a.png")), "ok");
    // Real time goes by; the launch image's fade does not.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(game.answer("screenshot " + dir.file("b.png")), "ok");
    ASSERT_EQ(game.answer("wait 0.2"), "ok");
    ASSERT_EQ(game.answer("screenshot " + dir.file("c.png")), "ok");
    EXPECT_EQ(bytesOf(dir.file("a.png")), bytesOf(dir.file("b.png")));
    EXPECT_NE(bytesOf(dir.file("a.png")), bytesOf(dir.file("c.png")));
}

TEST_F(DrivenProgramTest, TheSameCommandsAsAFileGiveTheSameFrames) {
    const std::string commands = "wait 4\ntap 568 143\nwait 1\ntap 568 320\nwait 2.5\n";
    const std::string fromFile = dir.file("file.png"), driven = dir.file("driven.png");
    auto run = desktoptest::runProgram(
        "--headless --resources " ZINTARA_RESOURCE_ROOT " --seed 3 --data-dir " + dir.file("file-data") +
        " --script " + dir.write("s.txt", commands + "screenshot " + fromFile + "\n"));
    ASSERT_EQ(run.status, 0) << run.output;

    DrivenProgram game(args());
    size_t start = 0;
    while (start < commands.size()) {
        size_t end = commands.find('\n', start);
        // Each line is answered before the next goes, as a careful driver does.
        ASSERT_EQ(game.answer(commands.substr(start, end - start)), "ok");
        start = end + 1;
    }
    ASSERT_EQ(game.answer("screenshot " + driven), "ok");
    EXPECT_EQ(bytesOf(fromFile), bytesOf(driven));
}

TEST_F(DrivenProgramTest, TheEndOfInputEndsTheProgramWithoutAnAnswer) {
    DrivenProgram game(args());
    game.send("wait 0.1");
    game.send("# a comment is no command and has no answer");
    game.send("");
    game.send("size");
    game.closeInput();
    EXPECT_EQ(game.rest(), "ok\nok 1136 640\n");
    EXPECT_EQ(game.exitStatus(), 0);
}

} // namespace
