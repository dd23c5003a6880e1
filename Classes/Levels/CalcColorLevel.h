#pragma once
// Level 4, "count colour blocks": red and green boxes fall one after another
// through the whole screen. When the last has gone the level asks how many
// red boxes the player has seen and then how many green ones; the counts are
// typed on the keypad, which shows only for the questions. Both right
// complete the round; a wrong digit, or a first digit left alone too long,
// is a mistake.
//
//   eng::SceneManager::instance().replaceScene(CalcColorLevel::scene());
#include <cstdint>

#include "Levels/ColourOrder.h"
#include "Levels/CountQuestions.h"
#include "Levels/LevelLayer.h"
#include "engine/ObjectArray.h"

namespace eng {
class Sprite;
}

class CalcColorLevel : public Level<CalcColorLevel> {
  public:
    static constexpr const char* kName = "CalcColorLevel";

    // Per round: boxes (one fewer half the time, once the round is set),
    // the base time of a fall and the base time between two launches.
    static constexpr uint8_t diffIncrease[3] = {11, 17, 22};
    static constexpr int velocityIncrease[3] = {4000, 3000, 4000};
    static constexpr int stepIncrease[3] = {1500, 1000, 500};
    static constexpr int kBoxCount = 22;
    static constexpr float kBoxHalf = 51;

    // --- the level frame's call-backs -------------------------------------------
    // New colours, 3-2-1-go, then the boxes.
    void newTurn() override;
    // The failed round again: as many red and green boxes, in a new order.
    void restartTurn() override;
    void changeDiff() override;

  protected:
    void initSceneGraphic() override;

  private:
    void prepareRound();
    void startTurn();
    void locateBlock();
    // A box has fallen out of the screen; after the last come the questions.
    void blockOutLine();
    // x of a new box, clear of the boxes launched not long ago.
    float freePlace(float y0) const;

    int roundBoxCount = 11;
    // Never shown: it runs the launch timer.
    eng::Sprite* redLine = nullptr;
    // Index = launch order within the round.
    eng::ObjectArray<eng::Sprite> boxes;
    ColourOrder boxIsGreen{kBoxCount};
    CountQuestions questions;
    int launchedCount = 0;
    int landedCount = 0;
};
