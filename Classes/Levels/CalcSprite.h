#pragma once
// One falling box of the equations level: a red box showing a small task
// ("3+4", "9/3") whose answer the player types. It remembers whether it was
// answered or reached the line, and plays its own clearing animation.
//
//   auto box = CalcSprite::create("whitebox_114x114_s.png");
//   box->setEquation(7, 3, CalcSprite::kDivision); // shows "9/3", result 3
#include <string>

#include "engine/Sprite.h"

namespace eng {
class BitmapLabel;
}

class CalcSprite : public eng::Sprite {
  public:
    enum Operation { kAddition = 0, kSubtraction = 1, kMultiplication = 2, kDivision = 3 };
    static constexpr const char* kEquationFont = "Font_30pt.fnt";

    static eng::RefPtr<CalcSprite> create(const std::string& imageFile);

    // Clears both flags and shows the task. A division's first operand is
    // taken as it is (the level raises it to a multiple first).
    void setEquation(int first, int second, int operation);
    // Fades the task text, after `delay` when it is above 0.
    void fadeEquationTo(double duration, uint8_t opacity, double delay);

    bool isDone() const { return doneFlag; }
    // Answers the box (white flash, green, fade out) unless it was answered
    // or failed before; true when it is (now) answered.
    bool isComplete();
    // Marks the box as having reached the line and hides it at once; false
    // for a box that was answered.
    bool isFailed();
    int getResult() const { return equationResult; }
    // The first decimal digit of the answer.
    int getResultFirstNumber() const;

    eng::BitmapLabel* equationLabel() const { return m_equationLabel; }

  protected:
    CalcSprite() = default;

  private:
    int equationResult = 0;
    bool doneFlag = false;
    bool failedFlag = false;
    eng::BitmapLabel* m_equationLabel = nullptr;
};
