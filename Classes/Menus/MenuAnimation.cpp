/*
 * Runs opacity fades with random levels and lengths on scene nodes. The flicker functions draw
 * their random numbers first, then build a sequence from them; flickerIn and flickerOut start it
 * and hand the drawn times back in Steps, so callers can time other parts to it. fadeWindow
 * instead clears what the window and its direct children are running and starts one fixed fade on
 * each, going through stop and run so that multi-line labels are covered too.
 */
#include "Menus/MenuAnimation.h"

#include <cmath>

#include "General/LabelTTF.h"
#include "engine/Actions.h"
#include "engine/Random.h"

using eng::Delay;
using eng::FadeTo;
using eng::RefPtr;
using eng::Sequence;

namespace {
// Rounds down: 0.45 gives 114 (from 114.75) and 0.1 gives 25 (from 25.5). The fraction has to stay
// within 0 to 1 to fit the byte.
uint8_t level(double fraction) {
    return static_cast<uint8_t>(std::floor(fraction * 255));
}
} // namespace

double MenuAnimation::random01() {
    return static_cast<double>(eng::lrand48()) * std::ldexp(1.0, -31);
}

// The fades last 0.05 to 0.1 s, 0.07 to 0.14 s and 0.05 to 0.1 s. They are only built here, so the
// caller has to put them in a sequence and run it.
std::vector<RefPtr<eng::Action>> MenuAnimation::flickerInFades(uint8_t to, Steps* steps) {
    const uint8_t bright = level(0.45 + 0.4 * random01());
    const double d1 = (1 + random01()) * 0.05;
    const uint8_t dim = level(0.1 + 0.2 * random01());
    const double d2 = (1 + random01()) * 0.07;
    const double d3 = (1 + random01()) * 0.05;
    if (steps) {
        steps->fades[0] = d1;
        steps->fades[1] = d2;
        steps->fades[2] = d3;
    }
    return {FadeTo::create(d1, bright), FadeTo::create(d2, dim), FadeTo::create(d3, to)};
}

MenuAnimation::Steps MenuAnimation::flickerIn(eng::Node* node, double delay) {
    Steps s;
    s.wait = random01() * 0.5;
    // The caller's delay goes into the action but not into s.wait, so settle() on the result
    // leaves it out.
    std::vector<RefPtr<eng::Action>> seq{Delay::create(delay + s.wait)};
    for (auto& a : flickerInFades(255, &s))
        seq.push_back(a);
    node->setOpacity(0);
    node->runAction(Sequence::create(std::move(seq)));
    return s;
}

MenuAnimation::Steps MenuAnimation::flickerOut(eng::Node* node) {
    Steps s;
    s.wait = 0.4 + random01() * 0.5;
    s.fades[0] = (1 + random01()) * 0.07;
    const uint8_t dim = level(0.1 + 0.2 * random01());
    s.fades[1] = (1 + random01()) * 0.05;
    const uint8_t bright = level(0.45 + 0.4 * random01());
    s.fades[2] = (1 + random01()) * 0.05;
    // The 0.07 s rise runs beside a wait of at least 0.4 s, so it is over before the dimming
    // starts.
    node->runAction(eng::Spawn::create(
        {FadeTo::create(0.07, 255),
         Sequence::create({Delay::create(s.wait), FadeTo::create(s.fades[0], dim),
                           FadeTo::create(s.fades[1], bright), FadeTo::create(s.fades[2], 0)})}));
    return s;
}

void MenuAnimation::holdAndFadeOut(eng::Node* node, double hold, double fadeOut) {
    node->runAction(
        Sequence::create({FadeTo::create(0.07, 255), Delay::create(hold), FadeTo::create(fadeOut, 0)}));
}

void MenuAnimation::flickerOutCopy(eng::Node* copy, eng::Node* button) {
    const double wait = random01() * 0.5;
    const double d1 = (1 + random01()) * 0.07;
    const uint8_t dim = level(0.1 + 0.2 * random01());
    const double d2 = (1 + random01()) * 0.05;
    const uint8_t bright = level(0.45 + 0.4 * random01());
    const double d3 = (1 + random01()) * 0.05;
    copy->setOpacity(255);
    copy->runAction(Sequence::create({Delay::create(0.2), Delay::create(wait), FadeTo::create(d1, dim),
                                      FadeTo::create(d2, bright), FadeTo::create(d3, 0)}));
    if (button)
        button->runAction(Sequence::create({Delay::create(wait + d1 + d2), FadeTo::create(d3, 0)}));
}

void MenuAnimation::fadeWindow(eng::Node* window, double delay, uint8_t opacity) {
    // A factory rather than one action, so each node and each label line gets its own sequence.
    auto fade = [delay, opacity] {
        return Sequence::create({Delay::create(delay), FadeTo::create(0.5, opacity)});
    };
    for (auto& child : window->children()) {
        stop(child.get());
        run(child.get(), fade);
    }
    window->stopAllActions();
    window->runAction(fade());
}

void MenuAnimation::run(eng::Node* node, const std::function<RefPtr<eng::Action>()>& make) {
    if (auto* lines = dynamic_cast<LabelTTF*>(node))
        lines->runChildAction(make);
    else
        node->runAction(make());
}

void MenuAnimation::stop(eng::Node* node) {
    node->stopAllActions();
    if (dynamic_cast<LabelTTF*>(node))
        for (auto& line : node->children())
            line->stopAllActions();
}
