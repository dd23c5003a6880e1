// Level 19's own rules: the unjudged first figure, one answer per figure and
// only at full opacity, what each round's figures share, the score that
// never goes below nothing, what the time-out leaves, and the music through
// the pause menu, a restart and leaving.
#include <string>
#include <vector>

#include "MatchShapeFixture.h"

namespace matchshape {
namespace {

using test::GameDriver;
using test::MatchShapeBot;

TEST_F(MatchShapeTest, TheFirstFigureIsNotJudgedAndTheButtonsAnswerOnlyWhenFullyShown) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(test::waitForRoundWord(game));
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() != nullptr; }, 1));
    const MatchShapeBot::Look first = MatchShapeBot::lookOf(bot.figureInWindow());
    // It leaves a second later, unjudged, and the second comes.
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() == nullptr; }, 1.5));
    EXPECT_EQ(game.countLogged("button Pressed"), 1);
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() != nullptr; }, 1));
    const MatchShapeBot::Look second = MatchShapeBot::lookOf(bot.figureInWindow());
    EXPECT_FALSE(game.played("card_match.mp3"));
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(resultShown(), "");

    // While the buttons fade in they take no press.
    const char* right = bot.yesIsRight(first, second) ? "YES" : "NO";
    const eng::Node* label = bot.buttonLabel(right);
    ASSERT_TRUE(game.runUntil([&] { return label->getOpacity() > 0; }, 2));
    int taps = 0;
    for (; label->getOpacity() < 200; ++taps)
        game.tap(GameDriver::screenCentre(label));
    EXPECT_GE(taps, 5);
    EXPECT_EQ(game.countLogged("button Pressed"), 1);

    ASSERT_TRUE(game.runUntil([&] { return bot.buttonsReady(); }, 1));
    game.tap(GameDriver::screenCentre(label));
    game.frames(2);
    EXPECT_EQ(game.countLogged("button Pressed"), 2);
    EXPECT_EQ(game.audio().effectCount("card_match.mp3"), 1);
    EXPECT_EQ(resultShown(), "Correct!");
    EXPECT_EQ(scoreShown(), 1);
}

// A press locks both buttons until the next figure has been made.
TEST_F(MatchShapeTest, EachFigureTakesOneAnswer) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    const eng::Vec2 yes = GameDriver::screenCentre(bot.buttonLabel("YES"));
    const eng::Vec2 no = GameDriver::screenCentre(bot.buttonLabel("NO"));
    const int judged = game.audio().effectCount("card_match.mp3") + game.audio().effectCount("error.mp3");
    // Pressed again and again while the figure slides out.
    for (int i = 0; i < 7; ++i)
        game.tap(i % 2 ? no : yes);
    EXPECT_EQ(game.countLogged("button Pressed"), 2);
    EXPECT_EQ(game.audio().effectCount("card_match.mp3") + game.audio().effectCount("error.mp3"), judged + 1);
    EXPECT_EQ(game.audio().effectCount("cube_flip.mp3"), 2);

    // The next figure comes and the buttons answer again.
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() != nullptr; }, 1));
    game.tap(yes);
    game.frames(2);
    EXPECT_EQ(game.countLogged("button Pressed"), 3);
}

struct RoundCase {
    int round;
    const char* question;
};

class MatchShapeRoundTest : public MatchShapeTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(MatchShapeRoundTest, TheFiguresOfTheRoundChangeOnlyInWhatIsAsked) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    EXPECT_EQ(bot.question(), c.question);
    int same = 0, differ = 0;
    for (int i = 0; i < 24; ++i) {
        const MatchShapeBot::Look before = *bot.previous();
        const MatchShapeBot::Look now = *bot.current();
        const bool sameShape = before.shape == now.shape;
        const bool sameColour = before.colour == now.colour;
        if (c.round == 1) {
            EXPECT_TRUE(sameShape) << "figure " << i;
        } else if (c.round == 2) {
            EXPECT_TRUE(sameColour) << "figure " << i;
        } else {
            EXPECT_EQ(sameShape, sameColour) << "figure " << i << ": wholly the same or wholly other";
        }
        (sameShape && sameColour ? same : differ) += 1;
        ASSERT_TRUE(bot.answerOne()) << "figure " << i;
    }
    // Both answers come up.
    EXPECT_GT(same, 3);
    EXPECT_GT(differ, 3);
    EXPECT_EQ(scoreShown(), 24);
}

INSTANTIATE_TEST_SUITE_P(Rounds, MatchShapeRoundTest,
                         ::testing::Values(RoundCase{1, "Is color matches?"},
                                           RoundCase{2, "Is shape matches?"},
                                           RoundCase{3, "Is color or shape\n\nmatches?"}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                             return "Round" + std::to_string(info.param.round);
                         });

TEST_F(MatchShapeTest, AWrongAnswerTakesAPointAwayButNeverBelowNothing) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    ASSERT_TRUE(bot.answerOne(true));
    EXPECT_EQ(resultShown(), "Wrong!");
    EXPECT_EQ(game.findText("Wrong!")->getColor(), eng::Color3(255, 0, 0));
    EXPECT_EQ(scoreShown(), 0);
    EXPECT_EQ(DropMenu::getCurrentResult(), 0);

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(bot.answerOne());
    EXPECT_EQ(scoreShown(), 20);
    const eng::Node* count = game.findText("20");
    EXPECT_EQ(count->getColor(), ScoreCounter::kAtTarget);
    // Below the target again, the count is red again.
    ASSERT_TRUE(bot.answerOne(true));
    EXPECT_EQ(scoreShown(), 19);
    EXPECT_EQ(game.findText("19")->getColor(), ScoreCounter::kBelowTarget);
    EXPECT_EQ(DropMenu::getCurrentResult(), 19);
}

// A press just before the clock runs out: the figure stops on its way out,
// no other comes, the buttons stay locked and the music ends.
TEST_F(MatchShapeTest, AtTheTimeOutTheFiguresStopWhereTheyAre) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    ASSERT_EQ(musicLoops().size(), 1u);
    ASSERT_TRUE(game.runUntil([&] { return test::clockShown(game) == "00:01"; }, 25));
    // The last second: press in its last few frames.
    game.advance(0.85);
    const eng::Vec2 yes = GameDriver::screenCentre(bot.buttonLabel("YES"));
    game.tap(yes);
    ASSERT_TRUE(game.runUntil([&] { return bot.timeUp(); }, 1));
    game.frames(2);
    ASSERT_TRUE(game.logged("Time is up"));

    auto figures = game.findAll([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name.rfind("level_17_", 0) == 0 &&
               s->frame()->name.find("button") == std::string::npos &&
               s->frame()->name.find("back") == std::string::npos;
    });
    std::vector<eng::Vec2> places;
    for (eng::Node* f : figures)
        places.push_back(GameDriver::screenCentre(f));
    EXPECT_EQ(bot.figureInWindow(), nullptr) << "the pressed figure stopped on its way out";
    const int presses = game.countLogged("button Pressed");
    game.tap(yes);
    game.advance(1);
    for (size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(GameDriver::screenCentre(figures[i]), places[i]);
    EXPECT_EQ(game.countLogged("button Pressed"), presses);
    EXPECT_TRUE(musicLoops().empty());
}

// The round is restarted from the pause menu a frame after a press: it
// starts as any round, with one music loop.
TEST_F(MatchShapeTest, ARestartFromThePauseMenuRightAfterAPressStartsTheRoundAfresh) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    ASSERT_TRUE(bot.answerOne());
    ASSERT_TRUE(bot.answerOne());
    game.tap(GameDriver::screenCentre(bot.buttonLabel("NO")));
    ASSERT_TRUE(test::pullPanelDown(game));
    const int judged = game.audio().effectCount("card_match.mp3") + game.audio().effectCount("error.mp3");
    std::set<unsigned> paused;
    ASSERT_EQ(musicLoops(&paused).size(), 1u);
    EXPECT_EQ(paused.size(), 1u);
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));

    ASSERT_TRUE(test::waitForRoundWord(game));
    const double start = game.now();
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() != nullptr; }, 0.1));
    EXPECT_EQ(scoreShown(), 0);
    EXPECT_EQ(DropMenu::getCurrentResult(), 0);
    EXPECT_EQ(musicLoops(&paused).size(), 1u);
    EXPECT_TRUE(paused.empty());
    ASSERT_TRUE(game.runUntil([&] { return bot.figureInWindow() == nullptr; }, 1.5));
    EXPECT_NEAR(game.now() - start, 1.0, 0.1);
    ASSERT_TRUE(game.runUntil([&] { return bot.buttonsReady(); }, 2.5));
    EXPECT_NEAR(game.now() - start, 2.5, 0.1);

    // The press made before the panel came down was not judged in the replay.
    EXPECT_EQ(game.audio().effectCount("card_match.mp3") + game.audio().effectCount("error.mp3"), judged);
    EXPECT_EQ(resultShown(), "");
}

TEST_F(MatchShapeTest, LeavingForTheMenuEndsTheMusic) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kMenuButton));
    ASSERT_TRUE(game.runUntil([&] { return DropMenu::sharedInstance() == nullptr; }, 3));
    EXPECT_TRUE(musicLoops().empty());
}

} // namespace
} // namespace matchshape

namespace matchshape {

// Back from the background with the pause panel down, the level's loop stays
// paused; it plays again once the player presses Play.
TEST_F(MatchShapeTest, TheLoopPausedUnderThePanelStaysPausedThroughTheBackground) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    ASSERT_TRUE(test::pullPanelDown(game));
    std::set<unsigned> paused;
    ASSERT_EQ(musicLoops(&paused).size(), 1u);
    ASSERT_EQ(paused.size(), 1u);
    const unsigned loop = *paused.begin();
    game.background();
    game.advance(1);
    game.foreground();
    game.advance(1);
    EXPECT_FALSE(game.audio().effectHeard(loop));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    EXPECT_TRUE(game.runUntil([&] { return game.audio().effectHeard(loop); }, 3));
}

} // namespace matchshape
