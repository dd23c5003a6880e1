#pragma once
// The screens that cost the most to draw, each reached the way a player
// reaches it and held at one moment: the main menu flickering in, level 1's
// grid with its path being shown, level 5 with the box in flight, the result
// screen with its bar running, the friends ranking being scrolled. Shared by
// the drawing benchmark and the test that draws every screen both ways.
//
//   test::BusyScreen stage("level5");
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
    static const std::vector<std::string>& names();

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
    bool fail(const std::string& why);

    // The ranking's network answers from the script; installed before the start call.
    std::unique_ptr<social::ScriptedSocial> m_network;
    std::unique_ptr<GameDriver> m_game;
    std::string m_failure;
};

} // namespace test
