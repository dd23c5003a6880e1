// The panel's four faces, drawn offscreen for a look: the instructions, a
// round running, a failed round with the skip offer, and the result screen
// with five blocks and the medal. Written to <build>/screenshots/.
#include "LevelFlowStage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/resources/Image.h"

namespace levelflow {
namespace {

std::string shotPath(const char* name) {
    std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

using ScreenshotTest = LevelFlowTest;
constexpr int kLevelForShots = 14; // the stand-in level of the other tests

TEST_F(ScreenshotTest, ThePanelsFaces) {
    HostCalls::addCheats(2);
    open({.clock = std::array<int, 3>{60, 60, 60}, .clockFrame = true});
    ASSERT_TRUE(waitPanelDown());
    EXPECT_TRUE(game.screenshot(shotPath("levelflow_instructions.png")));

    tapScreen();
    ASSERT_TRUE(waitRoundStart());
    DropMenu::go(0, true);
    game.advance(1.5);
    EXPECT_TRUE(menu().isPanelParked());
    EXPECT_TRUE(game.screenshot(shotPath("levelflow_round.png")));

    for (int failure = 0; failure < 3; ++failure) {
        DropMenu::mistake(0);
        ASSERT_TRUE(waitPanelDown());
        if (failure < 2) {
            tapButton(DropMenu::kRestartButton);
            ASSERT_TRUE(waitRoundStart());
            goNow();
        }
    }
    game.advance(2);
    EXPECT_TRUE(game.screenshot(shotPath("levelflow_failed_skip.png")));

    // The tab touches none of the controls around it.
    const eng::Rect tab = test::GameDriver::screenRect(menu().triangle());
    for (const eng::Node* control : {static_cast<const eng::Node*>(menu().button(DropMenu::kRestartButton)),
                                     static_cast<const eng::Node*>(menu().button(DropMenu::kMenuButton)),
                                     static_cast<const eng::Node*>(menu().button(DropMenu::kSkipButton)),
                                     static_cast<const eng::Node*>(menu().skipRoundButton()),
                                     static_cast<const eng::Node*>(menu().skipLevelButton())}) {
        ASSERT_TRUE(test::GameDriver::isShown(control));
        const eng::Rect r = test::GameDriver::screenRect(control);
        const bool apart = r.maxX() + 4 <= tab.minX() || tab.maxX() + 4 <= r.minX() ||
                           r.maxY() + 4 <= tab.minY() || tab.maxY() + 4 <= r.minY();
        EXPECT_TRUE(apart) << "the tab at " << tab.minX() << "," << tab.minY() << " touches a control at "
                           << r.minX() << "," << r.minY();
    }
}

// The words on the skip offer's buttons sit in the middle of their buttons.
TEST_F(ScreenshotTest, TheSkipButtonsWordsSitInTheirMiddle) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    DropMenu::mistake(0);
    ASSERT_TRUE(waitPanelDown());
    tapButton(DropMenu::kSkipButton);
    game.advance(1.2);
    game.tapNode(menu().skipLevelButton()); // no cheats: the get-cheats button comes
    game.advance(2.5);
    const std::string path = shotPath("levelflow_get_cheats.png");
    ASSERT_TRUE(game.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = eng::Image::decode(bytes);
    ASSERT_TRUE(shot.has_value());
    for (TouchableSprite* b :
         {menu().skipRoundButton(), menu().skipLevelButton(), menu().getCheatsButton()}) {
        const eng::Rect r = test::GameDriver::screenRect(b);
        // The rows of white ink inside the button, in design units.
        float top = -1, bottom = -1;
        for (int y = static_cast<int>(r.minY()) + 1; y < static_cast<int>(r.maxY()) - 1; ++y) {
            const int row = shot->height - 1 - y;
            for (int x = static_cast<int>(r.minX()) + 1; x < static_cast<int>(r.maxX()) - 1; ++x) {
                const unsigned char* p = &shot->pixels[static_cast<size_t>((row * shot->width + x) * 4)];
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) {
                    top = top < 0 ? static_cast<float>(y) : std::max(top, static_cast<float>(y));
                    bottom = bottom < 0 ? static_cast<float>(y) : std::min(bottom, static_cast<float>(y));
                    break;
                }
            }
        }
        ASSERT_GE(bottom, 0) << "no words on " << test::GameDriver::textOf(b->getChildByTag(25));
        EXPECT_NEAR((top + bottom) / 2, r.midY(), 2.5f) << test::GameDriver::textOf(b->getChildByTag(25));
    }
}

// The usual award message, and level 10's long one beside the share button.
class ResultShotTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResultShotTest, TheResultScreen) {
    open({}, GetParam());
    ASSERT_TRUE(waitPanelDown());
    playCleanAttempt();
    game.advance(9);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(GetParam()));
    EXPECT_TRUE(game.screenshot(shotPath(eng::format("levelflow_result_%d.png", GetParam()).c_str())));
}

INSTANTIATE_TEST_SUITE_P(Levels, ResultShotTest, ::testing::Values(kLevelForShots, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace levelflow
