#pragma once
// The screens a player settles on, each reached the way a player reaches it
// and held at one moment: the main menu after its intro, the level menu,
// the statistics and history screens, the friends ranking mid-drag, the
// result screen with its bar and message, the failed-round panel over level
// 15, and every level mid-round at its busiest (the moment its contract
// pulls the pause menu down). Shared by the drawing benchmark, which times
// these frames, and the tests that check them.
//
//   test::BusyScreen stage("level05");
//   if (stage.reached()) eng::SceneManager::instance().draw();
#include <memory>
#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace social {
class ScriptedSocial;
}

namespace test {

class BusyScreen {
  public:
    // The settled screens, in the benchmark's order.
    static const std::vector<std::string>& names();
    // Moments the benchmark timed before it timed the settled screens (the
    // main menu still flickering in, level 1's grid, level 5's flight, the
    // result bar running, the ranking's drag); the tests keep drawing them.
    static const std::vector<std::string>& earlierNames();

    explicit BusyScreen(const std::string& name);
    ~BusyScreen();
    BusyScreen(const BusyScreen&) = delete;
    BusyScreen& operator=(const BusyScreen&) = delete;

    // Whether the screen came up; failure() says why not.
    bool reached() const { return m_failure.empty(); }
    const std::string& failure() const { return m_failure; }
    GameDriver& game() { return *m_game; }

  private:
    bool reach(const std::string& name);
    bool reachMenu(const std::string& name);
    bool reachRanking();
    bool fail(const std::string& why);

    // The ranking's network answers from the script; installed before the start call.
    std::unique_ptr<social::ScriptedSocial> m_network;
    std::unique_ptr<GameDriver> m_game;
    std::string m_failure;
};

} // namespace test
