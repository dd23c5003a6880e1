// The menu screens drawn offscreen, for a look and for a few pixels that
// must come out right: the main menu in both skins, both level-menu screens
// with stars and awards, the statistics after the bar has grown, the history
// and the settings.
// Written to <build>/screenshots/.
#include "MenuStage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Menus/HistoryMenu.h"
#include "engine/AttemptLog.h"
#include "engine/resources/Image.h"

namespace menus {
namespace {

// The folder is made on demand; calling this again when it already exists does no harm.
std::string shotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// shoot() fills the one picture that at() and gapUnderPlay() read, so it must come before them.
// Each new shot replaces the last, and a value needed from an earlier picture has to be kept in a
// variable.
class MenuScreenshotTest : public MenuTest {
  protected:
    // Takes the shot and reads it back.
    void shoot(const std::string& name) {
        const std::string path = shotPath(name);
        ASSERT_TRUE(game->screenshot(path));
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto decoded = eng::Image::decode(bytes);
        ASSERT_TRUE(decoded.has_value());
        shot = std::move(*decoded);
    }
    // The drawn colour at a design point (1136 x 640 frame: one pixel a unit).
    eng::Color3 at(eng::Vec2 design) const {
        // Design y grows upwards while image rows run from the top, so y is flipped: in a picture
        // 640 high, design y 100 is row 539. With four bytes a pixel and a width of 1136, the
        // point (10, 100) starts at byte (539 * 1136 + 10) * 4 = 2449256. The point must lie
        // inside the picture, as nothing clamps it here.
        const int x = static_cast<int>(design.x), y = shot.height - 1 - static_cast<int>(design.y);
        const unsigned char* p = &shot.pixels[static_cast<size_t>((y * shot.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Asking for low green and blue as well as high red keeps white and light grey from passing as
    // red.
    static bool reddish(eng::Color3 c) { return c.r > 150 && c.g < 90 && c.b < 90; }
    eng::Vec2 centreOf(const eng::Node* n) const { return test::GameDriver::screenCentre(n); }
    // The darkest grey across the seam between the play block and the one below.
    int gapUnderPlay() const {
        // The seam lies 64 units below the centre of the play block. The 17 samples, from 8 below
        // to 8 above, find a dark gap even when it is drawn slightly off that spot. Each grey is
        // the plain mean of the channels, so (200, 40, 40) counts as 93.
        const eng::Vec2 seam = centreOf(main()->block(10)) + eng::Vec2(32, -64);
        int darkest = 255;
        for (int dy = -8; dy <= 8; ++dy) {
            const eng::Color3 c = at(seam + eng::Vec2(0, static_cast<float>(dy)));
            darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
        }
        return darkest;
    }

    eng::Image shot;
};

TEST_F(MenuScreenshotTest, MainMenuInBothSkins) {
    startReturning([](eng::KeyValueStore& r) { r.setBool("statsBadge", true); });
    waitMainMenu();
    game->advance(2.5);
    shoot("menus_main_white.png");
    // The play block is red; the wall shows in the gap under it.
    EXPECT_TRUE(reddish(at(centreOf(main()->block(10)) + eng::Vec2(-150, 0))));
    const int white = gapUnderPlay();

    press(main()->block(1));
    game->advance(0.5);
    shoot("menus_main_skin_name.png");
    // The switch names the skin it turned on in red, on the block beside it.
    const eng::Rect name = test::GameDriver::screenRect(main()->skinName());
    int red = 0;
    for (float x = name.minX(); x < name.maxX(); x += 1)
        red += reddish(at({x, name.midY()})) ? 1 : 0;
    EXPECT_GT(red, 40) << "red ink across \"DARK SKIN\"";
    game->advance(1.0);
    shoot("menus_main_dark.png");
    const int dark = gapUnderPlay();
    EXPECT_LT(dark, 40);
    EXPECT_GT(white, dark + 40) << "the skin switch darkens the wall";
    EXPECT_TRUE(reddish(at(centreOf(main()->block(10)) + eng::Vec2(-150, 0))));
}

TEST_F(MenuScreenshotTest, ARewardWindowShowsOverTheLevelMenu) {
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 10); });
    openLevelMenu();
    // The reward goes to the main menu object while the level menu is showing, so its window has
    // to be drawn above a screen that is not its own.
    main()->getCheatsCallback(19, true, 1);
    // The info window closes by itself after 5 s, so the shot is taken well after it opens and
    // well before it goes.
    game->advance(1.5);
    shoot("menus_level_reward.png");
    // The whole caption is drawn, not the bits between the level blocks.
    eng::Node* caption = main()->infoWindow()->getChildByTag(MainMenu::kInfoCaptionTag);
    const eng::Rect r = test::GameDriver::screenRect(caption);
    // One column in every 4 units is searched upwards until red turns up. A caption 400 units wide
    // gives 100 columns, of which more than 75 must hold red; the rest allows for the gaps between
    // letters and words. A caption partly hidden by level blocks would fall short.
    int red = 0, columns = 0;
    for (float x = r.minX(); x < r.maxX(); x += 4, ++columns) {
        bool any = false;
        for (float y = r.minY(); y < r.maxY() && !any; y += 1)
            any = reddish(at({x, y}));
        red += any ? 1 : 0;
    }
    EXPECT_GT(red, columns * 3 / 4) << "columns of the caption with red ink";
}

TEST_F(MenuScreenshotTest, LevelMenuScreensWithStarsAndAwards) {
    const int stars[13] = {5, 3, 1, 4, 2, 5, 0, 3, 5, 4, 2, 5, 0};
    startReturning([&](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 13);
        for (int l = 1; l <= 13; ++l)
            r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, l), stars[l - 1]);
    });
    for (int l : {1, 6, 9, 12})
        HostCalls::setAwardForLevel(l);
    openLevelMenu();
    game->advance(1.5);
    shoot("menus_levels_beginner.png");
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("POINTS: 32/50")));
    // Level 1 has five stars: deep red; level 7 none: grey.
    const eng::Color3 five = at(centreOf(levels()->levelBlock(1)) + eng::Vec2(-40, 30));
    EXPECT_TRUE(reddish(five)) << int(five.r) << "," << int(five.g) << "," << int(five.b);
    const eng::Color3 none = at(centreOf(levels()->levelBlock(7)) + eng::Vec2(-40, 30));
    EXPECT_LT(std::abs(int(none.r) - int(none.g)), 12) << "grey";

    press(levels()->commandButton(2));
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(3)); }, 4));
    game->advance(1.5);
    shoot("menus_levels_pro.png");
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("POINTS: 7/50")));
    // Levels 14 to 20 are locked: a dark padlock in the corner of each block, none on 13.
    auto darkAt = [&](int level) {
        const eng::Vec2 c = centreOf(levels()->lockMark(level));
        return (int(at(c + eng::Vec2(-9, -2)).g) + int(at(c + eng::Vec2(9, -2)).g)) / 2 < 120;
    };
    for (int level = 14; level <= 20; ++level)
        EXPECT_TRUE(darkAt(level)) << "no lock drawn on level " << level;
    EXPECT_FALSE(darkAt(13));
}

TEST_F(MenuScreenshotTest, StatisticsAfterTheBarHasGrown) {
    startReturning([](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 20);
        // Thirteen levels with stars must read as 65%, which is 5% for each level, whether it has
        // three stars or five.
        for (int l = 1; l <= 13; ++l)
            r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, l), 3);
        r.setInt("awardEye", 2);
        r.setInt("awardStar", 5);
        r.setInt("cheatsState", 4);
    });
    openStats();
    game->advance(4.0);
    shoot("menus_stats.png");
    EXPECT_EQ(stats()->percentageLabel()->text(), "65%");
    // The bar is red up to 0.2 + 0.8 x 0.65 of its block and grey above.
    const eng::Sprite* b6 = stats()->block(6);
    const eng::Rect r = test::GameDriver::screenRect(b6);
    // In a block 100 units high, 65% puts the top of the bar at 20 + 52 = 72 units from the
    // bottom. The samples lie 20 units to either side, so a small error in the bar's height does
    // not matter.
    const float top = r.minY() + r.size.height * (0.2f + 0.8f * 0.65f);
    EXPECT_TRUE(reddish(at({r.midX(), top - 20})));
    EXPECT_FALSE(reddish(at({r.midX(), top + 20})));
}

TEST_F(MenuScreenshotTest, HistoryWithSeveralLevelsPlayed) {
    startReturning([](eng::KeyValueStore& r) {
        r.setInt("levelsCount", 9);
        for (int l = 1; l <= 8; ++l)
            r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, l), 1 + l % 5);
    });
    // Level 1 getting better, 3 steady, 5 worse, 9 a score going up.
    // A negative result stands for that result skipped with a cheat.
    const std::vector<std::pair<int, std::vector<int>>> played = {{1, {6, 5, 5, 4, 3, 2, 2, 1, 0, 0, 1, 0}},
                                                                  {2, {2}},
                                                                  {3, {40, 41, 40, 39, 40, 40, -20}},
                                                                  {4, {3, -1, 2}},
                                                                  {5, {0, 0, 1, 2, 3, 3}},
                                                                  {8, {2, 1}},
                                                                  {9, {60, 75, 80, 95, 110, 120}}};
    for (const auto& [level, results] : played)
        for (int v : results)
            eng::AttemptLog::shared().append(eng::Attempt{.level = level,
                                                          .finishedAt = 1766000000,
                                                          .result = std::abs(v),
                                                          .kind = level == 3   ? "seconds"
                                                                  : level == 9 ? "score"
                                                                               : "mistakes",
                                                          .lowerIsBetter = level != 9,
                                                          .stars = 3,
                                                          .skipped = v < 0});
    openStats();
    press(stats()->historyButton(), 6);
    ASSERT_TRUE(game->runUntil(
        [&] {
            return HistoryMenu::sharedInstance() && pressable(HistoryMenu::sharedInstance()->backButton());
        },
        4));
    game->advance(1.5);
    shoot("menus_history.png");
    HistoryMenu* h = HistoryMenu::sharedInstance();
    EXPECT_EQ(h->trendText(1), "BETTER");
    EXPECT_EQ(h->trendText(3), "STEADY") << "the skipped last attempt is no better result";
    EXPECT_EQ(h->trendText(5), "WORSE");
    EXPECT_EQ(h->trendText(9), "BETTER");
    EXPECT_EQ(h->trendText(4), "") << "three attempts are too few";
    EXPECT_EQ(h->trendText(8), "");
    EXPECT_EQ(h->bars(1).size(), 10u);
    // The newest bar of a row is red.
    EXPECT_TRUE(reddish(at(centreOf(h->bars(1).back()))));
    // A skipped attempt's bar is hollow: its middle shows the row, its edge the bar's colour.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        const std::vector<eng::Node*> bars = h->bars(level);
        const size_t skipped = level == 3 ? bars.size() - 1 : 1;
        for (size_t k = 0; k < bars.size(); ++k)
            EXPECT_EQ(bars[k]->getTag() == HistoryMenu::kSkippedBarTag, k == skipped) << k;
        const eng::Rect r = test::GameDriver::screenRect(bars[skipped]);
        const eng::Color3 middle = at({r.midX(), r.midY()}), edge = at({r.minX() + 1, r.midY()});
        EXPECT_GT(middle.g, 180) << "the row shows through";
        EXPECT_LT(edge.g, 120) << "the outline is drawn";
        const eng::Rect played = test::GameDriver::screenRect(bars[skipped == 1 ? 0 : 0]);
        EXPECT_LT(at({played.midX(), played.minY() + 2}).g, 120) << "a played bar is filled";
    }
}

TEST_F(MenuScreenshotTest, SettingsWithTheirSwitchesAndTheResetConfirmation) {
    startReturning([](eng::KeyValueStore& r) { r.setBool("musicOn", false); });
    waitMainMenu();
    game->advance(1.5);
    // The gear shows on its grey block.
    shoot("menus_main_gear.png");
    const eng::Color3 gear = at(centreOf(main()->buttonLabel(MainMenu::kSettingsButton)) + eng::Vec2(0, 22));
    EXPECT_LT(gear.r, 120) << "the gear's dark ink";
    openSettings();
    game->advance(1.5);
    shoot("menus_settings.png");
    // On is a red block, off a grey one.
    EXPECT_TRUE(reddish(at(centreOf(settings()->switchBlock(SettingsMenu::kSounds)) + eng::Vec2(-40, -40))));
    const eng::Color3 off = at(centreOf(settings()->switchBlock(SettingsMenu::kMusic)) + eng::Vec2(-40, -40));
    EXPECT_FALSE(reddish(off));
    EXPECT_GT(off.r, 150);

    press(settings()->resetButton());
    game->advance(1.0);
    shoot("menus_settings_reset.png");
    EXPECT_TRUE(reddish(at(centreOf(settings()->confirmButton()) + eng::Vec2(-90, 0))))
        << "the red RESET plate";
}

} // namespace
} // namespace menus
