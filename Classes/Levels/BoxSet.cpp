/*
 * Keeps a fixed pool of touchable boxes and switches runs of it between locked, waiting and out of
 * play. A level creates the pool once, then resets the boxes a round uses and retires the rest,
 * unlocks them when answers may come in and locks them again at the end. A box is known by its
 * index, which is what lets a tap be judged against the expected position.
 */
#include "Levels/BoxSet.h"

#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Log.h"

using namespace eng;

void BoxSet::create(Node* parent, int count, const char* image, Pressed pressed, int z) {
    for (int i = 0; i < count; ++i) {
        auto box = TouchableSprite::createWithFile(image, 0, 0, 0, false, true, TouchPriority::kWidget, true);
        TouchableSprite* raw = box.get();
        // The raw pointer is deliberate: a counted one captured here would make the box hold
        // itself and never be freed.
        box->setBeganAction([pressed, raw](Ref*) { pressed(raw); }, box.get());
        // Hidden boxes still take touches: the ones no round has placed yet
        // must not answer a tap where they wait.
        box->setStatus(false);
        box->setVisible(false);
        parent->addChild(box, z);
        m_boxes.add(box);
    }
}

int BoxSet::indexOf(const TouchableSprite* box) const {
    return m_boxes.indexOf(box);
}

BoxSet::Order BoxSet::judgeInOrder(const TouchableSprite* box, int next) const {
    const int k = indexOf(box);
    log("Block %d pressed.", k);
    if (k < 0 || !box->isEnabled())
        return Order::NotInPlay;
    // With next = 2, box 1 is Earlier, box 2 is Next and box 5 is Later.
    return k < next ? Order::Earlier : k == next ? Order::Next : Order::Later;
}

void BoxSet::lockAll() {
    for (const auto& box : m_boxes)
        box->setStatus(false);
}

void BoxSet::unlockFirst(int n) {
    for (int i = 0; i < n && i < size(); ++i)
        at(i)->setStatus(true);
}

void BoxSet::reset(int n, Color3 colour) {
    for (int i = 0; i < n && i < size(); ++i) {
        TouchableSprite* box = at(i);
        box->stopAllActions();
        // A box still paused would not run the tint started below.
        box->resume();
        box->runAction(TintTo::create(0, colour));
        box->setStatus(false);
        box->setVisible(true);
        box->setOpacity(0);
    }
}

void BoxSet::retireFrom(int n, Color3 colour) {
    for (int i = n; i < size(); ++i) {
        TouchableSprite* box = at(i);
        box->stopAllActions();
        box->runAction(TintTo::create(0, colour));
        box->setStatus(false);
        box->setVisible(false);
        box->setOpacity(255);
    }
}
