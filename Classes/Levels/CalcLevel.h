#pragma once
// Level 10, "calculate equations": red boxes with small tasks fall towards a
// red line; the player types each answer on the keypad at the screen edges.
// An answered box clears, a box reaching the line is a mistake that ends the
// round, and the round is complete once every box has been answered.
//
//   eng::SceneManager::instance().replaceScene(CalcLevel::scene());
#include <cstdint>

#include "Levels/CalcSprite.h"
#include "Levels/LevelLayer.h"
#include "Levels/NumericKeypad.h"
#include "engine/ObjectArray.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class CalcLevel : public Level<CalcLevel> {
  public:
    static constexpr const char* kName = "CalcLevel";

    // Per round: boxes, operations in use (+, -, *, / in this order), the
    // largest operand, the base fall time and the base time between launches.
    static constexpr uint8_t diffIncrease[3] = {7, 11, 15};
    static constexpr uint8_t opcodeIncrease[3] = {1, 2, 4};
    static constexpr uint8_t maxNumIncrease[3] = {9, 25, 50};
    static constexpr int velocityIncrease[3] = {6000, 7000, 9000};
    static constexpr int stepIncrease[3] = {2000, 4000, 4000};
    static constexpr int kBoxCount = 15;
    static constexpr float kKeyEdgeOffset = 55;

    // --- the level frame's call-backs ------------------------------------------
    // Play and restart (the default restartTurn): the boxes go back, the
    // first launches 0.5 s later.
    void newTurn() override;
    // Also drops a number half typed before the pause.
    void resumeLevel() override;
    void changeDiff() override;

    // --- the keys -----------------------------------------------------------------
    void numberPressed(TouchableSprite* key);
    void numberFadeOut(TouchableSprite* key);
    void clearNumber();

  protected:
    void initSceneGraphic() override;

  private:
    void createCalculator();
    void createBlocks(int count);
    void startTurn();
    void locateBlock();
    void blockOutLine(CalcSprite* box);
    // x of a new box, clear of the boxes still falling near the top.
    float freePlace(float y0) const;
    void drawTask(CalcSprite* box, int k);

    int roundBoxCount = 7;
    eng::Sprite* redLine = nullptr;
    // Index = launch order within the round.
    eng::ObjectArray<CalcSprite> boxes;
    NumericKeypad keypad;
    int launchedCount = 0;
    int solvedCount = 0;
    bool roundActive = false;
};
