// The edges of pausing, frame by frame: taps while the panel moves, the
// panel's rise before the level is resumed, and reports that arrive while
// the round is paused.
#include "LevelFlowStage.h"

#include <algorithm>

namespace levelflow {
namespace {

class PauseEdgesTest : public LevelFlowTest {
  protected:
    // Where the player's finger lands on the level's board, clear of the panel's buttons.
    static constexpr eng::Vec2 kBoard{300, 200};

    int menuDowns() { return game.audio().effectCount("menu_down.mp3"); }
    // Runs `tap` every other frame while the panel drops, up to its last frames
    // (a tap's call-back arrives a frame after its release).
    template <class Tap> void tapThroughTheDrop(Tap tap) {
        const double dropped = game.now();
        while (game.now() - dropped < 0.91 - 3 * test::GameDriver::kFrame) {
            ASSERT_TRUE(menu().isPanelComingDown());
            tap();
        }
    }
    // Calls made before the first touch that reached the level, or -1 if none did.
    int callsBeforeFirstTouch() const {
        return level->touches.empty() ? -1 : static_cast<int>(level->touches.front());
    }
    size_t indexOf(const std::string& call) const {
        auto it = std::find(level->calls.begin(), level->calls.end(), call);
        return static_cast<size_t>(it - level->calls.begin());
    }
    // A running round of round 1, paused under the panel.
    void pauseRoundOne(const LevelSetup& setup = {}) {
        open(setup);
        ASSERT_TRUE(waitPanelDown());
        playRoundFromPanel();
        game.advance(0.5);
        game.tapNode(menu().triangle());
        ASSERT_TRUE(waitPanelDown());
        ASSERT_EQ(level->count("pause"), 1);
    }
};

// --- taps while the panel comes down ------------------------------------------------------------------

TEST_F(PauseEdgesTest, TapsWhileTheInstructionPanelDropsStartNoRound) {
    open();
    ASSERT_TRUE(game.runUntil([&] { return menuDowns() == 1; }, 1));
    // Every other frame of the drop, on the screen and on the triangle.
    bool onTriangle = false;
    tapThroughTheDrop([&] {
        if (onTriangle)
            game.tapNode(menu().triangle());
        else
            tapScreen();
        onTriangle = !onTriangle;
    });
    game.advance(0.5);
    EXPECT_FALSE(game.logged("startRound!"));
    EXPECT_EQ(DropMenu::getCurrentRound(), 0);
    EXPECT_EQ(wordIn(menu().roundWordHolder()), "");
    EXPECT_TRUE(buttonShown(DropMenu::kPlayButton));

    tapButton(DropMenu::kPlayButton);
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls, std::vector<std::string>{"play@1"});
    EXPECT_TRUE(menu().isPanelParked());
}

TEST_F(PauseEdgesTest, LevelOneIgnoresTheTriangleUntilTheInstructionsAreDown) {
    open({}, 1);
    game.advance(1);
    game.tapNode(menu().triangle());
    ASSERT_TRUE(game.runUntil([&] { return menuDowns() == 1; }, 1));
    tapThroughTheDrop([&] { game.tapNode(menu().triangle()); });
    game.advance(0.5);
    EXPECT_FALSE(game.logged("startRound!"));
    EXPECT_TRUE(buttonShown(DropMenu::kPlayButton));
    // Down, the triangle starts the round as Play would.
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls, std::vector<std::string>{"play@1"});
}

TEST_F(PauseEdgesTest, TheTriangleRestsBetweenRounds) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    DropMenu::roundComplete(0);
    // The player keeps tapping the triangle until round 2 begins.
    int downs = menuDowns();
    while (level->count("play@2") == 0) {
        game.tapNode(menu().triangle());
        ASSERT_TRUE(menu().isPanelParked()) << "at " << game.now();
        ASSERT_LT(game.now(), 20);
    }
    EXPECT_EQ(menuDowns(), downs);
    goNow();
    EXPECT_TRUE(DropMenu::isRoundRunning());
    // Round 2 runs: now the triangle pauses it, and Play resumes it once.
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    EXPECT_FALSE(DropMenu::isRoundRunning());
    tapButton(DropMenu::kPlayButton);
    ASSERT_TRUE(waitCall("resume"));
    EXPECT_EQ(level->count("pause"), 1);
    EXPECT_EQ(level->count("resume"), 1);
    EXPECT_TRUE(DropMenu::isRoundRunning());
}

// --- no touch reaches a paused level -------------------------------------------------------------------

enum class Resume { PlayButton, TapCatcher, Triangle };

const char* nameOf(Resume r) {
    switch (r) {
    case Resume::PlayButton:
        return "PlayButton";
    case Resume::TapCatcher:
        return "TapCatcher";
    case Resume::Triangle:
        break;
    }
    return "Triangle";
}
void PrintTo(Resume r, std::ostream* os) {
    *os << nameOf(r);
}

class ResumeTouchTest : public PauseEdgesTest, public ::testing::WithParamInterface<Resume> {};

TEST_P(ResumeTouchTest, NoTouchReachesTheLevelBeforeItsResume) {
    pauseRoundOne();
    switch (GetParam()) {
    case Resume::PlayButton:
        tapButton(DropMenu::kPlayButton);
        break;
    case Resume::TapCatcher:
        tapScreen();
        break;
    case Resume::Triangle:
        game.tapNode(menu().triangle());
        break;
    }
    // The player taps the board through the whole rise and a little after.
    while (level->count("resume") == 0) {
        game.tap(kBoard);
        ASSERT_LT(game.now(), 30);
    }
    for (int i = 0; i < 3; ++i)
        game.tap(kBoard);
    ASSERT_FALSE(level->touches.empty()) << "taps reach the level once it runs again";
    EXPECT_GT(callsBeforeFirstTouch(), static_cast<int>(indexOf("resume@1")));
}

INSTANTIATE_TEST_SUITE_P(Ways, ResumeTouchTest,
                         ::testing::Values(Resume::PlayButton, Resume::TapCatcher, Resume::Triangle),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_F(PauseEdgesTest, NoTouchReachesAPausedLevelBeforeItsRestart) {
    pauseRoundOne();
    tapButton(DropMenu::kRestartButton);
    while (level->count("restart") == 0) {
        game.tap(kBoard);
        ASSERT_LT(game.now(), 30);
    }
    game.tap(kBoard);
    ASSERT_FALSE(level->touches.empty());
    EXPECT_GT(callsBeforeFirstTouch(), static_cast<int>(indexOf("restart@1")));
    EXPECT_EQ(level->count("resume"), 0);
}

// --- reports while paused wait for the resume ------------------------------------------------------------

enum class Report { Mistake, RoundFailed, RoundComplete };
enum class When { UnderThePanel, WhileItRises };

struct HeldCase {
    Report report;
    When when;
    const char* sound;
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.sound; }
};

class HeldReportTest : public PauseEdgesTest, public ::testing::WithParamInterface<HeldCase> {
  protected:
    void report() {
        switch (GetParam().report) {
        case Report::Mistake:
            DropMenu::mistake(0);
            break;
        case Report::RoundFailed:
            DropMenu::roundFailed(0);
            break;
        case Report::RoundComplete:
            DropMenu::roundComplete(0);
            break;
        }
    }
};

TEST_P(HeldReportTest, WaitsUntilTheRoundIsResumed) {
    LevelSetup setup;
    if (GetParam().report == Report::RoundFailed)
        setup.ratings = Ratings{{{5, 5, 5, 2, 1}, {5, 5, 5, 2, 1}, {5, 5, 5, 2, 1}}};
    pauseRoundOne(setup);
    const std::string sound = GetParam().sound;

    if (GetParam().when == When::UnderThePanel) {
        report();
        // Frame by frame for three seconds: nothing moves on by itself.
        for (int f = 0; f < 180; ++f) {
            game.frames(1);
            ASSERT_TRUE(menu().isPanelDown()) << "frame " << f;
            ASSERT_FALSE(game.played(sound)) << "frame " << f;
        }
        EXPECT_EQ(DropMenu::getCurrentRound(), 1);
        EXPECT_EQ(level->count("timeup"), 0);
        tapButton(DropMenu::kPlayButton);
    } else {
        tapButton(DropMenu::kPlayButton);
        game.advance(0.5);
        report();
    }
    // Held until the resume, then handled as if it came now.
    while (level->count("resume") == 0) {
        ASSERT_FALSE(game.played(sound));
        game.frames(1);
        ASSERT_LT(game.now(), 30);
    }
    game.frames(1);
    EXPECT_TRUE(game.played(sound));
    EXPECT_FALSE(DropMenu::isRoundRunning());
    if (GetParam().report == Report::RoundComplete) {
        ASSERT_TRUE(waitCall("play"));
        EXPECT_EQ(level->calls.back(), "play@2");
        EXPECT_EQ(saved(HostCalls::kLevelCurRound), 2);
    } else {
        ASSERT_TRUE(waitPanelDown());
        EXPECT_EQ(menu().title()->text(), "ROUND FAILED!");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, HeldReportTest,
    ::testing::Values(HeldCase{Report::Mistake, When::UnderThePanel, "mistake.mp3"},
                      HeldCase{Report::RoundFailed, When::UnderThePanel, "mistake.mp3"},
                      HeldCase{Report::RoundComplete, When::UnderThePanel, "perfect.mp3"},
                      HeldCase{Report::RoundComplete, When::WhileItRises, "perfect.mp3"}),
    [](const auto& info) {
        std::string name = info.param.report == Report::Mistake       ? "Mistake"
                           : info.param.report == Report::RoundFailed ? "RoundFailed"
                                                                      : "RoundComplete";
        return name + (info.param.when == When::UnderThePanel ? "UnderThePanel" : "WhileItRises");
    });

TEST_F(PauseEdgesTest, ARestartDropsWhatThePausedRoundReported) {
    pauseRoundOne();
    DropMenu::roundComplete(0);
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitCall("restart"));
    goNow();
    game.advance(3);
    EXPECT_FALSE(game.played("perfect.mp3"));
    EXPECT_EQ(DropMenu::getCurrentRound(), 1);
    EXPECT_TRUE(DropMenu::isRoundRunning());
    DropMenu::roundComplete(0);
    game.frames(1);
    EXPECT_TRUE(game.played("perfect.mp3"));
}

} // namespace
} // namespace levelflow
