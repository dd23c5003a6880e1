// Saving after every round, resuming a left attempt, and skipping for cheats.
#include "LevelFlowStage.h"

namespace levelflow {
namespace {

// The suites below, with and without parameters, share the helper through this base and get the
// menu and game helpers from LevelFlowTest.
class SaveSkipTest : public LevelFlowTest {
  protected:
    // Fails the running round and waits for the skip offer to settle.
    void failAndOfferSkip() {
        // The round has to be past its countdown here, or the mistake is ignored and the panel
        // never comes down.
        DropMenu::mistake(0);
        ASSERT_TRUE(waitPanelDown());
        tapButton(DropMenu::kSkipButton);
        // Gives the offer time to come in, so that its buttons can be tapped as soon as the helper
        // returns.
        game.advance(1.2);
    }
};

// Leaves the level in round 3 through the menu, opens it again and plays to the end, to show that
// both the round and the mistake count come from the save.
TEST_F(SaveSkipTest, LeavingAfterRoundTwoResumesAtRoundThreeWithTheSameResult) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // A result of 0 could not be told from a lost one, so the attempt carries one mistake.
    DropMenu::mistake(0);
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    DropMenu::roundComplete(0);
    playNextRound();
    DropMenu::roundComplete(0);
    game.frames(1);
    EXPECT_TRUE(savePresent());
    // The save names the round to play next, so finishing round 2 stores 3.
    EXPECT_EQ(saved(HostCalls::kLevelCurRound), 3);
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 1);

    // Round 3 begins; the player pulls the panel down and leaves.
    playNextRound();
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kMenuButton);
    game.frames(3);
    // The menu must be gone before the level is opened again, so that what follows can only come
    // from the save.
    EXPECT_EQ(DropMenu::sharedInstance(), nullptr);

    open();
    game.frames(2);
    // The resumed round is set up at once, while play waits until the player leaves the panel.
    EXPECT_EQ(level->calls, std::vector<std::string>{"diff@3"});
    EXPECT_EQ(menu().title()->text(), "LEVEL 14 : ROUND 3");
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    EXPECT_EQ(level->calls.back(), "play@3");
    DropMenu::roundComplete(0);
    // Long enough for the last word to finish and for the result screen to come down and fill in.
    game.advance(9);
    // The mistake was made before leaving and none was made since, so this 1 was carried by the
    // save.
    EXPECT_TRUE(game.findText("MISTAKES: 1"));
    EXPECT_FALSE(savePresent());
}

// Skipping the rest of the level costs a cheat for every round left.
struct SkipLevel {
    // The round that is failed and skipped from. Above 1 it is reached by resuming a stored
    // attempt.
    int round;
    const char* label;
    friend void PrintTo(const SkipLevel& c, std::ostream* os) { *os << "round " << c.round; }
};

class SkipLevelTest : public SaveSkipTest, public ::testing::WithParamInterface<SkipLevel> {};

TEST_P(SkipLevelTest, CostsOneCheatPerRoundLeft) {
    // From round 1 the cost is 4 - 1 = 3, from round 3 it is 4 - 3 = 1: the failed round counts
    // among those left.
    int cost = 4 - GetParam().round;
    // Exactly the price is put in, so ending at 0 shows that neither more nor less was taken.
    HostCalls::addCheats(cost);
    if (GetParam().round > 1)
        saveAttempt(GetParam().round, 0);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    EXPECT_TRUE(game.findText(GetParam().label));
    EXPECT_TRUE(game.findText(eng::format("Available cheats: %d", cost)));
    game.tapNode(menu().skipLevelButton());
    game.frames(2);
    EXPECT_EQ(cheats(), 0);
    // The attempt counts as finished two frames after the tap, long before the result screen is
    // shown.
    EXPECT_EQ(DropMenu::getCurrentRound(), 4);
    // The panel goes up and comes back as the result screen.
    game.advance(8);
    EXPECT_EQ(menu().title()->text(), "LEVEL COMPLETE!");
    EXPECT_TRUE(menu().isPanelDown());
    EXPECT_TRUE(game.findText("Outstanding! Great result!"));
    // The praise on the result screen is the same as for a played level, but a skipped one earns
    // no award.
    EXPECT_FALSE(HostCalls::awardSavedForLevel(kLevel));
    EXPECT_FALSE(savePresent());
}

// The last label also covers the singular, CHEAT without an S.
INSTANTIATE_TEST_SUITE_P(Rounds, SkipLevelTest,
                         ::testing::Values(SkipLevel{1, "SKIP LEVEL FOR 3 CHEATS"},
                                           SkipLevel{2, "SKIP LEVEL FOR 2 CHEATS"},
                                           SkipLevel{3, "SKIP LEVEL FOR 1 CHEAT"}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

TEST_F(SaveSkipTest, TooFewCheatsShowTheShortageButASkippedRoundStillWorks) {
    // Enough for one round at 1 cheat, but not for the whole level, which costs 3 from round 1.
    HostCalls::addCheats(2);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();

    game.tapNode(menu().skipLevelButton());
    // The shortage message shows only briefly, so it is looked for early; after the longer wait
    // below it must be gone.
    game.advance(0.25);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("not enough cheats")));
    // A refused skip takes nothing, not even the part that could be paid.
    EXPECT_EQ(cheats(), 2);
    // The get-cheats button comes up from below the screen.
    game.advance(2);
    EXPECT_EQ(menu().getCheatsButton()->getPosition().y, DropMenu::kShortageY);
    EXPECT_EQ(menu().getCheatsButton()->getOpacity(), 255);
    // The shortage concerns the whole level only, so the cheaper skip stays open.
    EXPECT_TRUE(menu().skipRoundButton()->isEnabled());
    EXPECT_FALSE(test::GameDriver::isShown(game.findText("not enough cheats")));
    game.tapNode(menu().getCheatsButton());
    EXPECT_TRUE(game.logged("inviteFriendPressed"));

    level->calls.clear();
    game.tapNode(menu().skipRoundButton());
    game.frames(2);
    EXPECT_EQ(cheats(), 1);
    // The save already points to round 2 two frames after the tap, about a second before that
    // round begins, so leaving in between keeps the paid skip.
    EXPECT_EQ(saved(HostCalls::kLevelCurRound), 2);
    // About a second later the next round begins with its word.
    game.advance(1.1);
    // The test does not tap Next; the skip goes on through the same step by itself.
    EXPECT_TRUE(game.logged("Next button pressed."));
    EXPECT_EQ(DropMenu::getCurrentRound(), 2);
    ASSERT_TRUE(waitRoundStart());
    // A skipped round gives way to the next one without a timeup call, unlike a completed one.
    EXPECT_EQ(level->calls, (std::vector<std::string>{"diff@2", "play@2"}));
    EXPECT_EQ(menu().title()->text(), "LEVEL 14 : ROUND 2");
}

TEST_F(SaveSkipTest, ASkippedTimeRoundIsCreditedItsSkipRating) {
    HostCalls::addCheats(1);
    // Starts in round 2 with 9 already on the result, so the credit can be seen as an addition.
    saveAttempt(2, 9);
    // The second clock is only 3 s, so round 2 fails by itself without a report from the test.
    open({.clock = std::array<int, 3>{25, 3, 85},
          .ratings = Ratings{{{25, 20, 30, 2, 1}, {50, 40, 60, 2, 1}, {85, 60, 120, 2, 1}}},
          .isTime = true,
          .total = std::array<int, 5>{120, 125, 130, 135, 140}});
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // Round 2 runs out of time.
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kSkipButton);
    game.advance(1.2);
    game.tapNode(menu().skipRoundButton());
    game.frames(2);
    // The skipped round adds 40, the second number of its ratings, and not the 3 s that were
    // actually played: 9 + 40 = 49.
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 9 + 40);
    EXPECT_EQ(saved(HostCalls::kLevelCurRound), 3);
}

TEST_F(SaveSkipTest, SkippingRoundThreeLeadsStraightToTheResult) {
    HostCalls::addCheats(1);
    // The attempt arrives in the last round with two mistakes.
    saveAttempt(3, 2);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    game.tapNode(menu().skipRoundButton());
    game.advance(8);
    EXPECT_EQ(cheats(), 0);
    // The one play call is round 3 itself; after the skip no further round may start.
    EXPECT_EQ(level->count("play"), 1);
    EXPECT_EQ(menu().title()->text(), "LEVEL COMPLETE!");
    // The mistake that opened the offer would have made this 3. A failure that is skipped does not
    // enter the result.
    EXPECT_TRUE(game.findText("MISTAKES: 2"));
    EXPECT_FALSE(savePresent());
}

TEST_F(SaveSkipTest, ACheatsRewardOpensTheWindowAndClosesItself) {
    HostCalls::addCheats(1);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    // Calls the reward callback directly, while the skip offer is open, so the shown number of
    // cheats has to be refreshed in place.
    menu().getCheatsCallback(0, true, 1);
    game.advance(1);
    EXPECT_EQ(cheats(), 2);
    EXPECT_TRUE(game.logged("Get cheats callback."));
    EXPECT_TRUE(game.findText("Available cheats: 2"));
    eng::Node* window = game.findByTag(201);
    ASSERT_TRUE(window);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("CONGRATULATIONS!")));
    EXPECT_TRUE(game.findText("NOW YOU HAVE 2 CHEATS"));
    // Nothing is tapped during this wait, so the window has to close on its own.
    game.advance(5.5);
    EXPECT_FALSE(test::GameDriver::isShown(window));
    // Closed, the window no longer swallows the panel's buttons.
    tapButton(DropMenu::kRestartButton);
    EXPECT_TRUE(waitRoundStart());
}

// A Restart pressed while the third failure's skip offer is still coming in
// (the offer opens as Restart becomes touchable) closes the offer all the same.
class QuickRestartTest : public SaveSkipTest, public ::testing::WithParamInterface<int> {};

// Runs the same quick restart at several distances from the frame in which Restart becomes
// touchable, because the offer is at a different stage in each.
TEST_P(QuickRestartTest, LeavesNoSkipOnTheNextRound) {
    HostCalls::addCheats(3);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // The first two failures only bring the count to where the next one opens the offer by itself.
    for (int failure = 1; failure <= 2; ++failure) {
        DropMenu::mistake(0);
        ASSERT_TRUE(waitPanelDown());
        tapButton(DropMenu::kRestartButton);
        ASSERT_TRUE(waitRoundStart());
        goNow();
    }
    DropMenu::mistake(0);
    TouchableSprite* restart = menu().button(DropMenu::kRestartButton);
    // The moment at which all three conditions first hold is frame 0 for the parameter.
    ASSERT_TRUE(game.runUntil(
        [&] { return menu().isPanelDown() && restart->isEnabled() && restart->getOpacity() == 255; }, 4));
    game.frames(GetParam());
    tapButton(DropMenu::kRestartButton);
    ASSERT_TRUE(waitRoundStart());
    goNow();
    // Parts of the offer that were still on their way at the restart would have arrived by the end
    // of this wait.
    game.advance(2);

    // Hidden is not enough: an invisible button that is still enabled would take taps meant for
    // the round.
    for (TouchableSprite* b : {menu().skipLevelButton(), menu().skipRoundButton()}) {
        EXPECT_FALSE(test::GameDriver::isShown(b));
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_FALSE(test::GameDriver::isShown(game.findText("Available cheats: 3")));
    // A stray tap where the offer was spends nothing and ends nothing.
    game.tapNode(menu().skipLevelButton());
    game.frames(2);
    // Three cheats would pay for the whole level from round 1, so a tap that got through would be
    // seen here.
    EXPECT_EQ(cheats(), 3);
    EXPECT_EQ(DropMenu::getCurrentRound(), 1);
    EXPECT_TRUE(DropMenu::isRoundRunning());
}

// Frame 0 presses at the first possible moment; 12 to 15 are tried one by one, and 40 comes about
// two thirds of a second later at 60 frames a second.
INSTANTIATE_TEST_SUITE_P(FramesAfterRestartIsTouchable, QuickRestartTest,
                         ::testing::Values(0, 1, 6, 12, 13, 14, 15, 20, 40),
                         [](const auto& info) { return "Frame" + std::to_string(info.param); });

// A skip that ends the attempt: its stars are stored at once and no save of
// a round past 3 is ever written, so a program ended before the result
// screen leaves the level playable.
struct FinishingSkip {
    const char* name;
    int round;
    // Chooses the button: the skip of the whole level or that of the single round. Both end the
    // attempt in the cases below.
    bool wholeLevel;
    friend void PrintTo(const FinishingSkip& c, std::ostream* os) { *os << c.name; }
};

class FinishingSkipTest : public SaveSkipTest, public ::testing::WithParamInterface<FinishingSkip> {};

TEST_P(FinishingSkipTest, NeverSavesARoundPastThree) {
    // Covers the dearer case, where skipping from round 2 costs 4 - 2 = 2.
    HostCalls::addCheats(2);
    saveAttempt(GetParam().round, 1);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    game.tapNode(GetParam().wholeLevel ? menu().skipLevelButton() : menu().skipRoundButton());
    game.frames(2);
    // Read two frames after the tap, long before the result screen, since the stars must not
    // depend on that screen being reached.
    EXPECT_EQ(game.record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, kLevel), 0), 5);
    EXPECT_FALSE(savePresent());
    // Frame by frame until the result screen is down.
    while (!(menu().title()->text() == "LEVEL COMPLETE!" && menu().isPanelDown())) {
        game.frames(1);
        // A save between the skip and the result is tolerated only if it names a playable round,
        // so each frame is checked and not just the last.
        if (savePresent()) {
            int round = saved(HostCalls::kLevelCurRound);
            ASSERT_TRUE(round >= 1 && round <= 3) << "saved round " << round << " at " << game.now();
        }
        // Ends the loop with a failure if the result screen does not come.
        ASSERT_LT(game.now(), 30);
    }
    EXPECT_FALSE(savePresent());
}

INSTANTIATE_TEST_SUITE_P(Skips, FinishingSkipTest,
                         ::testing::Values(FinishingSkip{"RoundThree", 3, false},
                                           FinishingSkip{"LevelFromRoundTwo", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored round outside 1..3 (written by an older game, or by hand) is no
// save: the level opens at round 1 and the record heals.
class BadSavedRoundTest : public SaveSkipTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadSavedRoundTest, OpensTheLevelAtRoundOne) {
    // The stored result of 3 has to be dropped along with the bad round, which the last check of
    // the test shows.
    saveAttempt(GetParam(), 3);
    open();
    game.frames(2);
    // A resumed level would name its round in the title; the bare number is that of a level not
    // yet begun.
    EXPECT_EQ(menu().title()->text(), "LEVEL 14");
    // A resumed level would have received a diff call by now.
    EXPECT_TRUE(level->calls.empty());
    EXPECT_FALSE(savePresent());
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kPlayButton);
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls, std::vector<std::string>{"play@1"});
    goNow();
    DropMenu::roundComplete(0);
    game.frames(1);
    EXPECT_EQ(saved(HostCalls::kLevelCurRound), 2);
    // The 3 stored with the bad round must not leak into the new attempt.
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 0);
}

// Test names may not contain a minus sign, so -1 becomes Minus1.
INSTANTIATE_TEST_SUITE_P(Rounds, BadSavedRoundTest, ::testing::Values(-1, 0, 4, 99), [](const auto& info) {
    return info.param < 0 ? std::string("Minus") + std::to_string(-info.param) : std::to_string(info.param);
});

TEST_F(SaveSkipTest, ASkipLeftAndResumedStillWinsNoAward) {
    HostCalls::addCheats(1);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    game.tapNode(menu().skipRoundButton());
    // The next round starts by itself after the skip, without another tap.
    ASSERT_TRUE(waitRoundStart());
    ASSERT_EQ(level->calls.back(), "play@2");
    goNow();
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kMenuButton);
    game.frames(3);
    // The skip is kept in the record apart from the round and the result, so that it outlives
    // leaving the level.
    EXPECT_TRUE(game.record().getBool(HostCalls::levelKey(HostCalls::kLevelSkipped, kLevel), false));

    // Back again: rounds 2 and 3 without a mistake.
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    // The attempt resumes in round 2, so two completed rounds end it.
    DropMenu::roundComplete(0);
    playNextRound();
    DropMenu::roundComplete(0);
    ASSERT_TRUE(waitPanelDown());
    game.advance(5);
    EXPECT_TRUE(game.findText("Outstanding! Great result!"));
    // Both rounds after the return were faultless, so only the remembered skip can withhold the
    // award.
    EXPECT_FALSE(HostCalls::awardSavedForLevel(kLevel));
    EXPECT_EQ(HostCalls::awardsCount(2), 0);

    // A fresh attempt without a skip wins it.
    tapButton(DropMenu::kRestartButton);
    // The restart goes back to round 1, so this attempt needs all three rounds. It also has to
    // forget the stored skip for the award below to be given.
    playNextRound();
    DropMenu::roundComplete(0);
    playNextRound();
    DropMenu::roundComplete(0);
    playNextRound();
    DropMenu::roundComplete(0);
    ASSERT_TRUE(waitPanelDown());
    game.advance(5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(kLevel));
}

TEST_F(SaveSkipTest, ThePanelsButtonsRestUntilTheSkippedRoundsSuccessorStarts) {
    HostCalls::addCheats(1);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    failAndOfferSkip();
    // The positions are taken while the panel stands still. The taps then go to fixed points on
    // the screen, whatever state the buttons are in.
    eng::Vec2 restartAt = test::GameDriver::screenCentre(menu().button(DropMenu::kRestartButton));
    eng::Vec2 menuAt = test::GameDriver::screenCentre(menu().button(DropMenu::kMenuButton));
    // The count so far, so that the loop can recognise the next raise of the panel.
    const int ups = game.audio().effectCount("menu_up.mp3");
    game.tapNode(menu().skipRoundButton());
    // Every other frame until the panel goes up for round 2: Restart, then Menu.
    bool onRestart = true;
    while (game.audio().effectCount("menu_up.mp3") == ups) {
        game.tap(onRestart ? restartAt : menuAt);
        onRestart = !onRestart;
        // Fails the test if the panel does not go up, instead of tapping forever.
        ASSERT_LT(game.now(), 30);
    }
    // One Restart that got through would replay the skipped round, and one Menu would leave the
    // level.
    EXPECT_FALSE(game.logged("Restart button pressed."));
    EXPECT_FALSE(game.logged("Menu button pressed."));
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls.back(), "play@2");
    goNow();
    DropMenu::roundComplete(0);
    game.frames(1);
    // Round 2 was played without a failed attempt.
    EXPECT_EQ(saved(HostCalls::kLevelFinishResult), 0);
    // The mistake that opened the offer in round 1 is in neither number, as that round was
    // skipped.
    EXPECT_EQ(saved(HostCalls::kLevelMistakeCount), 0);
}

} // namespace
} // namespace levelflow
