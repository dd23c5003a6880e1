// The statistics screen: the progress bar and percentage, the medals and
// award counts, the cheats, and the new-award badge it clears.
#include "MenuStage.h"

#include "General/AnimatedSprite.h"
#include "engine/Sprite.h"

namespace menus {
namespace {

using StatsMenuTest = MenuTest;

// One case: how many of the 20 levels hold a star, the percentage text this gives, and the bar's
// final vertical scale. The scale runs from 0.2 to 1, not from 0, so 7 of 20 gives 0.2 + 0.8 * 7 /
// 20 = 0.48.
struct Progress {
    int starred;
    const char* text;
    float barScale;
    friend void PrintTo(const Progress& c, std::ostream* os) { *os << c.starred << " of 20"; }
};

class ProgressTest : public MenuTest, public ::testing::WithParamInterface<Progress> {};

TEST_P(ProgressTest, BarAndPercentage) {
    const Progress& c = GetParam();
    startReturning([&](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 20);
        for (int level = 1; level <= c.starred; ++level)
            r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, level), 1);
    });
    openStats();
    eng::TextLabel* percent = stats()->percentageLabel();
    // The bar grows for 2 s at most, after 1.25 s.
    game->advance(3.5);
    EXPECT_EQ(percent->text(), c.text);
    EXPECT_NEAR(stats()->progressBar()->getScaleY(), c.barScale, 1e-4);

    // Block 6 is the bar's measure: label and pointer positions are checked as fractions of its
    // height.
    const float h = stats()->block(6)->getContentSize().height;
    // At 20 of 20 the formula below would put the pointer at the full height, 0.2 + 0.8 = 1.0, so
    // this case expects it to be transparent and the label to rest at 0.9 instead.
    if (c.starred == 20) {
        EXPECT_EQ(stats()->pointer()->getOpacity(), 0) << "the pointer goes near the top";
        EXPECT_NEAR(percent->getPosition().y, 0.9f * h, 0.01f) << "the label stops below the top";
    } else {
        EXPECT_EQ(stats()->pointer()->getOpacity(), 255);
        EXPECT_NEAR(stats()->pointer()->getPosition().y, (0.2f + 0.8f * c.starred / 20.0f) * h, 0.5f)
            << "the pointer points at the bar's top";
    }
}

INSTANTIATE_TEST_SUITE_P(Starred, ProgressTest,
                         ::testing::Values(Progress{0, "0%", 0.2f}, Progress{7, "35%", 0.48f},
                                           Progress{20, "100%", 1.0f}),
                         [](const auto& info) { return std::to_string(info.param.starred) + "Of20"; });

TEST_F(StatsMenuTest, PercentageCountsUpWithTheBar) {
    startReturning([](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 20);
        // Two stars per level here and one in the cases above: ten levels must read 50%, so the
        // percentage follows the number of starred levels, not the sum of their stars.
        for (int level = 1; level <= 10; ++level)
            r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, level), 2);
    });
    waitMainMenu();
    press(main()->buttonLabel(3));
    // Sampling starts as soon as the screen exists, because a later start could miss the 0% that
    // the first entry must show.
    ASSERT_TRUE(game->runUntil([&] { return stats() != nullptr; }, 1));
    eng::TextLabel* percent = stats()->percentageLabel();
    std::vector<std::string> seen;
    // Keeps a text only when it differs from the last one kept. The emptiness check comes first
    // because back() on an empty vector is undefined. The loop gives up after 300 frames if 50%
    // does not appear.
    for (int i = 0; i < 300 && (seen.empty() || seen.back() != "50%"); ++i) {
        if (seen.empty() || seen.back() != percent->text())
            seen.push_back(percent->text());
        game->frames(1);
    }
    ASSERT_GE(seen.size(), 5u) << "the percentage runs, it does not jump";
    EXPECT_EQ(seen.front(), "0%");
    EXPECT_EQ(seen.back(), "50%");
}

struct Medals {
    const char* name;
    int eye, star, light;
    friend void PrintTo(const Medals& c, std::ostream* os) { *os << c.name; }
};

class MedalTest : public MenuTest, public ::testing::WithParamInterface<Medals> {};

TEST_P(MedalTest, LitOnWhiteWhenWonOffOnGreyOtherwise) {
    const Medals& c = GetParam();
    startReturning([&](eng::KeyValueStore& r) {
        r.setInt("awardEye", c.eye);
        r.setInt("awardStar", c.star);
        r.setInt("awardLight", c.light);
    });
    openStats();
    EXPECT_EQ(stats()->awardsLabel(2)->text(), eng::format("%d Of 8 AWARDS", c.star));
    EXPECT_EQ(stats()->awardsLabel(1)->text(), eng::format("%d Of 6 AWARDS", c.eye));
    EXPECT_EQ(stats()->awardsLabel(3)->text(), eng::format("%d Of 6 AWARDS", c.light));
    EXPECT_EQ(stats()->cheatsLabel()->text(), "1") << "a new player's cheat";

    // The medals are ordered eye, light, star, while the award labels above are numbered eye 1,
    // star 2, light 3. For SomeWon (eye 2, star 0, light 5) the counts become 2, 5, 0, so the
    // third medal is the grey one.
    const int counts[3] = {c.eye, c.light, c.star}; // blocks 13, 14, 15
    const int greys[3] = {185, 192, 189};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const bool won = counts[m] > 0;
        EXPECT_EQ(stats()->medal(m, true)->isVisible(), won);
        EXPECT_EQ(stats()->medal(m, false)->isVisible(), !won);
        const auto g = static_cast<uint8_t>(greys[m]);
        EXPECT_EQ(stats()->block(StatsMenu::kMedalBlocks[m])->getColor(),
                  won ? eng::Color3(255, 255, 255) : eng::Color3(g, g, g));
    }
    // Frame by frame through the bar and two rounds of glowing: a won medal
    // glows (the first a second after the bar has stopped), one never won
    // never does.
    bool glowed[3] = {false, false, false};
    // The glow is sampled after each frame and remembered once seen, since a look at the last
    // frame alone could fall between two glows.
    for (int f = 0; f < 10 * 60; ++f) {
        game->frames(1);
        for (int m = 0; m < 3; ++m)
            glowed[m] = glowed[m] || test::GameDriver::isShown(stats()->glow(m));
    }
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(glowed[m], counts[m] > 0) << "medal " << m;
}

INSTANTIATE_TEST_SUITE_P(Awards, MedalTest,
                         ::testing::Values(Medals{"NewPlayer", 0, 0, 0}, Medals{"SomeWon", 2, 0, 5},
                                           Medals{"AllKinds", 6, 8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatsMenuTest, OpeningClearsTheNewAwardBadge) {
    startReturning([](eng::KeyValueStore& r) { r.setBool("statsBadge", true); });
    waitMainMenu();
    EXPECT_TRUE(test::GameDriver::isShown(main()->badge()));
    openStats();
    EXPECT_FALSE(main()->badge()->isVisible());
    // The default passed is true, so this holds only if a false was really stored; a key that was
    // merely missing would read as true.
    EXPECT_FALSE(game->record().getBool("statsBadge", true));
}

// The post names the sum over the kinds, not the count of the medal tapped: one eye and two light
// awards give 3.
TEST_F(StatsMenuTest, MedalTapPostsTheAwardCount) {
    ScriptedNetwork network;
    network.fb.setSessionActive(true);
    startReturning([](eng::KeyValueStore& r) {
        r.setInt("awardEye", 1);
        r.setInt("awardLight", 2);
    });
    openStats();
    game->advance(1.0);
    // Drops the sounds of opening the screen, so the tap sound found below must come from this
    // tap.
    game->audio().clear();
    game->tapNode(stats()->block(13));
    game->frames(2);
    EXPECT_TRUE(game->played("menu_tap.mp3"));
    ASSERT_EQ(network.fb.count("postOnWall"), 1);
    const auto args = network.fb.last("postOnWall").args;
    EXPECT_NE(std::find(args.begin(), args.end(), "I earned 3 medals in Zintara!"), args.end());
    // Called while the network local still exists; it is destroyed when this body ends, before the
    // fixture itself.
    stop();
}

} // namespace
} // namespace menus
