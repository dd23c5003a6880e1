// A level attempt as the player lives it: the panel, the round word, the
// countdown, mistakes, failed rounds, pausing and restarting.
#include "LevelFlowStage.h"

#include <algorithm>

#include "engine/Actions.h"

namespace levelflow {
namespace {

using RoundFlowTest = LevelFlowTest;

// Seconds from the n-th play of a sound effect to the first play of another after it.
double gapAfter(const test::GameDriver& game, const std::string& first, int n, const std::string& next) {
    // Negative means the n-th play has not been found yet. The same -1 is returned when either
    // sound is missing, and as the gaps expected in these tests are positive, a missing sound
    // fails the comparison.
    double at = -1;
    int seen = 0;
    // The cast lets a const game reach audio(); the loop only reads the recorded events.
    for (auto& e : const_cast<test::GameDriver&>(game).audio().events()) {
        if (e.what != "effect")
            continue;
        // The short-circuit keeps seen from counting once the n-th play is found. Later plays of
        // the first sound then fall through to the other branch and leave the start time alone.
        if (at < 0 && e.file == first && ++seen == n)
            at = e.time;
        else if (at >= 0 && e.file == next)
            return e.time - at;
    }
    return -1;
}

TEST_F(RoundFlowTest, TheInstructionPanelStartsRoundOneAfterItsWord) {
    open();
    ASSERT_TRUE(waitPanelDown());
    EXPECT_TRUE(buttonShown(DropMenu::kMenuButton));
    EXPECT_TRUE(buttonShown(DropMenu::kPlayButton));
    EXPECT_FALSE(buttonShown(DropMenu::kRestartButton));
    EXPECT_EQ(menu().title()->text(), "LEVEL 14");
    // Round 0 means that no round has begun; it becomes 1 only after Play or a tap.
    EXPECT_EQ(DropMenu::getCurrentRound(), 0);

    // The tap goes to the screen and not to the Play button: the instruction panel accepts either.
    tapScreen();
    game.frames(1);
    EXPECT_EQ(wordIn(menu().roundWordHolder()), "ROUND 1");
    EXPECT_TRUE(level->calls.empty());
    // The word waits for the panel to go up (1.141 s), then needs well over a second.
    game.advance(2.2);
    // Of the 2.2 s the panel took 1.141 s, so the word has had about 1.06 s and must still hold
    // back the level's play call.
    EXPECT_TRUE(level->calls.empty());
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls, std::vector<std::string>{"play@1"});
    EXPECT_EQ(menu().title()->text(), "LEVEL 14 : ROUND 1");
    EXPECT_TRUE(menu().isPanelParked());
    // The word's sound has to follow the panel's by one full raise, give or take a frame.
    EXPECT_NEAR(gapAfter(game, "menu_up.mp3", 1, "round_start.mp3"), DropMenu::kPanelTime, 1.0 / 60);
}

TEST_F(RoundFlowTest, AMistakeDuringTheCountdownIsIgnoredAndCountsAfterIt) {
    open();
    ASSERT_TRUE(waitPanelDown());
    tapScreen();
    ASSERT_TRUE(waitRoundStart());
    // The 1.9 s wait below ends 0.146 s short of this length, so the first mistake falls inside
    // the countdown.
    EXPECT_FLOAT_EQ(DropMenu::go321(0), 2.046f);
    game.advance(1.9);
    DropMenu::mistake(0);
    // Long enough for the countdown to end and for a mistake that was merely postponed to sound
    // and bring the panel down.
    game.advance(3);
    EXPECT_TRUE(menu().isPanelParked());
    EXPECT_FALSE(game.played("mistake.mp3"));

    DropMenu::mistake(0);
    ASSERT_TRUE(waitPanelDown());
    EXPECT_TRUE(game.played("mistake.mp3"));
    EXPECT_EQ(wordIn(menu().resultWordHolder()), "MISTAKE!");
    EXPECT_EQ(menu().title()->text(), "ROUND FAILED!");
    // The panel stops at a depth that suits what it shows: 274 for a failed round, 475 for the
    // finished level further below.
    EXPECT_EQ(menu().dropDepthValue(), 274);
    EXPECT_TRUE(buttonShown(DropMenu::kRestartButton));
    EXPECT_TRUE(buttonShown(DropMenu::kSkipButton));
    EXPECT_FALSE(buttonShown(DropMenu::kPlayButton));
    // Only the first failure of an attempt counts.
    DropMenu::mistake(0);
    DropMenu::roundComplete(0);
    // Gives a wrongly accepted second report time to play its sound before the counts are read.
    game.advance(1);
    EXPECT_EQ(game.audio().effectCount("mistake.mp3"), 1);
    EXPECT_FALSE(game.played("perfect.mp3"));
}

// How a level fails its round, and when the third failure offers the skip.
struct ThirdFailure {
    const char* name;
    // Chooses both the setup and the report: a level with ratings fails through roundFailed, one
    // without through mistake.
    bool rated;
    // Seconds from the sound of the panel's drop to the sound of the offer opening.
    double offerAfterDrop;
    // GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ThirdFailure& c, std::ostream* os) { *os << c.name; }
};

class ThirdFailureTest : public LevelFlowTest, public ::testing::WithParamInterface<ThirdFailure> {};

// Fails the same round three times, restarting after the first two failures, and expects the offer
// to open without a tap on Skip after the third.
TEST_P(ThirdFailureTest, OpensTheSkipOffer) {
    LevelSetup setup;
    if (GetParam().rated)
        setup.ratings = Ratings{{{5, 5, 5, 2, 1}, {5, 5, 5, 2, 1}, {5, 5, 5, 2, 1}}};
    open(setup);
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    for (int failure = 1; failure <= 3; ++failure) {
        if (GetParam().rated)
            DropMenu::roundFailed(0);
        else
            DropMenu::mistake(0);
        ASSERT_TRUE(waitPanelDown());
        // The offer follows the drop by itself, so the check waits past the time at which it could
        // appear.
        game.advance(2);
        // On the first two passes this demands that the line is absent. Nothing here taps Skip, so
        // its presence on the third shows that the menu opened the offer itself.
        EXPECT_EQ(game.logged("Skip button pressed."), failure == 3) << "failure " << failure;
        // The third failure is not restarted, as that would close the offer the checks below look
        // at.
        if (failure < 3) {
            tapButton(DropMenu::kRestartButton);
            ASSERT_TRUE(waitRoundStart());
            // A mistake reported during the countdown is ignored, so the countdown has to be over
            // before the next pass fails the round.
            goNow();
        }
    }
    // A rated failure keeps the same word however often it happens; only mistakes put their number
    // into it.
    EXPECT_EQ(wordIn(menu().resultWordHolder()), GetParam().rated ? "FAILED!" : "3 MISTAKES!");
    // The panel has dropped four times by now: once with the instructions and once for each of the
    // three failures.
    EXPECT_NEAR(gapAfter(game, "menu_down.mp3", 4, "game_menu_tap.mp3"), GetParam().offerAfterDrop, 1.0 / 60);
    EXPECT_GT(menu().skipRoundButton()->getOpacity(), 0);
    EXPECT_TRUE(game.findText("Available cheats: 0"));
}

// The offer after mistakes waits for a whole panel drop, while the rated one opens 0.5 s in, with
// the panel still on its way.
INSTANTIATE_TEST_SUITE_P(Levels, ThirdFailureTest,
                         ::testing::Values(ThirdFailure{"Mistakes", false, DropMenu::kPanelTime},
                                           ThirdFailure{"Rated", true, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Restarting the round counts its failure once, however it was left.
struct Abandon {
    const char* name;
    // False leaves the round through the triangle, which pauses it; true leaves it through a
    // mistake.
    bool byMistake;
    friend void PrintTo(const Abandon& c, std::ostream* os) { *os << c.name; }
};

class RestartCountTest : public LevelFlowTest, public ::testing::WithParamInterface<Abandon> {};

// The failed attempt is not visible right after the restart. It is read from the save that
// completing the round writes.
TEST_P(RestartCountTest, CountsOneFailedAttempt) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    if (GetParam().byMistake) {
        DropMenu::mistake(0);
    } else {
        game.tapNode(menu().triangle());
    }
    ASSERT_TRUE(waitPanelDown());
    // Only the triangle pauses the level. A mistake ends the round, so the panel comes down
    // without a pause call.
    EXPECT_EQ(level->count("pause"), GetParam().byMistake ? 0 : 1);
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    // A restart after a pause goes straight to the level's restart, without resume.
    EXPECT_EQ(level->calls.back(), "restart@1");
    EXPECT_EQ(level->count("resume"), 0);
    goNow();
    DropMenu::roundComplete(0);
    game.frames(2);
    // One failure either way: a pause followed by Restart counts as much as a mistake, and a
    // mistake is not counted again by its Restart.
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 1);
    EXPECT_EQ(saved(HostCalls::kLevelCurRound), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, RestartCountTest,
                         ::testing::Values(Abandon{"AfterPause", false}, Abandon{"AfterMistake", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundFlowTest, PauseFreezesTheRoundAndPlayResumesIt) {
    open({.clock = std::array<int, 3>{20, 20, 20}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    game.advance(0.5);
    // Stopping right at a change of the clock gives the checks below a known reading to compare
    // with.
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:18"); }, 3));
    game.tapNode(menu().triangle());
    // A clock that kept running would have reached about 00:15 by the end of this wait.
    game.advance(3);
    EXPECT_EQ(level->count("pause"), 1);
    EXPECT_TRUE(game.findText("00:18")) << "the clock stands still while the panel is down";
    EXPECT_TRUE(buttonShown(DropMenu::kRestartButton));

    tapButton(DropMenu::kPlayButton);
    // The time is taken at the press, since resume must come only when the panel has gone all the
    // way up.
    double pressed = game.now();
    ASSERT_TRUE(game.runUntil([&] { return level->count("resume") == 1; }, 3));
    EXPECT_NEAR(game.now() - pressed, DropMenu::kPanelTime, 2.0 / 60);
    // What is left of the interrupted second is at most one second, so the next tick has to fit
    // into 1.1 s.
    EXPECT_TRUE(game.runUntil([&] { return game.findText("00:17"); }, 1.1));
}

// Back from the background the round does not run on before the player has
// found the game again: it comes back paused under the panel, as after a tap
// on the triangle, and Play goes on.
TEST_F(RoundFlowTest, ARoundComesBackFromTheBackgroundPausedUnderThePanel) {
    open({.clock = std::array<int, 3>{30, 30, 30}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:28"); }, 4));
    game.background();
    // Longer than the whole 30 s clock: if time in the background counted, the round would be over
    // on the return.
    game.advance(40);
    game.foreground();
    // Shorter than the panel's 1.141 s drop, so the clock is read while the panel is still moving.
    // It has to stop at the return, not when the panel lands.
    game.advance(0.6);
    EXPECT_TRUE(game.findText("00:28")) << "the clock ran on after the return";
    EXPECT_EQ(level->count("pause"), 1);
    ASSERT_TRUE(waitPanelDown());
    EXPECT_TRUE(buttonShown(DropMenu::kPlayButton));
    // The clock must also stay frozen once the panel is down, where a running one would show about
    // 00:26.
    game.advance(2);
    EXPECT_TRUE(game.findText("00:28"));

    tapButton(DropMenu::kPlayButton);
    ASSERT_TRUE(game.runUntil([&] { return level->count("resume") == 1; }, 3));
    EXPECT_TRUE(game.runUntil([&] { return game.findText("00:27"); }, 1.1));
}

// With the panel already down, or before any round, the return changes nothing.
TEST_F(RoundFlowTest, ThePanelAndTheInstructionsComeBackFromTheBackgroundAsTheyWere) {
    open();
    ASSERT_TRUE(waitPanelDown());
    game.background();
    game.foreground();
    game.advance(1);
    // No round is running under the instructions, so there is nothing to pause.
    EXPECT_EQ(level->count("pause"), 0);
    EXPECT_TRUE(menu().isPanelDown());
    playRoundFromPanel();
    goNow();
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    game.background();
    game.foreground();
    game.advance(2);
    // Still the one pause from the tap on the triangle; coming back must not pause a paused round
    // again.
    EXPECT_EQ(level->count("pause"), 1);
    EXPECT_TRUE(menu().isPanelDown());
}

TEST_F(RoundFlowTest, MistakeWordsCountEveryFailureOfTheAttempt) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    std::vector<std::string> words;
    // Reads the word one frame after the report, when it is already in its holder. The lambda has
    // to return nothing because ASSERT_TRUE leaves it with a plain return.
    auto fail = [&] {
        DropMenu::mistake(0);
        game.frames(1);
        words.push_back(wordIn(menu().resultWordHolder()));
        ASSERT_TRUE(waitPanelDown());
    };
    fail();
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    fail();
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    // Round 1 is completed between the second and third failure. The count belongs to the attempt
    // and not to the round, so round 2 goes on with 3.
    DropMenu::roundComplete(0);
    playNextRound();
    fail();
    EXPECT_EQ(words, (std::vector<std::string>{"MISTAKE!", "2 MISTAKES!", "3 MISTAKES!"}));
}

// A clocked score round is judged when its clock runs out.
struct ClockRunsOut {
    int score;
    // The word expected in the result holder one frame after the clock reaches zero.
    const char* word;
    bool nextRound;
    friend void PrintTo(const ClockRunsOut& c, std::ostream* os) { *os << "score " << c.score; }
};

class ClockedScoreTest : public LevelFlowTest, public ::testing::WithParamInterface<ClockRunsOut> {};

// The first round's ratings begin with 3, so a score of 3 when the 4 s clock ends completes the
// round and a score of 2 fails it.
TEST_P(ClockedScoreTest, CompletesFromTheFirstRating) {
    open({.clock = std::array<int, 3>{4, 30, 60},
          .ratings = Ratings{{{3, 16, 5, 2, 1}, {30, 32, 10, 2, 1}, {60, 62, 20, 2, 1}}},
          .total = std::array<int, 5>{110, 105, 100, 95, 90}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // The score is in place well before zero. Reaching it does not end the round early: the
    // verdict comes with the clock.
    DropMenu::setCurrentResult(GetParam().score);
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:00"); }, 6));
    game.frames(1);
    EXPECT_EQ(wordIn(menu().resultWordHolder()), GetParam().word);
    // The level is told once that time is up, whether the round was completed or failed.
    EXPECT_EQ(level->count("timeup"), 1);
    // The clock of 4 s ticks audibly at least once for every second it counts down.
    EXPECT_GE(game.audio().effectCount("timer.mp3"), 4);
    // Time for either outcome to play out: the word and the start of round 2, or the drop of the
    // panel.
    game.advance(6);
    // The comparison yields a bool, so the failing score also proves that round 2 did not start.
    EXPECT_EQ(level->count("play@2") == 1, GetParam().nextRound);
    EXPECT_EQ(menu().isPanelDown(), !GetParam().nextRound);
}

INSTANTIATE_TEST_SUITE_P(Scores, ClockedScoreTest,
                         ::testing::Values(ClockRunsOut{3, "PERFECT!", true},
                                           ClockRunsOut{2, "TIME OUT!", false}),
                         [](const auto& info) { return "Score" + std::to_string(info.param.score); });

// A score reached before a Restart from the pause menu does not carry into
// the replay: a replay in which nothing is scored runs out as TIME OUT.
TEST_F(RoundFlowTest, ARestartedClockedScoreRoundStartsFromNothing) {
    open({.clock = std::array<int, 3>{4, 30, 60},
          .ratings = Ratings{{{3, 16, 5, 2, 1}, {30, 32, 10, 2, 1}, {60, 62, 20, 2, 1}}},
          .total = std::array<int, 5>{110, 105, 100, 95, 90}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // Exactly the score that completes this round. If it survived the restart, the replay would
    // end in PERFECT! with nothing scored.
    DropMenu::setCurrentResult(3);
    // The triangle is not touchable from the first moment of a round, so the tap has to wait for
    // it.
    ASSERT_TRUE(game.runUntil([&] { return menu().triangle()->isEnabled(); }, 3));
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    EXPECT_EQ(DropMenu::getCurrentResult(), 0);
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:00"); }, 8));
    game.frames(1);
    EXPECT_EQ(wordIn(menu().resultWordHolder()), "TIME OUT!");
}

// In a time level the result is the time used: reporting completion ends the round well, and the
// clock reaching zero fails it.
TEST_F(RoundFlowTest, ATimeRoundCountsTheWholeSecondsAndFailsAtZero) {
    open({.clock = std::array<int, 3>{25, 3, 85},
          .ratings = Ratings{{{25, 20, 30, 2, 1}, {50, 40, 60, 2, 1}, {85, 60, 120, 2, 1}}},
          .isTime = true,
          .total = std::array<int, 5>{120, 125, 130, 135, 140}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:18"); }, 9));
    // Moves the finish between two whole seconds. With 25 on the clock and 18 showing, 25 - 18 = 7
    // is credited and the started second is dropped.
    game.advance(0.5);
    DropMenu::roundComplete(0);
    game.frames(1);
    EXPECT_EQ(wordIn(menu().resultWordHolder()), "DONE!");
    EXPECT_EQ(DropMenu::getCurrentResult(), 7);
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 7);

    playNextRound();
    // Round 2 has a clock of only 3 s, so it runs out within this wait.
    ASSERT_TRUE(game.runUntil([&] { return game.findText("00:00"); }, 4));
    game.frames(1);
    EXPECT_EQ(wordIn(menu().resultWordHolder()), "TIME OUT!");
    EXPECT_TRUE(waitPanelDown());
    EXPECT_TRUE(buttonShown(DropMenu::kSkipButton));
}

TEST_F(RoundFlowTest, RoundThreeEndsTheLevelAndRestartBeginsAFreshAttempt) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // One failure is put into the attempt on purpose, so that the end of the test can show that a
    // fresh attempt does not inherit it.
    DropMenu::mistake(0);
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    level->calls.clear();
    DropMenu::roundComplete(0);
    // The frame's calls reach the level on a later frame, never inside the report.
    EXPECT_TRUE(level->calls.empty());
    game.frames(1);
    // The round has already moved on when the calls are delivered, so even the timeup that closes
    // round 1 carries a 2. It comes before the diff that sets up the new round.
    EXPECT_EQ(level->calls, (std::vector<std::string>{"timeup@2", "diff@2"}));
    EXPECT_EQ(menu().title()->text(), "LEVEL 14 : ROUND 2");
    playNextRound();
    DropMenu::roundComplete(0);
    playNextRound();
    DropMenu::roundComplete(0);
    // One past the last round marks the level as finished.
    EXPECT_EQ(DropMenu::getCurrentRound(), 4);
    ASSERT_TRUE(waitPanelDown());
    EXPECT_EQ(menu().title()->text(), "LEVEL COMPLETE!");
    EXPECT_EQ(menu().dropDepthValue(), 475);
    EXPECT_TRUE(buttonShown(DropMenu::kRestartButton));
    EXPECT_TRUE(buttonShown(DropMenu::kNextButton));
    // A finished level leaves nothing to resume, so its save is gone.
    EXPECT_FALSE(savePresent());

    level->calls.clear();
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    // A level restarted from the result screen is set up from round 1 with diff and play, unlike a
    // failed round, which gets a single restart call.
    EXPECT_EQ(level->calls, (std::vector<std::string>{"diff@1", "play@1"}));
    EXPECT_EQ(menu().title()->text(), "LEVEL 14 : ROUND 1");
    goNow();
    DropMenu::roundComplete(0);
    game.frames(1);
    // The mistake of the finished attempt would make this 1.
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 0);
}

TEST_F(RoundFlowTest, AWordIsCentredAndGoneWhenItsTimeIsUp) {
    open();
    game.frames(1);
    auto holder = eng::Node::create();
    // The word is centred on its holder, so 568 is the middle the letters are measured against
    // below.
    holder->setPosition(568, 320);
    menu().addChild(holder, 2);
    // The returned time includes the 0.5 s delay that was passed in, which is why both bounds add
    // it.
    float t = menu().animateLabelInOut("PERFECT!", holder.get(), 110, {255, 0, 0}, 0.5f);
    // A wait of 0.2-0.4 s, six fades and a hold of 0.7-1.2 s after the delay.
    EXPECT_GE(t, 0.5f + 0.9598f);
    // Less the longest wait and hold, 2.1998 leaves 0.5998 s, about 0.1 s for each of the six
    // fades. The lower bound leaves 0.0598 s, about 0.01 s for each.
    EXPECT_LT(t, 0.5f + 2.1998f);
    ASSERT_EQ(wordIn(holder.get()), "PERFECT!");
    const auto& letters = holder->children();
    float first = letters.front()->toWorldSpaceAR({0, 0}).x;
    float last = letters.back()->toWorldSpaceAR({0, 0}).x;
    EXPECT_LT(first, 568);
    EXPECT_GT(last, 568);
    // The middle between the outer letters need not be the exact middle of the word, so one
    // letter's width is allowed.
    EXPECT_NEAR((first + last) / 2, 568, letters.front()->getContentSize().width);

    // An empty list also counts as nothing shown, so the last check holds whether the letters are
    // faded out or removed.
    auto anyShown = [&] {
        return std::any_of(letters.begin(), letters.end(), [](auto& l) { return l->getOpacity() > 0; });
    };
    game.advance(t - 0.1);
    EXPECT_TRUE(anyShown());
    // One frame past the returned time, as callers may rely on that time to schedule what follows
    // the word.
    game.advance(0.1 + 1.0 / 60);
    EXPECT_FALSE(anyShown());
}

TEST_F(RoundFlowTest, TheTriangleDoesNothingWhileThePanelMoves) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    game.tapNode(menu().triangle());
    // Well inside the 1.141 s drop, so the second tap meets a moving panel.
    game.advance(0.3);
    ASSERT_FALSE(menu().isPanelDown());
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    // Two drops are the instructions and the first tap, and the one raise is the start of the
    // round. A second tap that took effect would add to one of these counts.
    EXPECT_EQ(game.audio().effectCount("menu_down.mp3"), 2);
    EXPECT_EQ(game.audio().effectCount("menu_up.mp3"), 1);
    // Down: the triangle raises it again.
    game.tapNode(menu().triangle());
    EXPECT_TRUE(waitParked());
    EXPECT_TRUE(game.runUntil([&] { return level->count("resume") == 1; }, 1));
}

} // namespace
} // namespace levelflow
