#pragma once
// Plays level 4 ("count colour blocks") the way an attentive player does,
// from what is on the screen: it counts every red and every green box it
// sees falling and types both counts when the panel asks for them.
//
//   test::GameDriver game;
//   test::openLevel(game, 4);
//   test::CalcColorBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <map>
#include <set>
#include <vector>

#include "support/bots/ColourCountBot.h"

namespace test {

class CalcColorBot : public ColourCountBot {
  public:
    explicit CalcColorBot(GameDriver& game);

    // The falling boxes in sight, red or green.
    std::vector<eng::Node*> boxesInSight() const;

  protected:
    void startCounting() override;
    // A box counts once, the first time it is seen falling (a box standing
    // still under the pause menu of a round being restarted does not).
    void look() override;

  private:
    std::map<eng::Node*, float> m_lastY;
    std::set<eng::Node*> m_counted;
};

} // namespace test
