#pragma once
// Plays level 2 ("watch thimbles") the way a player with sharp eyes does,
// from what is on the screen: it waits for the green flash, keeps its eye
// on the box that flashed through every frame of the shuffle (the boxes all
// look alike, so it follows the one nearest to where its box last was), and
// once the go sign shows it taps where that box came to rest.
//
//   test::GameDriver game;
//   test::openLevel(game, 2);
//   test::ThimblesBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class ThimblesBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The boxes a player can see now.
    std::vector<eng::Node*> shownBoxes() const;
    // The green flash, while it shows.
    eng::Node* glow() const;
    // The go sign of the answer phase is showing.
    bool goShowing() const;

    // --- moves ------------------------------------------------------------------------
    // Waits for the green flash and remembers where it showed.
    bool watchFlash(double maxSeconds = 15);
    // Follows the flashed box frame by frame until the go sign shows.
    bool followShuffle(double maxSeconds = 20);
    // Follows it for a while only.
    void followFor(double seconds);
    // Taps where the followed box stands and waits for it to glow green.
    bool tapTarget();
    // Taps another box instead (a player who lost track).
    bool tapOther();
    // Flash, shuffle, tap.
    bool playRound() override;

    // Where the flash showed, and where the followed box is now.
    eng::Vec2 flashAt() const { return m_flash; }
    eng::Vec2 target() const { return m_target; }

  private:
    // One frame of following; true once the go sign shows.
    bool followFrame();

    eng::Vec2 m_flash;
    eng::Vec2 m_target;
};

} // namespace test
