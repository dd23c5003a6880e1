/*
 * Keeps a count and its target on screen through two labels that create() makes, so create() must
 * run before reset() or show().
 */
#include "Levels/ScoreCounter.h"

#include "Levels/ScoreLabels.h"

#include "engine/Log.h"
#include "engine/TextLabel.h"

using namespace eng;

void ScoreCounter::create(Node* parent, Size winSize, int z) {
    const ScoreLabels labels = ScoreLabels::addTo(parent, winSize, "0", " / 0 min", z);
    m_target = labels.mark;
    m_count = labels.number;
}

void ScoreCounter::reset(int target) {
    m_goal = target;
    m_target->setText(format(" / %d min", target));
    m_count->setColor(kBelowTarget);
    m_count->setText("0");
}

void ScoreCounter::show(int count) {
    m_count->setText(format("%d", count));
    // Reaching the goal is enough: after reset(15), 14 is red and 15 green.
    m_count->setColor(count >= m_goal ? kAtTarget : kBelowTarget);
}
