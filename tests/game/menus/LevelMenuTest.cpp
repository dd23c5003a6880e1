// The level menu: what a record shows, unlocking by finishing levels, the
// loop through a level and back, the two congratulations, and the screen
// the menu remembers.
#include "MenuStage.h"

#include "engine/Sprite.h"

namespace menus {
namespace {

using LevelMenuTest = MenuTest;

// Asks HostCalls for the key instead of spelling it out, so the checks follow the key format that
// the game code supplies.
std::string starsKey(int level) {
    return HostCalls::levelKey(HostCalls::kLevelStars, level);
}

// With nothing put into the record the player starts with one open level, and level 2 stands for
// the locked ones.
TEST_F(LevelMenuTest, NewPlayerCanOnlyPlayTheFirstLevel) {
    startReturning();
    openLevelMenu();
    EXPECT_EQ(game->record().getInt("levelsCount", 0), 1);
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("POINTS: 0/50")));

    // The newest level pulses pink; the locked one beside it stays grey.
    TouchableSprite* first = levels()->levelBlock(1);
    TouchableSprite* second = levels()->levelBlock(2);
    // Waiting for one end of the pulse and then the other proves that the colour moves; a block
    // stuck on either shade would fail one of the two waits.
    EXPECT_TRUE(game->runUntil([&] { return first->getColor() == eng::Color3(254, 160, 160); }, 1.5));
    EXPECT_TRUE(game->runUntil([&] { return first->getColor() == eng::Color3(186, 186, 186); }, 1.5));
    EXPECT_EQ(second->getColor(), eng::Color3(173, 173, 173));

    press(levels()->numberButton(2));
    // Longer than the 1.2 s a level takes to open, so a level started by mistake would have
    // replaced the scene by now.
    game->advance(1.5);
    EXPECT_TRUE(game->played("error.mp3"));
    EXPECT_TRUE(levels()->isShowing());
    EXPECT_EQ(game->scene(), MainMenu::scene());
}

// Locked levels carry a padlock, and a tap on one shakes its block and
// number briefly: nothing opens, no box comes up, the block comes to rest
// where it was.
TEST_F(LevelMenuTest, ALockedLevelShowsItsLockAndShakesWhenTapped) {
    // The count is also the number of the newest open level: with 3, levels 1 to 3 are open and 4
    // to 10 carry the lock.
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 3); });
    openLevelMenu();
    game->advance(1.5);
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(test::GameDriver::isShown(levels()->lockMark(level)), level > 3) << "level " << level;

    TouchableSprite* block = levels()->levelBlock(5);
    TouchableSprite* number = levels()->numberButton(5);
    // Read once the menu has settled, because the resting position is compared for exact equality
    // later.
    const eng::Vec2 home = block->getPosition();
    // The second tap catches a shake that ends slightly off its start: the error would show
    // against the same home position.
    for (int tap = 0; tap < 2; ++tap) {
        press(number);
        float furthest = 0;
        // The shake is sampled every frame, since its widest point may last only a single one.
        // Eighteen frames are about 0.3 s.
        for (int f = 0; f < 18; ++f) {
            game->frames(1);
            furthest = std::max(furthest, std::abs(block->getPosition().x - home.x));
            EXPECT_EQ(number->getPosition(), block->getPosition()) << "the number moves with its block";
        }
        EXPECT_GE(furthest, 5) << "a shake the eye catches";
        EXPECT_LE(furthest, 10) << "a short one";
        game->advance(0.5);
        // Exact equality on purpose: the block has to be put back on its old position, not merely
        // close to it.
        EXPECT_EQ(block->getPosition(), home) << "back at rest after tap " << tap;
    }
    EXPECT_TRUE(game->host().messageBoxes().empty());
    EXPECT_TRUE(levels()->isShowing());
    EXPECT_EQ(game->scene(), MainMenu::scene());

    // An open level does not shake and has no lock.
    const eng::Vec2 open = levels()->levelBlock(3)->getPosition();
    // Four frames after the tap the menu is still up, as the level takes over only after 1.2 s, so
    // the block can still be looked at.
    press(levels()->numberButton(3));
    game->frames(4);
    EXPECT_EQ(levels()->levelBlock(3)->getPosition(), open);
}

// One finished level and what it does to the number of open levels. The stars are expected in the
// record as given, so a case that repeats a level uses the same stars each time.
struct Finish {
    const char* name;
    int countBefore;
    int level;
    int stars;
    // More than one repeats the same finish in one run, to show that only the first one can open a
    // level.
    int times;
    int countAfter;
    friend void PrintTo(const Finish& c, std::ostream* os) { *os << c.name; }
};

// MenuTest is already a googletest fixture, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class UnlockTest : public MenuTest, public ::testing::WithParamInterface<Finish> {};

// The count goes up by one only when the finished level is the newest open one and there is
// another to open; stars play no part in it.
TEST_P(UnlockTest, FinishingALevel) {
    const Finish& f = GetParam();
    startReturning([&](eng::KeyValueStore& r) { r.setInt("levelsCount", f.countBefore); });
    openLevelMenu();
    for (int i = 0; i < f.times; ++i)
        finishAttempt(f.level, f.stars);
    EXPECT_EQ(game->record().getInt("levelsCount", 0), f.countAfter);
    EXPECT_EQ(game->record().getInt(starsKey(f.level), 0), f.stars);
}

// Traced: level 1 with a count of 1 gives 2, and the second finish of level 1 finds a count of 2
// and changes nothing. Level 2 with a count of 4 is not the newest, so 4 stays. Level 19 gives 20,
// and level 20 has no successor, so the count stops there.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockTest,
                         ::testing::Values(Finish{"NoStarsStillOpensTheNext", 1, 1, 0, 1, 2},
                                           Finish{"TheSameLevelTwiceOpensOnlyOne", 1, 1, 2, 2, 2},
                                           Finish{"AnOlderLevelOpensNothing", 4, 2, 5, 1, 4},
                                           Finish{"LevelNineteenOpensTheLast", 19, 19, 1, 1, 20},
                                           Finish{"TheLastLevelLeavesTheCount", 20, 20, 3, 1, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMenuTest, TheMusicFadesInWithinTheLevel) {
    StandInLevels stand{1};
    startReturning();
    openLevelMenu();
    // The menu's own fade has to be over first. Only then does a volume near zero after opening
    // the level prove that the level began its music anew.
    ASSERT_TRUE(game->runUntil([&] { return game->audio().musicVolume() >= 1.0f; }, 3));
    openLevel(1);
    // The level starts its music from silence; frame by frame it only rises, to full.
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3");
    float last = game->audio().musicVolume();
    EXPECT_LT(last, 0.05f);
    // Bounded to 120 frames, about two seconds, so a fade that stalls ends the loop and fails at
    // the check for full volume instead of hanging.
    for (int f = 0; f < 120 && game->audio().musicVolume() < 1.0f; ++f) {
        game->frames(1);
        // Equal is allowed because the volume need not change on every frame; a drop would mean
        // that two fades are pulling at it.
        ASSERT_GE(game->audio().musicVolume(), last) << "frame " << f;
        last = game->audio().musicVolume();
    }
    EXPECT_FLOAT_EQ(game->audio().musicVolume(), 1.0f);
    EXPECT_NE(game->scene(), MainMenu::scene());

    // Minimised, the fade stands still with everything else.
    pressLevelMenu();
    // Going back to the menu starts another fade, and ten frames in it is still under way, which
    // the assertion confirms before the game is minimised.
    game->frames(10);
    const float faded = game->audio().musicVolume();
    ASSERT_LT(faded, 1.0f);
    game->background();
    // A second in the background would move a running fade well on, so an unchanged volume shows
    // that it was paused. After the return it has to continue to full.
    game->advance(1);
    EXPECT_FLOAT_EQ(game->audio().musicVolume(), faded);
    game->foreground();
    EXPECT_TRUE(game->runUntil([&] { return game->audio().musicVolume() >= 1.0f; }, 3));
}

TEST_F(LevelMenuTest, ARewardWindowOverTheLevelsTakesTheTapsOnIt) {
    StandInLevels stand{1, 2, 4, 5, 9};
    // Ten open levels make every number on the first screen a live target, so whatever lies under
    // the window could really open.
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 10); });
    openLevelMenu();
    // Back from a level, every widget of the menus has registered again.
    openLevel(1);
    pressLevelMenu();
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(1)); }, 5));
    // A reward for invited friends arrives while the player picks a level.
    TouchableSprite* reward = main()->infoWindow();
    // Opens the window and waits until it has grown to full size. A tap made earlier could miss
    // it, and the rectangle measured below would be too small.
    auto rewardShown = [&] {
        main()->getCheatsCallback(19, true, 1);
        game->advance(0.5);
        return game->runUntil([&] { return reward->isVisible() && reward->getScale() == 1.0f; }, 2);
    };
    ASSERT_TRUE(rewardShown());
    const eng::Rect window = test::GameDriver::screenRect(reward);
    int under = 0;
    for (int l = 1; l <= 10; ++l) {
        TouchableSprite* number = levels()->numberButton(l);
        // Numbers whose centre lies outside the window are left out, as a tap on them has nothing
        // to do with it.
        if (!window.contains(test::GameDriver::screenCentre(number)))
            continue;
        ++under;
        // The number must be ready to take a tap by itself. Otherwise the missing log line would
        // prove nothing about the window above it.
        ASSERT_TRUE(pressable(number)) << "level " << l;
        game->tapNode(number);
        game->frames(3);
        EXPECT_FALSE(game->logged(eng::format("LevelMenu: level %d pressed.", l)));
        EXPECT_TRUE(game->runUntil([&] { return !reward->isVisible(); }, 1)) << "the tap closes the window";
        // The tap closed the window; it opens again for the next level under it.
        ASSERT_TRUE(rewardShown());
    }
    // Guards the loop itself: if the layout moved and no number lay under the window, the test
    // would otherwise pass without a single tap.
    EXPECT_GE(under, 2);
    EXPECT_EQ(DropMenu::sharedInstance(), nullptr);
    EXPECT_TRUE(levels()->isShowing());
}

// The better attempt comes first, because only a later and worse one can overwrite it. The total
// follows the kept stars: 4, not 5 and not 1.
TEST_F(LevelMenuTest, StarsNeverGoDown) {
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 3); });
    openLevelMenu();
    finishAttempt(2, 4);
    finishAttempt(2, 1);
    EXPECT_EQ(game->record().getInt(starsKey(2), 0), 4);
    EXPECT_EQ(levels()->totalPoints(), 4);
}

TEST_F(LevelMenuTest, ThroughALevelAndBack) {
    StandInLevels stand{1, 2, 3};
    startReturning();
    openLevelMenu();

    // The level takes over 1.2 s after the tap, while the menu music fades.
    press(levels()->numberButton(1));
    const double tapped = game->now();
    ASSERT_TRUE(game->runUntil([] { return DropMenu::sharedInstance() != nullptr; }, 2));
    // The tolerance of two and a half frames, about 0.04 s, covers the steps in which the game
    // clock advances.
    EXPECT_NEAR(game->now() - tapped, 1.2, 2.5 / 60);
    EXPECT_LT(game->audio().musicVolume(), 1.0f);
    // The level's DropMenu exists before the scene has been exchanged, so one more frame is run
    // before the scene is checked.
    game->frames(1);
    EXPECT_NE(game->scene(), MainMenu::scene());
    EXPECT_EQ(LevelMenu::getLevelNumber(), 1);

    // Menu in the level: the level menu again, music switched back.
    finishAttempt(1, 3);
    // Forgets the sounds played so far, so that a transition sound counted below belongs to the
    // way back.
    game->audio().clear();
    pressLevelMenu();
    EXPECT_EQ(game->scene(), MainMenu::scene());
    EXPECT_TRUE(levels()->isShowing());
    EXPECT_EQ(levels()->currentScreen(), 0);
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3");
    int transitions = 0;
    // Any of the three may be the one that plays, so their counts are added up instead of one
    // being expected.
    for (const char* t : {"trans1.mp3", "trans2.mp3", "trans3.mp3"})
        transitions += game->audio().effectCount(t);
    EXPECT_GE(transitions, 1);
    // Finishing level 1 has opened level 2, so its number becomes pressable once the menu has come
    // in.
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->numberButton(2)); }, 4));
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("POINTS: 3/50")));
    EXPECT_EQ(levels()->levelBlock(1)->getColor(), eng::Color3(237, 72, 72));

    // Next on the result screen goes straight into the next level.
    openLevel(2);
    finishAttempt(2, 5);
    pressNext();
    // Level 2 had a DropMenu too, so its presence alone would be true at once; the level number
    // shows that the new level is the one running.
    ASSERT_TRUE(
        game->runUntil([] { return LevelMenu::getLevelNumber() == 3 && DropMenu::sharedInstance(); }, 1));
    game->frames(1);
    EXPECT_NE(game->scene(), MainMenu::scene());
    EXPECT_FALSE(levels()->isShowing());
}

TEST_F(LevelMenuTest, FirstCompletionOfLevelTenOpensTheProScreen) {
    StandInLevels stand{10};
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 10); });
    openLevelMenu();
    openLevel(10);
    finishAttempt(10, 2);
    // Checked before Next is pressed: the level counts as finished when its result is in, not when
    // the player leaves.
    EXPECT_EQ(game->record().getInt("levelsCount", 0), 11);

    // Elsewhere Next leads straight into the following level. After level 10 it returns to the
    // menu instead, on the second screen, which reports itself as 10.
    pressNext();
    EXPECT_EQ(game->scene(), MainMenu::scene());
    EXPECT_TRUE(levels()->isShowing());
    EXPECT_EQ(levels()->currentScreen(), 10);
    TouchableSprite* window = levels()->congratulationWindow();
    // The delay is bracketed: still invisible at 0.45 s, begun at 0.55 s and complete at 1.05 s.
    game->advance(0.45);
    EXPECT_EQ(window->getOpacity(), 0);
    game->advance(0.1);
    EXPECT_GT(window->getOpacity(), 0) << "fading in from 0.5 s";
    game->advance(0.5);
    EXPECT_EQ(window->getOpacity(), 255);
    EXPECT_TRUE(test::GameDriver::isShown(window->children().front().get()));

    // The close button is the window's last child, so children added to the window later have to
    // go before it.
    press(dynamic_cast<TouchableSprite*>(window->children().back().get()));
    game->advance(0.6);
    EXPECT_EQ(window->getOpacity(), 0);
}

// The record has stars on level 10 but a count still at 10, so level 11 is locked. The tap gives
// the error sound of a locked level and also brings up the congratulation window.
TEST_F(LevelMenuTest, TenOpenWithStarsOnTenAsksForTheProLevels) {
    startReturning([](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 10);
        r.setInt("levels10-stars-count", 3);
    });
    openLevelMenu();
    press(levels()->commandButton(2));
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->numberButton(11)); }, 4));
    game->tapNode(levels()->numberButton(11));
    game->advance(0.6);
    EXPECT_TRUE(game->played("error.mp3"));
    EXPECT_EQ(levels()->congratulationWindow()->getOpacity(), 255);
    // The pro light sweeps the title on the pro screen.
    EXPECT_TRUE(game->runUntil([&] { return levels()->proLight()->isVisible(); }, 3));
}

// Unlike the window after level 10, this one comes again on a level that already has its stars.
// The kept directory lets the second run start with the stars of the first.
TEST_F(LevelMenuTest, FinishingTheLastLevelCongratulatesEveryRun) {
    KeptDataDir dir;
    StandInLevels stand{20};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after a restart");
        startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 20); }, dir.str());
        openLevelMenu();
        press(levels()->commandButton(2));
        ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->numberButton(20)); }, 4));
        openLevel(20);
        finishAttempt(20, 4);
        EXPECT_EQ(game->record().getInt("levelsCount", 0), 20);
        pressLevelMenu();
        EXPECT_EQ(levels()->currentScreen(), 10);
        TouchableSprite* window = levels()->fullCongratulationWindow();
        ASSERT_TRUE(game->runUntil([&] { return window->getOpacity() == 255; }, 1.2));
        // Opacity is checked on each part as well as on the window, since a part left transparent
        // would not show in the window's own value.
        for (auto& part : window->children())
            EXPECT_EQ(part->getOpacity(), 255);
        EXPECT_EQ(test::GameDriver::textOf(window->children().front().get()), "CONGRATULATIONS!");
        // A tap on the window closes it.
        game->tapNode(window);
        game->advance(0.6);
        EXPECT_EQ(window->getOpacity(), 0);
        // Stops the game within the loop so that the next round opens the record from disk, as a
        // real restart would.
        stop();
    }
}

struct StarLook {
    int stars;
    eng::Color3 colour;
    friend void PrintTo(const StarLook& c, std::ostream* os) { *os << c.stars << " stars"; }
};

class StarLookTest : public MenuTest, public ::testing::WithParamInterface<StarLook> {};

TEST_P(StarLookTest, ColourAndDots) {
    const StarLook& c = GetParam();
    startReturning([&](eng::KeyValueStore& r) {
        // With three levels open, level 1 is not the newest and does not pulse, so its colour can
        // be compared exactly.
        r.setInt("levelsCount", 3);
        r.setInt("levels1-stars-count", c.stars);
    });
    openLevelMenu();
    game->advance(1.0);
    TouchableSprite* block = levels()->levelBlock(1);
    EXPECT_EQ(block->getColor(), c.colour);
    for (int i = 0; i < 5; ++i) {
        // Without stars the dots are hidden altogether; with any, the earned ones are full and the
        // rest are faint. Three stars give 255, 255, 255, 60, 60.
        const int expected = c.stars == 0 ? 0 : i < c.stars ? 255 : 60;
        EXPECT_EQ(block->getChildByTag(LevelMenu::kFirstDotTag + i)->getOpacity(), expected) << "dot " << i;
    }
    EXPECT_TRUE(test::GameDriver::isShown(game->findText(eng::format("POINTS: %d/50", c.stars))));
}

// The colour changes in steps, not with every star: 1 and 2 share one shade, 3 and 4 the next, and
// 5 has its own.
INSTANTIATE_TEST_SUITE_P(Stars, StarLookTest,
                         ::testing::Values(StarLook{0, {186, 186, 186}}, StarLook{1, {255, 134, 134}},
                                           StarLook{2, {255, 134, 134}}, StarLook{3, {237, 72, 72}},
                                           StarLook{4, {237, 72, 72}}, StarLook{5, {200, 0, 0}}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "Stars"; });

TEST_F(LevelMenuTest, AwardMarksShowOnlyForWonAwardsOfOpenLevels) {
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 3); });
    // Two awards, one on an open level and one beyond the count of 3, separate the two conditions.
    // Level 1 is the third case, open but without an award.
    HostCalls::setAwardForLevel(2);
    HostCalls::setAwardForLevel(5);
    openLevelMenu();
    game->advance(1.0);
    EXPECT_TRUE(test::GameDriver::isShown(levels()->awardMark(2)));
    EXPECT_FALSE(test::GameDriver::isShown(levels()->awardMark(1)));
    EXPECT_FALSE(test::GameDriver::isShown(levels()->awardMark(5))) << "level 5 is locked";
}

struct Remembered {
    int count;
    int screenAfterwards;
    friend void PrintTo(const Remembered& c, std::ostream* os) { *os << c.count << " open"; }
};

class RememberedScreenTest : public MenuTest, public ::testing::WithParamInterface<Remembered> {};

// Looks at the second screen, leaves for the main menu and returns with Play. The screen is
// remembered only when the player has levels open on it.
TEST_P(RememberedScreenTest, NextThenMenuThenPlay) {
    startReturning([&](eng::KeyValueStore& r) { r.setInt("levelsCount", GetParam().count); });
    openLevelMenu();
    press(levels()->commandButton(2));
    // Button 3 belongs to the second screen, so waiting for it makes sure that the turn has
    // finished before the next press.
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(3)); }, 4));
    EXPECT_EQ(levels()->currentScreen(), 10);
    press(levels()->commandButton(1));
    waitMainMenu();
    press(main()->buttonLabel(2));
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(1)); }, 5));
    EXPECT_EQ(levels()->currentScreen(), GetParam().screenAfterwards);
}

// With 10 open, nothing on the second screen can be played and the menu returns to screen 0; with
// 12, levels 11 and 12 are open and it stays on 10.
INSTANTIATE_TEST_SUITE_P(Count, RememberedScreenTest,
                         ::testing::Values(Remembered{10, 0}, Remembered{12, 10}),
                         [](const auto& info) { return std::to_string(info.param.count) + "Open"; });

} // namespace
} // namespace menus
