// Touches at the edges of a frame: two fingers landing together, and a press
// and lift within one frame (a touchpad's tap-to-click). A widget judges a
// touch when it takes it, so a level that locks its answers on the first
// finger has locked them before the second is asked.
#include "BlinkColorFixture.h"
#include "CalcColorFixture.h"
#include "ChoiseColorFixture.h"
#include "MatchShapeFixture.h"

namespace {

using test::GameDriver;

// Level 8: both boxes pressed and lifted in one frame are one answer, never a
// right one for free.
class BothBoxesTest : public choisecolor::ChoiseColorTest {};

TEST_F(BothBoxesTest, BothBoxesInOneFrameAreOneAnswer) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(game.runUntil([&] { return bot.turnOpen(); }, 2));
        const int counted = bot.countShown();
        const int errors = game.audio().effectCount("error.mp3");
        auto boxes = boxesLeftToRight();
        ASSERT_EQ(boxes.size(), 2u);
        game.tapTogether({GameDriver::screenCentre(boxes[0]), GameDriver::screenCentre(boxes[1])});
        game.advance(0.1);
        const int judged = (bot.countShown() - counted) + (game.audio().effectCount("error.mp3") - errors);
        EXPECT_EQ(judged, 1) << "turn " << turn;
    }
}

// Level 19: two fingers on YES score one point; YES and NO together are one
// answer and leave one figure in the window.
class TwoButtonsTest : public matchshape::MatchShapeTest {};

TEST_F(TwoButtonsTest, TwoFingersOnTheButtonsAreOneAnswer) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    const eng::Vec2 yes = GameDriver::screenCentre(bot.buttonLabel("YES"));
    const eng::Vec2 no = GameDriver::screenCentre(bot.buttonLabel("NO"));
    const struct {
        const char* what;
        std::vector<eng::Vec2> fingers;
    } cases[] = {{"two on YES", {yes, yes}}, {"YES and NO", {yes, no}}, {"NO and YES", {no, yes}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game.runUntil([&] { return bot.buttonsReady() && bot.figureInWindow(); }, 3));
        const int score = scoreShown();
        const int pressed = game.countLogged("button Pressed");
        game.tapTogether(c.fingers);
        EXPECT_EQ(game.countLogged("button Pressed"), pressed + 1);
        const int change = scoreShown() - score;
        EXPECT_TRUE(change == 1 || change == 0 || change == -1) << change;
        game.advance(0.6);
        EXPECT_LE(game.findAll([&](eng::Node* n) { return n == bot.figureInWindow(); }).size(), 1u);
    }
}

// Levels 4 and 12: a key pressed and lifted within one frame types its digit.
template <class Fixture> class QuickClickTest : public Fixture {
  protected:
    void typeQuickly(int value) {
        for (char c : std::to_string(value)) {
            eng::Node* k = this->bot.key(c - '0');
            ASSERT_NE(k, nullptr);
            this->game.quickTap(GameDriver::screenCentre(k));
            // The key lights, then the next one.
            ASSERT_TRUE(this->game.runUntil([&] { return this->bot.keysIdle(); }, 2));
        }
    }
    void answersWithQuickClicks() {
        this->open();
        ASSERT_TRUE(this->bot.start());
        ASSERT_TRUE(this->bot.watch());
        const int won = this->bot.roundsWon();
        typeQuickly(this->bot.redSeen());
        ASSERT_TRUE(this->game.runUntil(
            [&] { return this->bot.questionShown(this->bot.greenQuestion()) && this->bot.keysIdle(); }, 5))
            << "the red count was not taken";
        typeQuickly(this->bot.greenSeen());
        EXPECT_TRUE(this->bot.waitForRoundWon(won, 5));
        EXPECT_FALSE(this->game.played("error.mp3"));
    }
};

using QuickClickCalcColorTest = QuickClickTest<calccolor::CalcColorTest>;
using QuickClickBlinkColorTest = QuickClickTest<blinkcolor::BlinkColorTest>;

TEST_F(QuickClickCalcColorTest, AKeyPressedAndLiftedInOneFrameTypesItsDigit) {
    answersWithQuickClicks();
}

TEST_F(QuickClickBlinkColorTest, AKeyPressedAndLiftedInOneFrameTypesItsDigit) {
    answersWithQuickClicks();
}

} // namespace
