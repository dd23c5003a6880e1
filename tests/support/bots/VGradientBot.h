#pragma once
// Plays level 17 ("up gradient") from what is on the screen: it finds the
// zone band and the rising gradient whose upper edge is the red line,
// measures how far the line climbs in a frame while it can see it, and once
// the line has faded away goes on counting frames, tapping on the frame the
// line (where it must be by now) is nearest the aimed height. Like a player
// it needs a frame to react: its finger comes down one frame after what it
// saw (or reckoned).
//
//   test::GameDriver game;
//   test::openLevel(game, 17);
//   test::VGradientBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "engine/GradientLayer.h"
#include "engine/Sprite.h"
#include "support/bots/LevelBot.h"

namespace test {

class VGradientBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The zone band while it shows, or null.
    eng::Sprite* zone() const;
    // Its centre's height and half its height (the zone's reach either way).
    float zoneCentre() const;
    float zoneReach() const;
    // The screen-wide gradient, shown or not, or null.
    eng::GradientLayer* gradient() const;
    // The height of the line (the gradient's upper edge) and whether it shows.
    float lineHeight() const;
    bool lineShown() const;

    // --- moves ------------------------------------------------------------------------
    // Waits until the line climbs from the bottom in full sight.
    bool waitForRise(double maxSeconds = 10);
    // Watches the line, then reckons it on unseen, and taps when it is
    // nearest `offset` units above the zone's centre. Where the bot reckoned
    // the line at the tap is kept in tappedAt().
    bool stopAt(float offset = 0, double maxSeconds = 30);
    // Waits until the line shows green.
    bool waitForGreen(double maxSeconds = 2);
    // Rise, stop in the middle of the zone, green.
    bool playRound() override;

    // A tap anywhere low on the screen.
    void tap();
    float tappedAt() const { return m_tappedAt; }
    // Units the line climbed in the last frame the bot saw it move.
    float speedPerFrame() const { return m_speed; }

  private:
    float m_tappedAt = 0;
    float m_speed = 0;
};

} // namespace test
