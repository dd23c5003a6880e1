#pragma once
// The whole game the way a new player meets it: the first start and its
// notice, Play, level 1 from the level menu, then every level won by its bot
// and the next one reached from the result screen's Next (from level 10 to
// 11 through the level menu's pro screen and its congratulation), until
// level 20's result. Shared by the journey test and its benchmark.
//
//   test::Journey journey(game, botFor);
//   ASSERT_TRUE(journey.startFresh());
//   ASSERT_TRUE(journey.playFrom(1, 20));
#include <functional>
#include <memory>
#include <string>

#include "support/GameDriver.h"
#include "support/bots/LevelBot.h"

class TouchableSprite;

namespace test {

class Journey {
  public:
    using BotFactory = std::function<std::unique_ptr<LevelBot>(int level, GameDriver& game)>;

    Journey(GameDriver& game, BotFactory bots) : m_game(game), m_bots(std::move(bots)) {}

    // The first start: the notice is showing and OK closes it; then Play and
    // the level menu's block of `level`.
    bool startFresh(int level = 1);
    // A returning player: Play, then the level's block (a saved attempt resumes).
    bool startReturning(int level);
    // Wins `from` (already open) and every level up to `to`, each reached by
    // Next from the one before. `round` is the round `from` resumes at.
    bool playFrom(int from, int to, int round = 1);
    // The result screen's Menu, then the main menu's Statistics.
    bool toStatistics();

    // Why the last step failed.
    const std::string& failure() const { return m_failure; }

    static bool pressable(const TouchableSprite* button);
    // Waits until the button can be pressed and taps it.
    bool press(TouchableSprite* button, double maxSeconds = 6);

  private:
    bool fail(const std::string& why);
    bool openFromLevelMenu(int level);
    bool waitLevelOpen(int level);

    GameDriver& m_game;
    BotFactory m_bots;
    std::string m_failure;
};

} // namespace test
