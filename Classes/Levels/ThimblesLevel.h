#pragma once
// Level 2, "watch thimbles": red boxes stand on a grid of cells, one of them
// flashes green, then a program of moves shuffles them (straight moves, walks
// round a ring, exchanges with the centre) and the player taps the box that
// flashed. The answer is judged by the box itself, not by where it stands.
//
//   eng::SceneManager::instance().replaceScene(ThimblesLevel::scene());
#include <string>
#include <vector>

#include "Levels/AnswerColours.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class VVTouchableSprite;

class ThimblesLevel : public Level<ThimblesLevel> {
  public:
    static constexpr const char* kName = "ThimblesLevel";

    // A grid cell: column 2..6, row 1..5; (4, 3) is the centre.
    struct Cell {
        int x, y;
        bool operator==(const Cell&) const = default;
    };

    // What one program step does with the boxes.
    enum tSquareAction {
        moveIn = 0,
        moveOut = 1,
        moveAllClockwise = 2,
        moveAllAnticlockwise = 3,
        move12Clockwise = 4,
        move12Anticlockwise = 5,
        move23Clockwise = 6,
        move23Anticlockwise = 7,
        moveNone = 9,
    };

    static constexpr int kMaxBoxes = 9;
    static constexpr int kProgramSlots = 100;
    static constexpr float kCellSize = 106;
    static constexpr int squaresCountOnLevel[3] = {3, 5, 9};
    static constexpr float durationTimeOnLevel[3] = {0.25f, 0.2f, 0.17f};
    static constexpr int programLengthOnLevel[3] = {18, 25, 51};
    // Starting cell of box n (1-based) is entry n − 1.
    static constexpr Cell squaresPointOnLevel1[3] = {{3, 2}, {4, 3}, {5, 2}};
    static constexpr Cell squaresPointOnLevel2[5] = {{3, 2}, {5, 2}, {5, 4}, {3, 4}, {4, 3}};
    static constexpr Cell squaresPointOnLevel3[9] = {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3},
                                                     {5, 3}, {3, 4}, {4, 4}, {5, 4}};
    static constexpr Cell kCentre{4, 3};

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kWrongGrey{150, 150, 150};

    // One straight leg of a move and its share of the step's time.
    struct Leg {
        Cell to;
        float share = 1;
    };
    using Path = std::vector<Leg>;

    // The ring place (1..) of a cell in a difficulty, the centre's number
    // (the box count) for the centre of difficulties 2 and 3, −1 elsewhere.
    static int pointNumberForCell(Cell cell, int difficulty);
    // Where the centre box goes when ring place `event` moves in: the place
    // the step's rotation leaves empty (the centre for any other action).
    static Cell cellNumberForSwap(int event, int action, int boxCount, int difficulty);
    // The move of a box on `cell` for an action; empty when it does not move.
    static Path pathFor(int action, Cell cell, int difficulty);

    // --- the level frame's call-backs ------------------------------------------
    // Boxes on their starting cells, the target flashes, the shuffle runs.
    void newTurn() override;
    // A new program and a new target.
    void restartTurn() override;
    void changeDiff() override;
    void pauseLevel() override;
    void resumeLevel() override;
    void onEnter() override;

  protected:
    void initSceneGraphic() override;

  private:
    int programLength() const { return programLengthOnLevel[difficulty - 1]; }
    void resetElementsState();
    void drawProgram();
    void showSquareBeforeTurn();
    void setWorkSquareVisible(bool visible, int n);
    void showWorkHideGlow();
    void hideWorkShowGlow(int n);
    void startSquaresMove();
    void stopSquaresMove();
    void stateUpdate();
    void runNextAction();
    void clearActionForSquare(int i);
    bool allowNextAction() const;
    void startMonitoring();
    // Began action of every box: whether the press began with the answer open.
    void squarePressBegan(VVTouchableSprite* box);
    // Ended action of every box.
    void checkSquareTouched(VVTouchableSprite* box);
    void stopMonitoringPassed();
    void stopMonitoringFailed();
    void runPath(int i, const Path& path, float duration);
    void showHint(const std::string& text, float wait);

    eng::Vec2 getPositionForCell(Cell cell) const;
    Cell getCellForPoint(eng::Vec2 point) const;
    VVTouchableSprite* box(int n) const { return boxes[static_cast<size_t>(n - 1)]; }

    eng::TextLabel* hintLabel = nullptr;
    eng::Sprite* glow = nullptr;
    // The boxes' red and the blink's green (or the colour-safe pair).
    AnswerColours colours = AnswerColours::standard();
    std::vector<VVTouchableSprite*> boxes;
    std::vector<int> squareActions = std::vector<int>(kProgramSlots, moveNone);
    std::vector<int> squareEvents = std::vector<int>(kProgramSlots, 0);
    bool squareIsMoved[kMaxBoxes] = {};
    bool pressedInAnswer[kMaxBoxes] = {};
    int difficulty = 1;
    int boxCount = squaresCountOnLevel[0];
    int targetBox = 1;
    int stepIndex = -1;
    bool answerOpen = false;
    bool newProgram = true;
    bool moving = false;
    bool shuffleMusic = false;
};
