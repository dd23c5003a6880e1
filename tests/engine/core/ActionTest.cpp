// Actions advanced frame by frame: when call-backs land, what values a node
// takes on the way, and how pause, stop and removal treat what a node runs.
#include "CoreTest.h"

#include "engine/Actions.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace eng;
using coretest::StageTest;

// Multiples of n: everyNth(6, 100) gives 6, 12 and so on up to 600.
std::vector<int> everyNth(int n, int count) {
    std::vector<int> v;
    for (int k = 1; k <= count; ++k)
        v.push_back(k * n);
    return v;
}

// The frames in which k * framesPerStep frames of time have passed, k = 1..count.
std::vector<int> reachedAt(double framesPerStep, int count) {
    // A call-back can only land on a whole frame, so each moment is rounded up: reachedAt(1.5, 4)
    // gives 2, 3, 5, 6. The small subtraction keeps a product that should be whole, but came out a
    // hair too large, from being pushed into the next frame.
    std::vector<int> v;
    for (int k = 1; k <= count; ++k)
        v.push_back(static_cast<int>(std::ceil(k * framesPerStep - 1e-9)));
    return v;
}

// A node that says when it is destroyed.
class Tracked : public Node {
  public:
    // Points at a flag of the test, which must outlive the node; null means nobody is told.
    bool* gone = nullptr;
    ~Tracked() override {
        if (gone)
            *gone = true;
    }
};

class ActionTest : public StageTest {
  public:
    // A call-back action that notes the frame it ran in.
    RefPtr<Action> mark() {
        // The frame number is read when the call-back runs, not when the action is built.
        return CallBack::create([this] { calls.push_back(frame); });
    }

  protected:
    // Filled by every mark() of the test, in the order they ran. A test that loops over cases has
    // to clear it between them.
    std::vector<int> calls;
};

// --- timing -------------------------------------------------------------------

class ActionTimingTest : public ActionTest {
  public:
    // Puts a mark after each delay, so mark k is due at k * delay and any error in carrying time
    // over adds up along the chain.
    RefPtr<Action> chain(int steps, double delay) {
        std::vector<RefPtr<Action>> v;
        for (int i = 0; i < steps; ++i) {
            v.push_back(Delay::create(delay));
            v.push_back(mark());
        }
        return Sequence::create(v);
    }
};

// build is handed the fixture because the case table's lambdas capture nothing and still need its
// mark() and chain(). Expected frames count from 1, the first frame after the action was started.
struct TimingCase {
    const char* name;
    std::function<RefPtr<Action>(ActionTimingTest&)> build;
    int frames;
    std::vector<int> expected;
};

TEST_F(ActionTimingTest, CallBacksRunInTheFrameTheirTimeIsReached) {
    using T = ActionTimingTest;
    // Where a case runs just as many frames as its last call-back needs, being late by one frame
    // loses a call. The 200 delays of 1/3 s take 20 frames each, so the last mark is due in frame
    // 4000, the last one run.
    const TimingCase cases[] = {
        {"call-back after delay 0.5",
         [](T& t) {
             return Sequence::create({Delay::create(0.5), t.mark()});
         },
         60,
         {30}},
        {"repeat forever of delay 0.1 and call-back over 600 frames",
         [](T& t) {
             return RepeatForever::create(Sequence::create({Delay::create(0.1), t.mark()}));
         },
         600, everyNth(6, 100)},
        {"sequence of 200 delays of 1/3 s", [](T& t) { return t.chain(200, 1.0 / 3.0); }, 4000,
         everyNth(20, 200)},
        {"delays of 1.5 frames carry their leftover", [](T& t) { return t.chain(40, 0.025); }, 60,
         reachedAt(1.5, 40)},
        {"repeat forever of 1.5-frame delays",
         [](T& t) {
             // 60 frames hold 40 delays of 1.5 frames. If each round dropped its leftover half
             // frame it would take 2 frames, and only 30 calls would come.
             return RepeatForever::create(Sequence::create({Delay::create(0.025), t.mark()}));
         },
         60, reachedAt(1.5, 40)},
        {"spawn lasts as long as its longest part",
         [](T& t) {
             // The move takes 30 frames, the delay 12 and the fade 6, so the mark has to wait for
             // the move although it is neither first nor last in the list.
             return Sequence::create(
                 {Spawn::create({Delay::create(0.2), MoveBy::create(0.5, {10, 0}), FadeOut::create(0.1)}),
                  t.mark()});
         },
         60,
         {30}},
        {"spawns in sequence carry the leftover of their longest part",
         [](T& t) {
             std::vector<RefPtr<Action>> v;
             for (int i = 0; i < 4; ++i) {
                 // The parts last 0.75 and 1.5 frames. The spawn ends in frame 2 with half a frame
                 // left over from the longer part; carrying over the shorter part's leftover would
                 // bring the later marks forward.
                 v.push_back(Spawn::create({Delay::create(0.0125), Delay::create(0.025)}));
                 v.push_back(t.mark());
             }
             return Sequence::create(v);
         },
         60, reachedAt(1.5, 4)},
        {"instant steps take no time",
         [](T& t) {
             // Both marks before the delay land in frame 1, and the delay still gets the whole of
             // that frame, so its 6 frames end in frame 6 and not 7.
             return Sequence::create({t.mark(), Show::create(), t.mark(), Delay::create(0.1), t.mark()});
         },
         60,
         {1, 1, 6}},
        {"a zero delay does not wait",
         [](T& t) {
             return Sequence::create({Delay::create(0), t.mark()});
         },
         10,
         {1}},
        {"a repeated instant call-back runs once a frame",
         [](T& t) { return RepeatForever::create(t.mark()); },
         5,
         {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The calls and the frame counter belong to the fixture and outlast a case; both start
        // afresh so that the expected frames can be counted from the case's own start.
        calls.clear();
        frame = 0;
        auto n = addNode();
        n->runAction(c.build(*this));
        frames(c.frames);
        EXPECT_EQ(calls, c.expected);
        // Takes the node off the stage, where its actions no longer advance. A repeat-forever case
        // would otherwise go on marking during the next one.
        n->removeFromParent();
    }
}

// --- values on the way --------------------------------------------------------

struct Look {
    // The defaults let a case name only the property it animates; the others are still compared,
    // so an action that disturbs one of them fails.
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    int opacity = 255, r = 255, g = 255, b = 255;
};

Look lookOf(const Node& n) {
    Color3 c = n.getColor();
    // Filled by position, so the order has to follow the members of Look.
    return {n.getPosition().x,
            n.getPosition().y,
            n.getScaleX(),
            n.getScaleY(),
            n.getRotation(),
            n.getOpacity(),
            c.r,
            c.g,
            c.b};
}

// Sets every property, so a case starts from its Look and not from whatever a new node happens to
// have. Opacity and colours are narrowed to a byte and must lie within 0 to 255.
void apply(Node& n, const Look& l) {
    n.setPosition(l.x, l.y);
    n.setScaleX(l.scaleX);
    n.setScaleY(l.scaleY);
    n.setRotation(l.rotation);
    n.setOpacity(static_cast<uint8_t>(l.opacity));
    n.setColor(Color3(static_cast<uint8_t>(l.r), static_cast<uint8_t>(l.g), static_cast<uint8_t>(l.b)));
}

// Positions, scales and rotation may be off by float rounding, but opacity and colours must match
// exactly, which also pins down how a half value is rounded.
void expectLook(const Look& got, const Look& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-5);
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-5);
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3);
    EXPECT_EQ(got.opacity, want.opacity);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
}

// The looks are compared after 30 and 60 frames, so an action of another length would not fit the
// table.
struct ValueCase {
    const char* name;
    Look start;
    std::function<RefPtr<Action>()> action; // one second long
    Look half, end;
};

Look at(float x, float y) {
    return {x, y};
}
Look scaled(float sx, float sy) {
    return {0, 0, sx, sy};
}
Look turned(float deg) {
    return {0, 0, 1, 1, deg};
}
Look faded(int o) {
    return {0, 0, 1, 1, 0, o};
}
Look tinted(int r, int g, int b) {
    return {0, 0, 1, 1, 0, 255, r, g, b};
}

TEST_F(ActionTest, TimedActionsPassThroughTheirMidpointAndEndExactly) {
    // Half values of bytes round up: a fade between 255 and 0 passes 127.5 and shows 128 in either
    // direction, and the tint from 255 to 100 passes 177.5 and shows 178. Moving by (100, -200)
    // from (20, 40) is at (70, -60) halfway, while moving to that point is at (60, -80).
    const ValueCase cases[] = {
        {"move to", at(20, 40),
         [] {
             return MoveTo::create(1, {100, -200});
         },
         at(60, -80), at(100, -200)},
        {"move by", at(20, 40),
         [] {
             return MoveBy::create(1, {100, -200});
         },
         at(70, -60), at(120, -160)},
        {"scale to", scaled(1, 1), [] { return ScaleTo::create(1, 3); }, scaled(2, 2), scaled(3, 3)},
        {"scale to per axis", scaled(1, 1), [] { return ScaleTo::create(1, 2, 0); }, scaled(1.5f, 0.5f),
         scaled(2, 0)},
        {"rotate to", turned(30), [] { return RotateTo::create(1, 90); }, turned(60), turned(90)},
        {"rotate to backwards", turned(0), [] { return RotateTo::create(1, -90); }, turned(-45), turned(-90)},
        {"fade out", faded(255), [] { return FadeOut::create(1); }, faded(128), faded(0)},
        {"fade in", faded(0), [] { return FadeIn::create(1); }, faded(128), faded(255)},
        {"fade to", faded(200), [] { return FadeTo::create(1, 100); }, faded(150), faded(100)},
        {"tint to", tinted(255, 255, 255), [] { return TintTo::create(1, Color3(0, 100, 200)); },
         tinted(128, 178, 228), tinted(0, 100, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        apply(*n, c.start);
        n->runAction(c.action());
        frames(30);
        expectLook(lookOf(*n), c.half);
        frames(30);
        expectLook(lookOf(*n), c.end);
        // The action must be gone in the very frame it reaches its end; the five frames after that
        // show that nothing moves the node past it.
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        frames(5);
        expectLook(lookOf(*n), c.end);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, BlinkTogglesTheGivenNumberOfTimesAndRestoresVisibility) {
    for (int times : {1, 3, 5}) {
        for (bool visible : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << times << " blinks, starting " << (visible ? "shown" : "hidden"));
            auto n = addNode();
            n->setVisible(visible);
            n->runAction(Blink::create(1, times));
            int flips = 0;
            bool last = visible;
            for (int i = 0; i < 60; ++i) {
                frames(1);
                // Counts only the changes away from the starting state, so a blink that hides and
                // shows again is one flip. Starting hidden, it is the turn to shown that counts.
                if (n->isVisible() != last && last == visible)
                    ++flips;
                last = n->isVisible();
            }
            EXPECT_EQ(flips, times);
            EXPECT_EQ(n->isVisible(), visible);
            n->removeFromParent();
        }
    }
}

TEST_F(ActionTest, BlinkStoppedMidwayRestoresVisibility) {
    const std::function<void(Node&)> stops[] = {
        [](Node& n) { n.stopAllActions(); },
        [](Node& n) { n.removeFromParent(true); },
    };
    for (const auto& stop : stops) {
        auto n = addNode();
        // Inside a sequence and a spawn, so the stop has to reach the blink.
        n->runAction(Sequence::create({Spawn::create({Blink::create(1, 2), Delay::create(0.5)}), mark()}));
        frames(3);
        // Makes sure the stop finds the node in its hidden phase; otherwise there would be nothing
        // to restore and the check below would pass by itself.
        ASSERT_FALSE(n->isVisible());
        stop(*n);
        EXPECT_TRUE(n->isVisible());
        // After the second kind of stop the node has already left the stage, so this call also
        // meets a node without a parent.
        n->removeFromParent();
    }
}

// --- pause, stop, stage -------------------------------------------------------

// A move of one unit per frame.
RefPtr<Action> slowMove() {
    // 60 units in 60 frames, so for its one second x reads as the number of frames the action
    // really advanced.
    return MoveBy::create(1, {60, 0});
}

TEST_F(ActionTest, PauseSuspendsRunningActionsAndResumeContinuesThem) {
    auto n = addNode();
    n->runAction(slowMove());
    frames(15);
    n->pause();
    frames(30);
    // Still 15: the 30 paused frames add nothing. They are not caught up after the resume either,
    // or x would end at 60 instead of 30.
    EXPECT_FLOAT_EQ(n->getPosition().x, 15);
    n->resume();
    frames(15);
    EXPECT_FLOAT_EQ(n->getPosition().x, 30);
}

TEST_F(ActionTest, ActionsRunOnAPausedNodeWaitForResume) {
    auto n = addNode();
    n->pause();
    n->runAction(slowMove());
    n->runAction(mark());
    frames(10);
    EXPECT_FLOAT_EQ(n->getPosition().x, 0);
    EXPECT_TRUE(calls.empty());
    n->resume();
    frames(10);
    EXPECT_FLOAT_EQ(n->getPosition().x, 10);
    // The fixture's counter went on through the 10 paused frames, so the first frame after the
    // resume is number 11.
    EXPECT_EQ(calls, std::vector<int>{11});
}

TEST_F(ActionTest, StopAllActionsDiscardsThemTogetherWithThePause) {
    auto n = addNode();
    int ticks = 0;
    // An interval of 0 ticks once a frame, which makes ticks a count of the frames in which
    // schedules ran.
    n->schedule("tick", 0, [&](float) { ++ticks; });
    n->runAction(Sequence::create({Delay::create(0.1), mark()}));
    frames(3);
    n->pause();
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    n->runAction(slowMove());
    frames(10);
    EXPECT_FLOAT_EQ(n->getPosition().x, 10);
    EXPECT_TRUE(calls.empty());
    // The schedules keep their pause: only the actions' pause went.
    EXPECT_EQ(ticks, 3);
    n->resume();
    frames(1);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ActionTest, APauseHoldsTheSubtreeUpToANodeThatKeepsRunning) {
    auto parent = addNode();
    auto child = addNode(parent.get());
    auto grandchild = addNode(child.get());
    // This name hides the fixture's frame counter for the rest of the test.
    auto frame = addNode(parent.get()); // the level frame over a paused level
    auto underFrame = addNode(frame.get());
    frame->setKeepsRunning(true);
    int ticks = 0;
    for (Node* n : {parent.get(), child.get(), grandchild.get(), frame.get(), underFrame.get()})
        n->runAction(slowMove());
    grandchild->schedule("tick", 0, [&](float) { ++ticks; });
    parent->pause();
    frames(10);
    EXPECT_FLOAT_EQ(parent->getPosition().x, 0);
    EXPECT_FLOAT_EQ(child->getPosition().x, 0);
    EXPECT_FLOAT_EQ(grandchild->getPosition().x, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(frame->getPosition().x, 10);
    EXPECT_FLOAT_EQ(underFrame->getPosition().x, 10);
    // isPaused tells only of the node's own pause, actionsHeld also of one that reaches it from
    // above.
    EXPECT_FALSE(child->isPaused());
    EXPECT_TRUE(child->actionsHeld());

    // A child's own stop lifts only its own pause: what it runs next still waits for the parent.
    child->stopAllActions();
    child->runAction(slowMove());
    frames(10);
    EXPECT_FLOAT_EQ(child->getPosition().x, 0);

    // Its own pause still holds a node that keeps running.
    frame->pause();
    frames(10);
    EXPECT_FLOAT_EQ(underFrame->getPosition().x, 20);

    // Lifts only the parent's pause. The frame was paused by itself, so what lies under it stays
    // at 20, while the grandchild takes up the move it was given at the start, which the child's
    // stop did not touch.
    parent->resume();
    frames(10);
    EXPECT_FLOAT_EQ(grandchild->getPosition().x, 10);
    EXPECT_FLOAT_EQ(child->getPosition().x, 10);
    EXPECT_EQ(ticks, 10);
    EXPECT_FLOAT_EQ(underFrame->getPosition().x, 20);
}

TEST_F(ActionTest, NodesOffStageDoNotAdvanceUntilTheyEnter) {
    auto n = Node::create();
    // Started before the node is on the stage: the action is kept and begins on entering, with
    // none of the frames before counted.
    n->runAction(slowMove());
    frames(10);
    EXPECT_FLOAT_EQ(n->getPosition().x, 0);
    stage->addChild(n);
    frames(10);
    EXPECT_FLOAT_EQ(n->getPosition().x, 10);
}

TEST_F(ActionTest, RemovalWithCleanUpStopsWithoutCleanUpResumesWhenReAdded) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        auto parent = addNode();
        auto n = addNode(parent.get()); // the subtree goes too
        int ticks = 0;
        n->runAction(slowMove());
        n->schedule("tick", 0, [&](float) { ++ticks; });
        frames(5);
        parent->removeFromParent(cleanup);
        frames(5);
        // The same in both cases, since off the stage nothing advances. Only adding the parent
        // again shows whether the work was dropped (x stays 5) or merely waiting (x goes on to
        // 10).
        EXPECT_FLOAT_EQ(n->getPosition().x, 5);
        EXPECT_EQ(ticks, 5);
        stage->addChild(parent);
        frames(5);
        EXPECT_FLOAT_EQ(n->getPosition().x, cleanup ? 5 : 10);
        EXPECT_EQ(ticks, cleanup ? 5 : 10);
        EXPECT_EQ(n->numberOfRunningActions(), cleanup ? 0 : 1);
        EXPECT_EQ(n->isScheduled("tick"), !cleanup);
        parent->removeFromParent();
    }
}

// --- call-backs ---------------------------------------------------------------

struct CancelCase {
    const char* name;
    int framesBefore;
    // running is the action handed to runAction, the whole sequence where there is a delay, and
    // stays alive through the loop's own reference.
    std::function<void(Node& n, Node& parent, Action* running)> cancel;
};

TEST_F(ActionTest, APendingCallBackIsCancelledByStoppingItsNode) {
    const CancelCase cases[] = {
        {"stop all before the next frame", 0, [](Node& n, Node&, Action*) { n.stopAllActions(); }},
        {"stop all the frame before", 29, [](Node& n, Node&, Action*) { n.stopAllActions(); }},
        {"stop by tag", 29, [](Node& n, Node&, Action*) { n.stopActionByTag(7); }},
        {"stop that action", 29, [](Node& n, Node&, Action* a) { n.stopAction(a); }},
        {"removal with clean-up", 29, [](Node& n, Node&, Action*) { n.removeFromParent(true); }},
        {"parent's removal with clean-up", 29, [](Node&, Node& p, Action*) { p.removeFromParent(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto parent = addNode();
        auto n = addNode(parent.get());
        RefPtr<Action> a = mark();
        // A delay of 0.5 s is due in frame 30, so stopping after 29 frames is the last chance to
        // cancel it. With no frames before, the bare call-back would be due in the very next
        // frame.
        if (c.framesBefore)
            a = Sequence::create({Delay::create(0.5), mark()});
        a->setTag(7);
        n->runAction(a);
        frames(c.framesBefore);
        c.cancel(*n, *parent, a.get());
        // Whatever the cancel took off is put back. Off the stage nothing would run anyway, and
        // the 60 frames below would prove nothing about a call-back that survived.
        if (!parent->parent())
            stage->addChild(parent);
        if (!n->parent())
            parent->addChild(n);
        frames(60);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        EXPECT_EQ(n->getActionByTag(7), nullptr);
        parent->removeFromParent();
    }
}

TEST_F(ActionTest, ACallBackMayRemoveItsOwnNode) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        bool gone = false;
        bool restRan = false;
        {
            // Held only within this block: once it closes, the stage has the last reference and
            // the removal in frame 6 destroys the node while its own call-back is running.
            auto n = makeRef<Tracked>();
            n->gone = &gone;
            stage->addChild(n);
            n->runAction(Sequence::create(
                {Delay::create(0.1),
                 CallBack::createWithNode([cleanup](Node* self) { self->removeFromParent(cleanup); }),
                 CallBack::create([&] { restRan = true; }), Delay::create(1), mark()}));
            // A second action is under way when the node goes, so the removal also has to deal
            // with work other than the sequence that caused it.
            n->runAction(slowMove());
        }
        frames(10);
        EXPECT_TRUE(gone); // the stage held the last reference
        // Without clean-up it is left open whether the following call-back still runs. The mark
        // behind the one-second delay must not come in either case.
        if (cleanup) {
            EXPECT_FALSE(restRan);
        }
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(ActionTest, AFinishedCallBackMayHoldTheLastReferenceToABusyNode) {
    using Hold = std::function<void(Node & holder, RefPtr<Node> busy)>;
    const std::pair<const char*, Hold> cases[] = {
        {"action", [](Node& holder, RefPtr<Node> busy) { holder.runAction(CallBack::create([busy] {})); }},
        {"schedule",
         [](Node& holder, RefPtr<Node> busy) {
             // The closure keeps a reference to busy but only a plain pointer to the holder, which
             // owns the schedule; a counted one would make the holder keep itself alive.
             // Unscheduling from within its own call then gives up the last reference to busy.
             holder.schedule("once", 0, [h = &holder, busy](float) { h->unschedule("once"); });
         }},
    };
    for (const auto& [name, hold] : cases) {
        SCOPED_TRACE(name);
        bool gone = false;
        auto holder = addNode();
        {
            // Off stage, with work still pending (listed after the holder's), so its entries are live.
            auto busy = makeRef<Tracked>();
            busy->gone = &gone;
            hold(*holder, busy);
            busy->runAction(slowMove());
            busy->runAction(mark());
            busy->schedule("tick", 1, [](float) {});
        }
        frames(2);
        // Dropping the finished call-back destroyed busy while two actions and a schedule of its
        // own were still listed.
        EXPECT_TRUE(gone);
        // The runners are still sound: the holder's next work runs.
        holder->runAction(slowMove());
        frames(2);
        EXPECT_FLOAT_EQ(holder->getPosition().x, 2);
        holder->removeFromParent();
    }
}

TEST_F(ActionTest, ActionsFoundByTagWhileTheyRun) {
    auto n = addNode();
    auto move = slowMove();
    move->setTag(3);
    n->runAction(move);
    // Lasts beyond the move, so after 60 frames exactly one action is left and the count shows
    // that only the finished one was taken out.
    n->runAction(Delay::create(2));
    EXPECT_EQ(n->getActionByTag(3), move.get());
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    frames(60);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
}

} // namespace
