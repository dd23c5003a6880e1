/*
 * Builds two text labels that meet at one x, 250 left of the window's right edge, and hands back
 * raw pointers to them.
 */
#include "Levels/ScoreLabels.h"

#include "engine/TextLabel.h"

using namespace eng;

ScoreLabels ScoreLabels::addTo(Node* parent, Size winSize, const std::string& number, const std::string& mark,
                               int z) {
    ScoreLabels labels;
    auto markLabel = TextLabel::create(mark, kFont, 40, TextAlign::Left);
    markLabel->setColor(kMarkGrey);
    markLabel->setAnchorPoint(Vec2(0, 0.5f));
    markLabel->setPosition(Vec2(winSize.width - 250, winSize.height - 55));
    parent->addChild(markLabel, z);
    labels.mark = markLabel.get();

    auto numberLabel = TextLabel::create(number, kFont, 60, TextAlign::Left);
    numberLabel->setColor(Color3{255, 0, 0});
    // Anchored at its right end, the number grows to the left, so more digits do not push into the
    // mark.
    numberLabel->setAnchorPoint(Vec2(1, 0.5f));
    numberLabel->setPosition(Vec2(winSize.width - 250, winSize.height - 50));
    parent->addChild(numberLabel, z);
    labels.number = numberLabel.get();
    return labels;
}
