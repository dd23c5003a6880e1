#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/ScriptParser.h"
#include "host/desktop/ScriptPlayer.h"

namespace {

// Writes down what the script asked for and on which frame.
class Recorder : public desktop::ScriptTarget {
  public:
    int frame = 0;
    std::vector<std::string> log;

    void touchDown(int finger, eng::Vec2 p) override { note("down", finger, p); }
    void touchMove(int finger, eng::Vec2 p) override { note("move", finger, p); }
    void touchUp(int finger, eng::Vec2 p) override { note("up", finger, p); }
    bool screenshot(const std::string& file) override {
        log.push_back(std::to_string(frame) + " shot " + file);
        return file != "unwritable.png";
    }
    void background() override { log.push_back(std::to_string(frame) + " background"); }
    void foreground() override { log.push_back(std::to_string(frame) + " foreground"); }
    void back() override { log.push_back(std::to_string(frame) + " back"); }
    void quit() override { log.push_back(std::to_string(frame) + " quit"); }

  private:
    // Finger 0 is written as before; others carry their number.
    void note(const char* what, int finger, eng::Vec2 p) {
        std::string f = finger ? " #" + std::to_string(finger) : "";
        log.push_back(std::to_string(frame) + " " + what + f + " " + std::to_string(static_cast<int>(p.x)) +
                      "," + std::to_string(static_cast<int>(p.y)));
    }
};

// Plays the script as the program does; returns the record and the number
// of frames stepped.
std::vector<std::string> play(const char* text, int* framesStepped = nullptr) {
    desktop::Script s = desktop::ScriptParser::parse(text, "t");
    EXPECT_TRUE(s.ok()) << s.error;
    desktop::ScriptPlayer player(s.commands);
    Recorder r;
    for (int guard = 0; guard < 10000; ++guard) {
        player.beforeFrame(r);
        if (player.finished())
            break;
        ++r.frame; // the frame is stepped
        player.afterFrame();
    }
    if (framesStepped)
        *framesStepped = r.frame;
    return r.log;
}

TEST(ScriptPlayer, RunsCommandsOnTheirFrames) {
    struct Case {
        const char* script;
        std::vector<std::string> log;
        int frames;
    };
    const Case cases[] = {
        // A tap holds the finger down for exactly one frame.
        {"tap 5 6", {"0 down 5,6", "1 up 5,6"}, 2},
        // Waits are whole frames at 60 a second; instant commands share a frame.
        {"wait 0.5\nscreenshot a.png\nbackground\nwait 0.1\nforeground",
         {"30 shot a.png", "30 background", "36 foreground"},
         36},
        {"down 1 1\nmove 2 2\nwait 0.05\nup 3 3", {"0 down 1,1", "0 move 2,2", "3 up 3,3"}, 4},
        // What follows a tap runs on the frame its finger lifts.
        {"tap 1 1\ntap 2 2\nback", {"0 down 1,1", "1 up 1,1", "1 down 2,2", "2 up 2,2", "2 back"}, 3},
        // quit ends at once, whatever follows.
        {"wait 0.1\nquit\ntap 1 1", {"6 quit"}, 6},
        // Fingers: two pressed and lifted in one frame, a press and lift in one frame.
        {"down 1 10 10\ndown 2 20 20\nup 1 10 10\nup 2 20 20\nwait 0.05\ndown 0 5 5\nup 5 5",
         {"0 down #1 10,10", "0 down #2 20,20", "0 up #1 10,10", "0 up #2 20,20", "3 down 5,5", "3 up 5,5"},
         4},
        {"wait 0", {}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        int frames = -1;
        EXPECT_EQ(play(c.script, &frames), c.log);
        EXPECT_EQ(frames, c.frames);
    }
}

// A streaming player answers each command once it is done, on the frame it is
// done, and waits (idle) when it has nothing to run.
TEST(ScriptPlayer, StreamingAnswersEachCommandWhenItIsDone) {
    std::ostringstream answers;
    desktop::ScriptPlayer player(answers);
    Recorder r;
    std::string error;
    auto feed = [&](const char* line) {
        if (auto c = desktop::ScriptParser::parseCommand(line, 1, error))
            player.append(*c);
        else
            player.appendError(error);
    };
    auto frame = [&] {
        player.beforeFrame(r);
        if (!player.idle() && !player.finished()) {
            ++r.frame;
            player.afterFrame();
        }
    };
    EXPECT_TRUE(player.idle());
    feed("wait 0.05"); // three frames
    frame();
    frame();
    EXPECT_EQ(answers.str(), "");
    frame();
    EXPECT_EQ(answers.str(), "ok\n");
    EXPECT_TRUE(player.idle());

    // A tap is done once its finger is lifted, on the frame after it came down.
    feed("tap 5 5");
    feed("bogus");
    feed("screenshot unwritable.png");
    frame();
    EXPECT_EQ(answers.str(), "ok\n");
    frame();
    EXPECT_EQ(answers.str(), "ok\nok\nerror: unknown command \"bogus\"\n"
                             "error: cannot write the screenshot unwritable.png\n");
    EXPECT_EQ(r.log, (std::vector<std::string>{"3 down 5,5", "4 up 5,5", "4 shot unwritable.png"}));
    EXPECT_TRUE(player.idle());
    EXPECT_FALSE(player.finished()) << "more may come";

    // The end of input quits, unanswered.
    player.endOfInput();
    frame();
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(r.log.back(), "4 quit");
    EXPECT_EQ(answers.str().size(), std::string("ok\nok\nerror: unknown command \"bogus\"\n"
                                                "error: cannot write the screenshot unwritable.png\n")
                                        .size());
}

} // namespace
