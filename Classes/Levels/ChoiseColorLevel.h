#pragma once
// Level 8, "choose the colour text": a colour word stands in an ink that may
// be another colour, and below it two to four coloured boxes; the player
// taps the box the word names, as often as possible before the level
// frame's clock runs out. A wrong box only flashes red; the frame completes
// the round when the clock runs out if the count of right answers has
// reached the round's target.
//
//   eng::SceneManager::instance().replaceScene(ChoiseColorLevel::scene());
#include "Levels/LevelLayer.h"
#include "Levels/ScoreCounter.h"

namespace eng {
class BitmapLabel;
class ColorLayer;
} // namespace eng
class VVTouchableSprite;

class ChoiseColorLevel : public Level<ChoiseColorLevel> {
  public:
    static constexpr const char* kName = "ChoiseColorLevel";

    // Red, blue, green, purple (the colours a word can name, the first
    // round + 1 of them in play), four spare ones and the neutral grey.
    static constexpr eng::Color3 boxColors[8] = {{255, 0, 0},     {54, 150, 223},  {13, 184, 5},
                                                 {158, 124, 237}, {229, 115, 209}, {0, 162, 152},
                                                 {253, 149, 1},   {160, 160, 160}};
    static constexpr int kGrey = 7;
    static constexpr const char* colorWords[4] = {"RED", "BLUE", "GREEN", "PURPLE"};
    static constexpr int kMaxColors = 4;
    // Widget tags of the boxes: 21 .. 24.
    static constexpr int kFirstBoxTag = 21;

    static constexpr int roundTimes[3] = {15, 30, 60};
    // The first value of a row is also the round's target.
    static constexpr int ratings[3][5] = {{15, 16, 5, 2, 1}, {30, 32, 10, 2, 1}, {60, 62, 20, 2, 1}};
    static constexpr int totalRatings[5] = {110, 105, 100, 95, 90};

    // Where box i of n stands, as an offset of x from the screen centre.
    static float boxOffset(int i, int n, float boxWidth);
    // Sorts the keys in ascending order, moving the colours with them;
    // equal keys keep their order.
    static void shuffleColors(int* keys, int* colors, int n);

    // --- the level frame's call-backs ----------------------------------------
    // Play and restart: the count from 0, the go sign, then the first word.
    void newTurn() override;
    void changeDiff() override;
    // The round is over: no further turn, taps only sound an error.
    void timeIsUp() override;

  protected:
    void initSceneGraphic() override;

  private:
    void resetElementsState();
    void startMonitoring();
    void showTurn();
    void showBoxes();
    void hideTurn();
    void setColorTileEnable(bool enable);
    void touchTile(VVTouchableSprite* box);
    void showResult(bool correct);
    VVTouchableSprite* box(int i) const { return boxes[i]; }

    ScoreCounter counter;
    int target = ratings[0][0];
    int difficulty = 1;
    bool monitoring = false;
    float boxWidth = 102;
    int correctCount = 0;

    VVTouchableSprite* boxes[kMaxColors] = {};
    eng::BitmapLabel* word = nullptr;
    eng::ColorLayer* redLayer = nullptr;

    // The colour index of each box in this turn, the colour the word names,
    // its ink, and the word before (kNoColor: none yet).
    static constexpr int kNoColor = 8;
    int workBoxColor[kMaxColors] = {0, 1, 2, 3};
    int workColor = 0;
    int textColor = 0;
    int prevColor = kNoColor;
};
