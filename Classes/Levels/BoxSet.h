#pragma once
// The boxes of a show-then-answer level: touchable boxes made once, of which
// the first n take part in a round. The set locks and unlocks them and puts
// them back to their waiting state; they pause with the level's layer.
//
//   boxes.create(this, 10, "whitebox_102x102_s.png", [this](TouchableSprite* b) { blockPressed(b); });
//   boxes.reset(n, kWaitingGrey);   // before the demonstration
//   boxes.unlockFirst(n);           // the answer phase opens
//   boxes.lockAll();                // the round is over
#include <functional>

#include "General/TouchableSprite.h"
#include "engine/ObjectArray.h"
#include "engine/Types.h"

class BoxSet {
  public:
    using Pressed = std::function<void(TouchableSprite* box)>;

    // `count` boxes of `image`, swallowing, reacting as a finger goes down
    // inside the image, invisible and locked, added to `parent` in order.
    void create(eng::Node* parent, int count, const char* image, Pressed pressed, int z = 0);

    int size() const { return static_cast<int>(m_boxes.count()); }
    TouchableSprite* at(int i) const { return i < 0 ? nullptr : m_boxes.at(static_cast<size_t>(i)); }
    // -1 for a box not of this set.
    int indexOf(const TouchableSprite* box) const;

    // Where a tapped box stands against the one expected next (index
    // `next`), for levels whose boxes are tapped in order. Logs "Block %d
    // pressed.". A box of another set, or a locked one (a touch taken just
    // before the boxes were locked arrives a frame later), is not in play.
    enum class Order { NotInPlay, Earlier, Next, Later };
    Order judgeInOrder(const TouchableSprite* box, int next) const;

    void lockAll();
    void unlockFirst(int n);
    // The first n: actions stopped and pause lifted, tinted at once, locked,
    // visible at opacity 0 (ready to fade in).
    void reset(int n, eng::Color3 colour);
    // From n on: actions stopped, tinted at once, locked, invisible at full
    // opacity (out of this round).
    void retireFrom(int n, eng::Color3 colour);

    auto begin() const { return m_boxes.begin(); }
    auto end() const { return m_boxes.end(); }

  private:
    eng::ObjectArray<TouchableSprite> m_boxes;
};
