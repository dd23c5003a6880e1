#pragma once
// Level 19, "match shape": coloured figures slide through a window one after
// another, and for each new one the player answers YES or NO to a question
// about it and the figure before it (the same shape? the same colour? the
// same colour or shape?). A right answer adds a point, a wrong one takes one
// away; the level frame completes the round when its clock runs out if the
// score has reached the round's target.
//
//   eng::SceneManager::instance().replaceScene(MatchShapeLevel::scene());
#include <cstdint>

#include "Levels/LevelLayer.h"
#include "Levels/ScoreCounter.h"
#include "engine/Sprite.h"

namespace eng {
class BitmapLabel;
} // namespace eng
class TouchableSprite;

class MatchShapeLevel : public Level<MatchShapeLevel> {
  public:
    static constexpr const char* kName = "MatchShapeLevel";

    static constexpr const char* shapeFileNames[4] = {"level_17_circle.png", "level_17_cube.png",
                                                      "level_17_rhomb.png", "level_17_triangle.png"};
    static constexpr eng::Color3 colorRGB[4] = {{255, 0, 0}, {13, 184, 5}, {54, 150, 223}, {158, 124, 237}};
    // The question of rounds 1, 2 and 3.
    enum QuestionType : uint8_t { kShape = 0, kColor = 1, kColorOrShape = 2 };
    static constexpr uint8_t typeIncrease[3] = {kColor, kShape, kColorOrShape};
    static constexpr const char* questions[3] = {"Is shape matches?", "Is color matches?",
                                                 "Is color or shape\n\nmatches?"};
    static constexpr int roundTimes[3] = {20, 30, 40};
    // The first value of a row is also the round's target.
    static constexpr int timeRating[3][5] = {{20, 22, 5, 2, 1}, {30, 32, 10, 2, 1}, {40, 42, 15, 2, 1}};
    static constexpr int totalRatings[5] = {95, 91, 88, 84, 80};
    static constexpr const char* kMusic = "music_levels1.mp3";

    static constexpr eng::Color3 kNoRed{255, 0, 0};
    static constexpr eng::Color3 kYesGreen{0, 200, 0};
    static constexpr eng::Color3 kQuestionGrey{140, 140, 140};

    // --- the level frame's call-backs ----------------------------------------
    // Play and restart: a new first figure, the second a second later, then
    // the buttons and the clock.
    void newTurn() override;
    void changeDiff() override;
    // The round is over: no further figure, the buttons locked, the music off.
    void timeIsUp() override;
    void pauseLevel() override;
    void resumeLevel() override;
    void onExit() override;

  protected:
    void initSceneGraphic() override;

  private:
    TouchableSprite* makeButton(const char* text, eng::Color3 colour, eng::Vec2 at);
    void startTurn();
    void locateBlock();
    // The began action of both buttons; null slides the first figure out unjudged.
    void buttonPressed(TouchableSprite* button);
    void judge(TouchableSprite* button);
    void setButtonsEnabled(bool enabled);
    // A figure in the holder, tinted; its place is the caller's.
    eng::RefPtr<eng::Sprite> addFigure(int shape, int colour);
    void stopMusic();
    eng::Vec2 windowCentre() const;

    unsigned musicId = 0;
    bool musicPlaying = false;
    ScoreCounter counter;
    int figureCount = 0;
    int score = 0;
    int target = timeRating[0][0];
    uint8_t questionType = typeIncrease[0];
    TouchableSprite* noButton = nullptr;
    TouchableSprite* yesButton = nullptr;
    eng::Node* figureHolder = nullptr;
    // Colour and shape of the figure in the window (current and the copy
    // kept for the judgement) and of the one before it.
    int currentColor = 0, previousColor = 0, storedColor = 0;
    int currentShape = 0, previousShape = 0, storedShape = 0;
    // Held: a figure that has slid out takes itself off the stage.
    eng::RefPtr<eng::Sprite> currentFigure;
    eng::BitmapLabel* resultLabel = nullptr;
    eng::BitmapLabel* questionLabel = nullptr;
};
