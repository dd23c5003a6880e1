// TouchableSprite through real touch dispatch and 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "engine/Actions.h"
#include "engine/TouchDispatcher.h"
#include "support/GameDriver.h"

#include "WidgetStage.h"

namespace {

constexpr eng::Vec2 kCentre{568, 320};
constexpr float kHalf = 51; // whitebox_102x102_s.png

struct Event {
    std::string what;
    // Compared by address, so two events are equal only when the very same object was handed to
    // the call-back.
    eng::Ref* object;
    bool operator==(const Event&) const = default;
};

class TouchableSpriteTest : public widgettest::WidgetStage {
  public:
    // The base constructor has already put the layer on a running scene, so the box is on stage
    // before the test body begins.
    TouchableSpriteTest() { box = addBox(layer.get(), true); }
    // The gate cases rearrange the stage from outside.
    using WidgetStage::layer;

    // The game's usual arguments: no margins, opacity gate, swallowing, priority 10.
    eng::RefPtr<TouchableSprite> addBox(eng::Node* parent, bool hitTest) {
        // The last two zeros are the extra width and height that the hit rectangle test varies.
        // With hitTest false the box also takes presses outside its image.
        auto b = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 0, 0, true, true, 10, hitTest);
        b->setPosition(kCentre);
        b->setBeganAction(record("began"), b.get());
        b->setMovedAction(record("moved"), b.get());
        b->setEndedAction(record("ended"), b.get());
        parent->addChild(b);
        return b;
    }

    TouchableSprite::Selector record(std::string what) {
        // The closure keeps the fixture's address and its own copy of the name. All widgets write
        // to the one list, so the list also shows the order in which different widgets were
        // called.
        return [this, what](eng::Ref* o) { events.push_back({what, o}); };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events)
            out.push_back(e.what);
        return out;
    }
    // The name of the image on display, or an empty string when the sprite has no frame.
    std::string shown() const { return box->frame() ? box->frame()->name : ""; }

    // This reference keeps the box alive after removeFromParent, so a test can take it off stage
    // and still use it.
    eng::RefPtr<TouchableSprite> box;
    std::vector<Event> events;
};

using Names = std::vector<std::string>;

TEST_F(TouchableSpriteTest, TapCallsBackOnLaterFramesWithTheObject) {
    // A tap is one frame for the press and one for the release. Both call-backs have run by the
    // time it returns.
    game.tap(kCentre);
    EXPECT_EQ(events, (std::vector<Event>{{"began", box.get()}, {"ended", box.get()}}));
}

struct Handler {
    TouchableSprite* pressed = nullptr;
    void blockPressed(TouchableSprite* block) { pressed = block; }
};

TEST_F(TouchableSpriteTest, MemberFunctionTargetsGetTheObjectAsTheirType) {
    Handler level;
    // Replaces the recording call-back set in addBox. The last argument is the object that
    // blockPressed receives.
    box->setBeganAction(&level, &Handler::blockPressed, box.get());
    game.tap(kCentre);
    EXPECT_EQ(level.pressed, box.get());
}

struct GateCase {
    const char* name;
    bool hitTest;
    // A plain function pointer is enough because the lambdas below capture nothing. It runs once
    // the box is on stage and before the tap.
    void (*arrange)(TouchableSpriteTest& t, eng::Node* holder, TouchableSprite* box);
    eng::Vec2 at;
    bool accepted;
};
// Without this, GoogleTest would print the raw bytes of the struct when a case fails.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchableSpriteGate : public TouchableSpriteTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TouchableSpriteGate, DecidesWhetherAPressCounts) {
    const GateCase& c = GetParam();
    // The fixture's own box has to go first, or it would record the tap in the cases where the box
    // under test refuses it.
    box->removeFromParent();
    // The widget sits one level below the layer so a hidden grand-parent can be tried.
    auto holder = eng::Node::create();
    layer->addChild(holder);
    box = addBox(holder.get(), c.hitTest);
    c.arrange(*this, holder.get(), box.get());
    game.tap(c.at);
    // A refused press leaves no trace at all: the release that follows must not produce a lone
    // "ended".
    EXPECT_EQ(names(), c.accepted ? (Names{"began", "ended"}) : Names{});
}

// Visibility is asked of the ancestors and not of the box, so HiddenItself is accepted while
// HiddenParent and HiddenGrandParent are refused. The opacity gate wants the full 255: 254 is
// already too little.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchableSpriteGate,
    ::testing::Values(
        GateCase{"HiddenParent", true, [](auto&, eng::Node* h, auto*) { h->setVisible(false); }, kCentre,
                 false},
        GateCase{"HiddenGrandParent", true, [](auto& t, eng::Node*, auto*) { t.layer->setVisible(false); },
                 kCentre, false},
        GateCase{"HiddenItself", true, [](auto&, eng::Node*, auto* b) { b->setVisible(false); }, kCentre,
                 true},
        GateCase{"Disabled", true, [](auto&, eng::Node*, auto* b) { b->setStatus(false); }, kCentre, false},
        GateCase{"NotOpaqueUnderGate", true, [](auto&, eng::Node*, auto* b) { b->setOpacity(254); }, kCentre,
                 false},
        GateCase{"NotOpaqueWithoutGate", true,
                 [](auto&, eng::Node*, auto* b) {
                     // With the gate off, opacity no longer counts, so even a box at 0 takes the
                     // press.
                     b->setAllowOpacityControl(false);
                     b->setOpacity(0);
                 },
                 kCentre, true},
        GateCase{
            "OutsideWithHitTest", true, [](auto&, eng::Node*, auto*) {}, {kCentre.x + 60, kCentre.y}, false},
        GateCase{"OutsideWithoutHitTest", false, [](auto&, eng::Node*, auto*) {}, {100, 100}, true},
        // A touchable ancestor is visible only when its own gate says so.
        GateCase{"FadedTouchableParent", true,
                 [](auto& t, eng::Node* h, auto*) {
                     // This window records nothing and does not swallow. It is there only as an
                     // ancestor whose opacity gate is closed.
                     auto window = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 0, 0, true,
                                                                   false, 20, true);
                     window->setOpacity(0);
                     window->setPosition(kHalf, kHalf); // its space then matches the layer's
                     // The holder changes parents here. The test body still holds a reference, so
                     // it survives the moment when it has none.
                     h->removeFromParent();
                     window->addChild(h);
                     t.layer->addChild(window);
                 },
                 kCentre, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchableSpriteTest, OpacityGateIgnoresTouchesDuringAFade) {
    box->setOpacity(0);
    box->setVisible(false);
    box->runFadeAction(true, record("shown"));
    // 15 frames in, the box is partly faded in and below full opacity, so the gate must refuse the
    // tap.
    game.advance(0.25);
    game.tap(kCentre);
    EXPECT_EQ(names(), Names{});
    // The tap itself took two frames, so 15 + 2 + 15 = 32 have now passed and the fade has ended
    // with its call-back.
    game.advance(0.25);
    ASSERT_EQ(events, (std::vector<Event>{{"shown", box.get()}}));
    EXPECT_TRUE(box->isVisible());
    game.tap(kCentre);
    EXPECT_EQ(names(), (Names{"shown", "began", "ended"}));
}

TEST_F(TouchableSpriteTest, FadingOutDisablesAndHides) {
    box->runFadeAction(false, record("gone"));
    game.advance(0.5);
    EXPECT_EQ(names(), Names{"gone"});
    // The qualified call skips the widget's own isVisible, which also weighs the opacity gate, and
    // reads the plain node flag.
    EXPECT_FALSE(box->eng::Node::isVisible());
    // Full opacity rules out the opacity gate, and a box's own hidden flag does not refuse
    // touches. What stops the next tap is that the fade has disabled the box.
    box->setOpacity(255);
    game.tap(kCentre);
    EXPECT_EQ(names(), Names{"gone"});
}

struct DragCase {
    bool isButton;
    Names expected;
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << (c.isButton ? "button" : "not a button");
}

class TouchableSpriteDrag : public TouchableSpriteTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchableSpriteDrag, DragOffAndBack) {
    box->setIsButton(GetParam().isButton);
    box->setNormalTexture("t_small_ok0.png");
    box->setLitFileTexture("t_small_ok1.png");
    // Measured after the images are set, since the drag offsets count from the edge of the image
    // now in use.
    const float half = box->getContentSize().width / 2;
    game.press(kCentre);
    EXPECT_EQ(shown(), "t_small_ok1.png");
    game.move({kCentre.x + half - 10, kCentre.y}); // still inside: nothing
    // Each of these three positions lies past the right edge and reports one "moved". The first
    // one already puts the normal image back.
    for (float dx : {10.f, 30.f, 50.f})
        game.move({kCentre.x + half + dx, kCentre.y});
    EXPECT_EQ(shown(), "t_small_ok0.png");
    game.move(kCentre); // back inside: no new light, no call-back
    EXPECT_EQ(shown(), "t_small_ok0.png");
    game.release(kCentre);
    EXPECT_EQ(names(), GetParam().expected);
}

// Both kinds report the three moves outside and neither of the moves inside. A button gives the
// press up on leaving, so lifting the finger back inside does not end it; any other widget still
// gets its "ended".
INSTANTIATE_TEST_SUITE_P(Cases, TouchableSpriteDrag,
                         ::testing::Values(DragCase{true, {"began", "moved", "moved", "moved"}},
                                           DragCase{false, {"began", "moved", "moved", "moved", "ended"}}),
                         [](const auto& info) { return info.param.isButton ? "Button" : "NotAButton"; });

TEST_F(TouchableSpriteTest, NonButtonEndsWhereverTheFingerLifts) {
    game.press(kCentre);
    // No move comes in between and the lift is far from the image: the end of a press is not
    // tested against the rectangle.
    game.release({100, 100});
    EXPECT_EQ(names(), (Names{"began", "ended"}));
}

TEST_F(TouchableSpriteTest, DisabledWhilePressedThenReenabled) {
    box->setLitFileTexture("t_small_ok1.png");
    game.press(kCentre);
    box->setStatus(false);
    game.release(kCentre);
    EXPECT_EQ(names(), Names{"began"});
    EXPECT_EQ(shown(), "t_small_ok1.png"); // the ignored end leaves the light on
    // Enabling puts the normal image back and forgets the old press, so the next tap starts from a
    // clean state.
    box->setStatus(true);
    EXPECT_EQ(shown(), "whitebox_102x102_s.png");
    game.tap(kCentre);
    EXPECT_EQ(names(), (Names{"began", "began", "ended"}));
}

TEST_F(TouchableSpriteTest, ReenabledWhileHeldDropsThePress) {
    game.press(kCentre);
    // The box was enabled all along. Setting the status to true still resets the press, and the
    // release then has nothing to end.
    box->setStatus(true);
    game.release(kCentre);
    EXPECT_EQ(names(), Names{"began"});
}

TEST_F(TouchableSpriteTest, CancelledPressEndsWithoutCallBack) {
    box->setLitFileTexture("t_small_ok1.png");
    game.press(kCentre);
    // A cancel clears the light as a release does, but "ended" stays out.
    game.cancel(kCentre);
    EXPECT_EQ(names(), Names{"began"});
    EXPECT_EQ(shown(), "whitebox_102x102_s.png");
}

TEST_F(TouchableSpriteTest, EmptyLitNameChangesNoImage) {
    // The change of image is allowed here but no lit name was given, so the press must keep the
    // normal image.
    box->setAllowChangeTexture(true);
    game.press(kCentre);
    EXPECT_EQ(shown(), "whitebox_102x102_s.png");
    game.release(kCentre);
    EXPECT_EQ(names(), (Names{"began", "ended"}));
}

TEST_F(TouchableSpriteTest, CreatedWithFramesLightsUpAndLetsTouchesThrough) {
    auto ok = TouchableSprite::createWithFrames("t_small_ok0.png", "t_small_ok1.png", 3);
    ok->setPosition(kCentre);
    // Only the end is recorded for this widget; its press leaves no entry. It is asked before the
    // box, so "ok" comes ahead of "ended".
    ok->setEndedAction(record("ok"), ok.get());
    layer->addChild(ok);
    game.press(kCentre);
    EXPECT_EQ(ok->frame()->name, "t_small_ok1.png");
    game.release(kCentre);
    EXPECT_EQ(ok->frame()->name, "t_small_ok0.png");
    // Priority 0 and not swallowing: the box under it hears the touch too.
    EXPECT_EQ(names(), (Names{"began", "ok", "ended"}));
    EXPECT_EQ(ok->tag(), 3);
}

TEST_F(TouchableSpriteTest, StoppingActionsDropsAPendingCallBack) {
    // Sent straight to the dispatcher with no frame stepped, so the "began" call-back is still
    // waiting when the next lines run.
    eng::Touch t{0, kCentre, kCentre, kCentre};
    eng::TouchDispatcher::instance().began(t);
    EXPECT_TRUE(events.empty()) << "never called from inside the touch handler";
    // Starting a fade stops the actions already on the box, and the waiting call-back is one of
    // them: "began" never arrives.
    box->runFadeAction(false, record("faded"));
    game.advance(0.5);
    EXPECT_EQ(names(), Names{"faded"});
}

TEST_F(TouchableSpriteTest, PausingDelaysCallBacks) {
    // The touches are still taken while paused; only their call-backs wait. One frame after resume
    // delivers both, in order.
    box->pause();
    game.tap(kCentre);
    game.advance(1);
    EXPECT_TRUE(events.empty());
    box->resume();
    game.frames(1);
    EXPECT_EQ(names(), (Names{"began", "ended"}));
}

TEST_F(TouchableSpriteTest, WidgetTagIsNotTheNodeTag) {
    box->setTag(7);
    EXPECT_EQ(box->tag(), 7);
    // getChildByTag searches by node tag, which setTag on the widget leaves alone; setNodeTag is
    // the one that makes the box findable.
    EXPECT_EQ(layer->getChildByTag(7), nullptr);
    box->setNodeTag(7);
    EXPECT_EQ(layer->getChildByTag(7), box.get());
}

TEST_F(TouchableSpriteTest, HitRectangleWithMarginsAndTouchAnchor) {
    struct Row {
        float extraW, extraH;
        eng::Vec2 anchor;
        float scale;
        eng::Vec2 offset;
        bool accepted;
    };
    // The touch anchor shares out the margins. An x of 1 puts all 550 on the left, so offsets from
    // -601 to 51 count, edges included. An x of 0.5 gives 125 to each side, so the reach is 51 +
    // 125 = 176 and 177 misses.
    const Row rows[] = {
        // The share button: 550 to the left only.
        {550, 0, {1, 0.5f}, 1, {-kHalf - 550, 0}, true},
        {550, 0, {1, 0.5f}, 1, {-kHalf - 551, 0}, false},
        {550, 0, {1, 0.5f}, 1, {kHalf, 0}, true},
        {550, 0, {1, 0.5f}, 1, {kHalf + 1, 0}, false},
        {550, 0, {1, 0.5f}, 1, {0, kHalf + 1}, false},
        // 250 by 250 shared out evenly.
        {250, 250, {0.5f, 0.5f}, 1, {kHalf + 125, -kHalf - 125}, true},
        {250, 250, {0.5f, 0.5f}, 1, {kHalf + 126, 0}, false},
        // Scaled: the rectangle is the image's own, so it grows with the drawing.
        {0, 0, {0.5f, 0.5f}, 2, {2 * kHalf, 2 * kHalf}, true},
        {0, 0, {0.5f, 0.5f}, 2, {2 * kHalf + 1, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "margins " << r.extraW << "x" << r.extraH << " scale " << r.scale
                                          << " offset " << r.offset.x << "," << r.offset.y);
        // The previous row's box must leave the stage, or it would answer for the new one.
        box->removeFromParent();
        box = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, r.extraW, r.extraH, true, true, 10,
                                              true);
        box->setTouchAnchorPoint(r.anchor);
        box->setScale(r.scale);
        box->setPosition(kCentre);
        // This box is not built by addBox and records only its press, so an accepted touch gives
        // "began" alone.
        box->setBeganAction(record("began"), box.get());
        layer->addChild(box);
        events.clear();
        game.press(kCentre + r.offset);
        game.release(kCentre + r.offset);
        EXPECT_EQ(names(), r.accepted ? Names{"began"} : Names{});
    }
}

TEST_F(TouchableSpriteTest, ModalWindowSwallowsAndSettingsWaitForTheStage) {
    // A window asked first (priority 0) with margins as large as the screen.
    auto window =
        TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 1136, 768, true, true, 0, true);
    window->setPosition(kCentre);
    window->setEndedAction(record("window"), window.get());
    layer->addChild(window);
    // Far outside the window's 102-pixel image, so only the margins can catch this tap. The next
    // one lies over the box too, which is asked later and hears nothing.
    game.tap({10, 10});
    game.tap(kCentre);
    EXPECT_EQ(names(), (Names{"window", "window"}));

    window->setSwallow(false);
    game.tap(kCentre);
    EXPECT_EQ(names().size(), 3u) << "swallowing changes only when the window enters again";
    // Leaving and entering again makes the new swallow setting count. The box below now gets the
    // touch as well, after the window.
    window->removeFromParent();
    layer->addChild(window);
    events.clear();
    game.tap(kCentre);
    EXPECT_EQ(names(), (Names{"began", "window", "ended"}));

    // Both widgets stay alive through their references and keep their call-backs; being off stage
    // is what silences them.
    window->removeFromParent();
    box->removeFromParent();
    events.clear();
    game.tap(kCentre);
    EXPECT_TRUE(events.empty()) << "off stage nothing is heard";
}

} // namespace
