// The panel's four faces, drawn offscreen for a look: the instructions, a
// round running, a failed round with the skip offer, and the result screen
// with five blocks and the medal. Written to <build>/screenshots/.
#include "LevelFlowStage.h"

#include <filesystem>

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
