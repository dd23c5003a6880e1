// Level 11's own rules: the cells and numbers of each round and their
// timing, what taps do in each phase, the wrong box and the replay, and
// pausing while the numbers fade.
#include <cmath>
#include <set>
#include <utility>

#include "Levels/RemSeqLevel.h"
#include "RemSeqFixture.h"

namespace remseq {
namespace {

using test::GameDriver;

constexpr double kFrame = GameDriver::kFrame;

struct RoundCase {
    int round;
    int boxes;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class RemSeqRoundTest : public RemSeqTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(RemSeqRoundTest, NumberedBoxesOnDistinctCellsOfTheGrid) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    // Taps on the boxes while they pop up do nothing: they are locked.
    const int heard = game.audio().effectCount("red_dot.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("red_dot.mp3") > heard + 1; }, 6));
    for (eng::Node* b : bot.shownBoxes())
        game.tapNode(b);
    ASSERT_TRUE(bot.watchDemonstration());
    const double answerAt = game.now();

    ASSERT_EQ(bot.seen().size(), static_cast<size_t>(c.boxes));
    EXPECT_EQ(bot.seen().begin()->first, 1);
    EXPECT_EQ(bot.seen().rbegin()->first, c.boxes);
    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    std::set<std::pair<int, int>> cells;
    for (const auto& [number, at] : bot.seen()) {
        // Cells of 114 with gaps of 6, the first at (−420, 261) from the centre.
        const float col = (at.x - (centre.x - 420)) / 120;
        const float row = (centre.y + 261 - at.y) / 120;
        EXPECT_EQ(col, std::round(col)) << number;
        EXPECT_EQ(row, std::round(row)) << number;
        EXPECT_GE(col, 0);
        EXPECT_LE(col, 7);
        EXPECT_GE(row, 0);
        EXPECT_LE(row, 4);
        cells.emplace(static_cast<int>(col), static_cast<int>(row));
    }
    EXPECT_EQ(cells.size(), static_cast<size_t>(c.boxes)) << "two boxes on one cell";

    // In order of their numbers, 0.3 s apart; the numbers fade 2 s after the
    // last and the answer opens as they are gone.
    const std::vector<double> pops = effectTimes("red_dot.mp3");
    ASSERT_GE(pops.size(), static_cast<size_t>(c.boxes));
    const double first = pops[pops.size() - static_cast<size_t>(c.boxes)];
    for (size_t i = pops.size() - static_cast<size_t>(c.boxes) + 1; i < pops.size(); ++i)
        EXPECT_NEAR(pops[i] - pops[i - 1], 0.3, 1.5 * kFrame);
    EXPECT_NEAR(answerAt - first, 0.3 * (c.boxes - 1) + 2.5, 2 * kFrame);
    EXPECT_EQ(blockLogs(), 0);
    EXPECT_FALSE(game.played("beep1.mp3"));

    // The boxes beyond the round's count stay hidden and locked.
    int inPlay = 0;
    for (TouchableSprite* b : allBoxes()) {
        inPlay += b->Node::isVisible() ? 1 : 0;
        EXPECT_EQ(b->isEnabled(), b->Node::isVisible());
    }
    EXPECT_EQ(inPlay, c.boxes);
    ASSERT_TRUE(bot.answer());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

INSTANTIATE_TEST_SUITE_P(Rounds, RemSeqRoundTest,
                         ::testing::Values(RoundCase{1, 5}, RoundCase{2, 7}, RoundCase{3, 9}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

TEST_F(RemSeqTest, RetappingAFoundBoxDoesNothing) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_TRUE(bot.answer(1, 2));
    bot.tapNumber(1);
    bot.tapNumber(2);
    game.frames(2);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 2);
    ASSERT_TRUE(bot.answer(3));
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

// The round runs the moment the numbers are gone, so the very first tap
// already counts; the wrong box tells which number it had.
TEST_F(RemSeqTest, AWrongFirstTapShowsItsNumberOnGreyAndTheReplayKeepsTheCells) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchDemonstration());
    const auto seen = bot.seen();
    eng::Node* wrong = boxOf(3);
    ASSERT_NE(wrong, nullptr);
    bot.tapNumber(3);
    game.frames(2);
    EXPECT_TRUE(game.logged("Block 2 pressed."));
    EXPECT_TRUE(game.played("error.mp3"));
    game.advance(0.5);
    EXPECT_EQ(wrong->getColor(), RemSeqLevel::kWrongGrey);
    EXPECT_EQ(bot.numberOn(wrong), 3);
    // Every box is locked now: the right one no longer answers.
    bot.tapNumber(1);
    game.frames(2);
    EXPECT_FALSE(game.played("beep1.mp3"));
    ASSERT_TRUE(test::waitForRoundFailed(game));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.seen(), seen);
    EXPECT_EQ(wrong->getColor(), RemSeqLevel::kRed);
    ASSERT_TRUE(bot.answer());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

TEST_F(RemSeqTest, PausingWhileTheNumbersFadeHoldsThemAndTheAnswerWaits) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    const int heard = game.audio().effectCount("red_dot.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("red_dot.mp3") == heard + 5; }, 6));
    // 2 s after the last box the numbers begin to fade; 0.2 s into it, pause.
    game.advance(2.2);
    game.tapNode(menu().triangle());
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Pause RemSeqLevel"); }, 1));
    auto numbers = [&] {
        std::vector<uint8_t> out;
        for (TouchableSprite* b : allBoxes())
            if (b->Node::isVisible())
                out.push_back(b->children().front()->getOpacity());
        return out;
    };
    const std::vector<uint8_t> held = numbers();
    ASSERT_EQ(held.size(), 5u);
    for (uint8_t o : held) {
        EXPECT_GT(o, 0);
        EXPECT_LT(o, 255);
    }
    game.advance(3);
    EXPECT_EQ(numbers(), held);
    auto answerOpen = [&] {
        for (TouchableSprite* b : allBoxes())
            if (b->Node::isVisible() && !b->isEnabled())
                return false;
        return true;
    };
    EXPECT_FALSE(answerOpen());

    // Resumed, the fade ends and the answer opens in the 0.3 s left of it.
    game.tap({game.windowSize().width / 2, 40});
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume RemSeqLevel"); }, 3));
    const double resumedAt = game.now();
    EXPECT_FALSE(answerOpen());
    ASSERT_TRUE(game.runUntil(answerOpen, 1));
    EXPECT_NEAR(game.now() - resumedAt, 0.3, 3 * kFrame);
    for (uint8_t o : numbers())
        EXPECT_EQ(o, 0);
}

} // namespace
} // namespace remseq
