#pragma once
// The ten-key pad of the counting games: keys 1..5 down the left screen edge,
// 6..9 and 0 down the right one, each a grey box with its digit. The pad
// builds the number being typed; the level decides what a typed number means
// and when it is cleared.
//
//   keypad.create(this, screenCenter, 55, [this](TouchableSprite* k) { numberPressed(k); },
//                 [this](TouchableSprite* k) { numberFadeOut(k); });
//   ...
//   keypad.pressKey(key, Color3(NumericKeypad::shade(keypad.typedDigits() + 1), 0, 0));
//   keypad.typeDigit(keypad.digitOf(key));
//   keypad.holdKey(key, lit, 0.2, [this] { clearNumber(); });
//
// The pad is a plain member of its level: the keys are the level's children
// and their call-backs reach the level through the pad. Levels that ask for
// a number only now and then keep it hidden and bring it in when they ask:
//
//   keypad.hide();                 // clear keys take no touch
//   keypad.show(0.5);              // unlocked, fading in after half a second
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ObjectArray.h"
#include "engine/Types.h"

namespace eng {
class Node;
}
class TouchableSprite;

class NumericKeypad {
  public:
    using KeyHandler = std::function<void(TouchableSprite* key)>;

    static constexpr int kKeyCount = 10;
    static constexpr int kRows = 5;
    // Node tag of the digit label inside each key.
    static constexpr int kLabelTag = 53;
    static constexpr const char* kKeyImage = "whitebox_102x102_s.png";
    static constexpr const char* kLabelFont = "Font_63pt_white.fnt";
    static constexpr eng::Color3 kIdleGrey{160, 160, 160};

    // Out of line, so that a level holding a pad needs no key header.
    NumericKeypad();
    ~NumericKeypad();
    NumericKeypad(const NumericKeypad&) = delete;
    NumericKeypad& operator=(const NumericKeypad&) = delete;

    // Builds the keys into `layer` at z-order 0, key centres `edgeOffset`
    // from the left and right screen edges; `pressed` is every key's began
    // call-back, `released` its ended one.
    void create(eng::Node* layer, eng::Vec2 screenCenter, float edgeOffset, KeyHandler pressed,
                KeyHandler released);

    // Index 0..8 types 1..9, index 9 types 0.
    const eng::ObjectArray<TouchableSprite>& keys() const { return m_keys; }
    TouchableSprite* key(int index) const { return m_keys.at(static_cast<size_t>(index)); }
    static int digitForIndex(int index) { return index < 9 ? index + 1 : 0; }
    // -1 for a node that is not a key of this pad.
    int digitOf(const TouchableSprite* key) const;

    // --- the number being typed --------------------------------------------
    int typedValue() const { return m_typedValue; }
    int typedDigits() const { return m_typedDigits; }
    void typeDigit(int digit);
    // Forgets the number, leaving the keys as they are.
    void resetNumber();
    // The lit part of a key's colour after `digits` digits: 230 for the
    // first, 255 from the second on.
    static uint8_t shade(int digits);
    // The first decimal digit (0 for 0).
    static int leadingDigit(int value);

    // --- the keys -------------------------------------------------------------
    // A touch came down: the tap sound, the key drops what it was doing and
    // shows `colour`.
    void pressKey(TouchableSprite* key, eng::Color3 colour);
    // The key shows `lit`, keeps it for `hold` seconds, greys over 0.1 s and
    // then runs `done` (which usually clears the number for every key).
    void holdKey(TouchableSprite* key, eng::Color3 lit, double hold, std::function<void()> done);
    // The number starts over; every key stops what it runs and turns grey.
    void clearNumber();
    void lock();
    void unlock();
    // Every key and its digit stop fading and go to opacity 0 at once;
    // under the opacity gate a clear key takes no touch.
    void hide();
    // Unlocks every key; each key and its digit wait `delay` seconds and
    // fade in over `fade` (a key answers once it is fully in).
    void show(double delay, double fade = 0.5);
    // The keys and their digits: the nodes that run actions.
    std::vector<eng::Node*> nodes() const;

  private:
    eng::ObjectArray<TouchableSprite> m_keys;
    int m_typedValue = 0;
    int m_typedDigits = 0;
};
