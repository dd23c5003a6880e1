// The smallest whole level on the level kit (the one the engine's README
// shows), with its bot: proof that a new level costs one screen of code and
// gets the frame's rounds, pause, restart and save for nothing.
#include <gtest/gtest.h>

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/LevelLayer.h"
#include "Menus/LevelScenes.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelBot.h"
#include "support/bots/LevelOpener.h"

namespace levels {
namespace {

using test::GameDriver;

class GreenLevel : public Level<GreenLevel> {
  public:
    static constexpr const char* kName = "GreenLevel";
    static constexpr double delayIncrease[3] = {2.0, 1.5, 1.0};

    void newTurn() override {
        square->setColor({255, 0, 0});
        armed = false;
        const float go = DropMenu::go321(0.5);
        square->runAction(eng::delayedCall(go + 0.5 + perRound(delayIncrease), [this] {
            square->setColor({0, 200, 0});
            armed = true;
        }));
    }

  protected:
    void initSceneGraphic() override {
        addBackground();
        addLevelFrame("Tap when the square turns green.");
        auto box = eng::Sprite::create("whitebox_102x102_s.png");
        box->setPosition(screenCenter);
        addChild(box);
        square = box.get();
        watchTouches();
    }
    bool levelTouchBegan(const eng::Touch&) override {
        if (armed)
            reportComplete(1.0);
        else
            reportMistake(1.0);
        armed = false;
        return false;
    }

  private:
    eng::Sprite* square = nullptr;
    bool armed = false;
};

// Taps the moment the square shows green.
class GreenBot : public test::LevelBot {
  public:
    using LevelBot::LevelBot;
    bool playRound() override {
        auto green = [&] {
            return m_game.find([](eng::Node* n) {
                auto* s = dynamic_cast<eng::Sprite*>(n);
                return s && s->frame() && s->frame()->name == "whitebox_102x102_s.png" &&
                       GameDriver::isShown(s) && s->getColor() == eng::Color3(0, 200, 0);
            });
        };
        // The green of the round before stays until the next round begins.
        if (!m_game.runUntil([&] { return green() == nullptr; }, 15) ||
            !m_game.runUntil([&] { return green() != nullptr; }, 15))
            return false;
        m_game.tapNode(green());
        return true;
    }
};

constexpr int kSlot = 20; // a concentration level

class TemplateLevelTest : public ::testing::Test {
  protected:
    void SetUp() override { previous = LevelScenes::replace(kSlot, GreenLevel::scene); }
    void TearDown() override { LevelScenes::replace(kSlot, previous); }
    LevelScenes::Factory previous;
    GameDriver game;
    GreenBot bot{game};
};

TEST_F(TemplateLevelTest, PlaysThreeRoundsToFiveStarsAndTheAward) {
    ASSERT_TRUE(test::openLevel(game, kSlot));
    ASSERT_TRUE(bot.playLevel());
    game.advance(8);
    EXPECT_EQ(game.record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, kSlot), -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(kSlot));
}

TEST_F(TemplateLevelTest, AnEarlyTapIsAMistakeAndRestartReplaysTheRound) {
    ASSERT_TRUE(test::openLevel(game, kSlot));
    ASSERT_TRUE(bot.start());
    // Tapped during the countdown, the mistake waits for the round to run.
    game.advance(3.0);
    game.tap({300, 300});
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(3));
    game.advance(8);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
}

} // namespace
} // namespace levels
