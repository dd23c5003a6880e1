#include "Levels/ScoreCounter.h"

#include "engine/Log.h"
#include "engine/TextLabel.h"

using namespace eng;

void ScoreCounter::create(Node* parent, Size winSize, int z) {
    auto target = TextLabel::create(" / 0 min", "imagine_font.ttf", 40, TextAlign::Left);
    target->setColor(kTargetGrey);
    target->setAnchorPoint(Vec2(0, 0.5f));
    target->setPosition(winSize.width - 250, winSize.height - 55);
    parent->addChild(target, z);
    m_target = target.get();

    auto count = TextLabel::create("0", "imagine_font.ttf", 60);
    count->setColor(kBelowTarget);
    count->setAnchorPoint(Vec2(1, 0.5f));
    count->setPosition(winSize.width - 250, winSize.height - 50);
    parent->addChild(count, z);
    m_count = count.get();
}

void ScoreCounter::reset(int target) {
    m_goal = target;
    m_target->setText(format(" / %d min", target));
    m_count->setColor(kBelowTarget);
    m_count->setText("0");
}

void ScoreCounter::show(int count) {
    m_count->setText(format("%d", count));
    m_count->setColor(count >= m_goal ? kAtTarget : kBelowTarget);
}
