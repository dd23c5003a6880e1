#pragma once
// The score of the levels played against a target: the count in large
// figures at the top right, red until it reaches the target and green from
// then on, followed by " / <target> min" in grey (the score labels of the
// other score levels, kept up to date).
//
//   counter.create(this, winSize, 1);
//   counter.reset(15);     // a new round: 0 of 15
//   counter.show(16);      // green
#include "engine/Types.h"

namespace eng {
class Node;
class TextLabel;
} // namespace eng

class ScoreCounter {
  public:
    static constexpr eng::Color3 kBelowTarget{255, 0, 0};
    static constexpr eng::Color3 kAtTarget{0, 200, 0};

    void create(eng::Node* parent, eng::Size winSize, int z);
    // 0 in red, and the round's target.
    void reset(int target);
    void show(int count);

    eng::TextLabel* countLabel() const { return m_count; }
    eng::TextLabel* targetLabel() const { return m_target; }

  private:
    eng::TextLabel* m_target = nullptr;
    eng::TextLabel* m_count = nullptr;
    int m_goal = 0;
};
