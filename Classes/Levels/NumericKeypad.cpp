/*
 * Builds ten digit keys into a layer and keeps the decimal number typed so far, while the level's
 * own handlers decide what a touch means. A key's place in m_keys is its only link to its digit,
 * so lookup, labels and layout share that index. Colour feedback runs as actions on the keys: a
 * press, a hold and a clear each stop the key's earlier actions first, which also drops a
 * completion call still waiting in a hold.
 */
#include "Levels/NumericKeypad.h"

#include <algorithm>

#include "General/TouchableSprite.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"

using namespace eng;

NumericKeypad::NumericKeypad() = default;
NumericKeypad::~NumericKeypad() = default;

void NumericKeypad::create(Node* layer, Vec2 screenCenter, float edgeOffset, KeyHandler pressed,
                           KeyHandler released) {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;
    for (int i = 0; i < kKeyCount; ++i) {
        auto key =
            TouchableSprite::createWithFile(kKeyImage, 0, 0, 0, true, true, TouchPriority::kWidget, true);
        TouchableSprite* raw = key.get();
        key->setBeganAction([pressed](Ref* object) { pressed(dynamic_cast<TouchableSprite*>(object)); }, raw);
        key->setEndedAction([released](Ref* object) { released(dynamic_cast<TouchableSprite*>(object)); },
                            raw);

        const float side = i < kRows ? 1.0f : -1.0f;
        // Keys 0 to 4 sit at x = edgeOffset, keys 5 to 9 at 2 cx - edgeOffset; the rows step down
        // by 106 from cy + 265 to cy - 159.
        key->setPosition(
            Vec2(cx - side * (cx - edgeOffset), cy + 371 - 106.0f * static_cast<float>(i % kRows + 1)));
        key->setVisible(true);
        key->setColor(kIdleGrey);

        auto label = BitmapLabel::create(format("%d", digitForIndex(i)), kLabelFont);
        label->setPosition(Vec2(51, 51));
        key->addChild(label, 0, kLabelTag);

        layer->addChild(key);
        m_keys.add(key);
    }
}

int NumericKeypad::digitOf(const TouchableSprite* key) const {
    const int index = m_keys.indexOf(key);
    return index < 0 ? -1 : digitForIndex(index);
}

void NumericKeypad::typeDigit(int digit) {
    m_typedValue = m_typedValue * 10 + digit;
    // Counted apart from the value, so 0 then 5 reads as value 5 with two digits.
    m_typedDigits += 1;
}

void NumericKeypad::resetNumber() {
    m_typedValue = 0;
    m_typedDigits = 0;
}

uint8_t NumericKeypad::shade(int digits) {
    // The clamp comes before the cast: three digits give 280, which would wrap to 24 in a byte.
    return static_cast<uint8_t>(std::min(255, 205 + 25 * digits));
}

int NumericKeypad::leadingDigit(int value) {
    while (value / 10 != 0)
        value /= 10;
    return value;
}

void NumericKeypad::pressKey(TouchableSprite* key, Color3 colour) {
    Audio::device().playEffect("game_menu_tap.mp3", false);
    if (!key)
        return;
    key->stopAllActions();
    key->setColor(colour);
}

void NumericKeypad::holdKey(TouchableSprite* key, Color3 lit, double hold, std::function<void()> done) {
    if (!key)
        return;
    // Without the stop an older hold could grey the key under the new colour and run its own
    // completion.
    key->stopAllActions();
    key->setColor(lit);
    key->runAction(Sequence::create(
        {Delay::create(hold), TintTo::create(0.1, kIdleGrey), CallBack::create([done = std::move(done)] {
             if (done)
                 done();
         })}));
}

void NumericKeypad::clearNumber() {
    resetNumber();
    for (const auto& key : m_keys) {
        key->stopAllActions();
        key->setColor(kIdleGrey);
    }
}

void NumericKeypad::lock() {
    for (const auto& key : m_keys)
        key->setStatus(false);
}

void NumericKeypad::unlock() {
    for (const auto& key : m_keys)
        key->setStatus(true);
}

void NumericKeypad::hide() {
    for (Node* n : nodes()) {
        n->stopAllActions();
        n->setOpacity(0);
    }
}

void NumericKeypad::show(double delay, double fade) {
    unlock();
    for (Node* n : nodes())
        n->runAction(Sequence::create({Delay::create(delay), FadeIn::create(fade)}));
}

// Labels are listed beside their keys, so fades and opacity changes are applied to both
// separately.
std::vector<Node*> NumericKeypad::nodes() const {
    std::vector<Node*> out;
    for (const auto& key : m_keys) {
        out.push_back(key.get());
        if (Node* label = key->getChildByTag(kLabelTag))
            out.push_back(label);
    }
    return out;
}
