/*
 * Holds one task box: its text, its result and the done and failed flags, of which at most one is
 * set. setEquation clears both and starts a new use of the box. After that isComplete and isFailed
 * compete: the first to be called sets its flag and changes the look, and the other then just
 * reports the outcome.
 */
#include "Levels/CalcSprite.h"

#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"

using namespace eng;

RefPtr<CalcSprite> CalcSprite::create(const std::string& imageFile) {
    RefPtr<CalcSprite> box(new CalcSprite());
    // On a failed load the caller gets null, and the half-made box is released with its pointer.
    if (!box->initWithFile(imageFile))
        return nullptr;
    return box;
}

void CalcSprite::setEquation(int first, int second, int operation) {
    doneFlag = false;
    failedFlag = false;
    // The label is made on the first call and reused later. The box owns it as a child, so a plain
    // pointer is enough.
    if (!m_equationLabel) {
        auto label = BitmapLabel::create("", kEquationFont);
        const Rect box = boundingBox();
        label->setPosition(Vec2(box.size.width * 0.5f, box.size.height * 0.5f));
        label->setScale(1.0f);
        addChild(label);
        m_equationLabel = label.get();
    }
    switch (operation) {
    case kSubtraction:
        m_equationLabel->setText(format("%d-%d", first, second));
        equationResult = first - second;
        break;
    case kMultiplication:
        m_equationLabel->setText(format("%d*%d", first, second));
        equationResult = first * second;
        break;
    case kDivision:
        m_equationLabel->setText(format("%d/%d", first, second));
        // A zero divisor gives the result 0 instead of a crash.
        equationResult = second != 0 ? first / second : 0;
        break;
    default:
        m_equationLabel->setText(format("%d+%d", first, second));
        equationResult = first + second;
        break;
    }
    // A recycled box may still be fading its old task.
    m_equationLabel->stopAllActions();
    m_equationLabel->setOpacity(255);
}

void CalcSprite::fadeEquationTo(double duration, uint8_t opacity, double delay) {
    if (!m_equationLabel)
        return;
    if (delay > 0)
        m_equationLabel->runAction(
            Sequence::create({Delay::create(delay), FadeTo::create(duration, opacity)}));
    else
        m_equationLabel->runAction(FadeTo::create(duration, opacity));
}

bool CalcSprite::isComplete() {
    if (failedFlag || doneFlag)
        return doneFlag;
    doneFlag = true;
    // Flash 0.1 s, green for 0.2 s, fade 0.3 s. The text waits 0.3 s and fades for 0.3 s, so both
    // vanish at 0.6 s. The fall is not stopped, which is why an answered box still arrives at the
    // line.
    runAction(
        Sequence::create({TintTo::create(0.1, Color3(255, 255, 255)), TintTo::create(0, Color3(0, 200, 0)),
                          Delay::create(0.2), FadeTo::create(0.3, 0)}));
    fadeEquationTo(0.3, 0, 0.3);
    return true;
}

bool CalcSprite::isFailed() {
    if (doneFlag)
        return failedFlag;
    // Hides the box on the first call; later calls just return true.
    if (!failedFlag) {
        failedFlag = true;
        if (m_equationLabel)
            m_equationLabel->setOpacity(0);
        setOpacity(0);
    }
    return true;
}

int CalcSprite::getResultFirstNumber() const {
    int value = equationResult;
    // Drops the last digit until one is left: 42 gives 4, and 0 stays 0.
    while (value / 10 != 0)
        value /= 10;
    return value;
}
