// Touches handed to targeted delegates: who is asked first, who keeps a touch,
// several fingers at once, and delegates coming and going mid-dispatch.
#include "CoreTest.h"

#include "engine/TouchDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;
using coretest::CoreTest;
using Log = std::vector<std::string>;

// Each handler writes its name, the event and the touch id to a log that the probes of a test
// share, so comparing one vector checks both who heard a touch and in what order. A probe has no
// code to unregister itself, so tests that destroy one rely on the engine to do it.
class Probe : public TouchDelegate {
  public:
    // The log is held by reference and must outlive the probe. The fixed answer is only a default:
    // a test may put another function in claim afterwards, for instance to claim by position.
    Probe(std::string name, Log& log, bool claims = true) : m_name(std::move(name)), m_log(log) {
        claim = [claims](const Touch&) { return claims; };
    }
    std::function<bool(const Touch&)> claim;
    // Side effects run from inside the handler, before it answers.
    std::function<void(const Touch&)> onBegan, onEnded;
    // A copy, so a test can still check location, previous and start once the dispatch is over.
    Touch last;

    // The call is logged before onBegan runs, so whatever that hook sets off appears later in the
    // log. The hook may remove this probe or destroy another, but must not destroy this one,
    // because claim is still read afterwards.
    bool touchBegan(const Touch& t) override {
        note("began", t);
        if (onBegan)
            onBegan(t);
        return claim(t);
    }
    void touchMoved(const Touch& t) override { note("moved", t); }
    void touchEnded(const Touch& t) override {
        note("ended", t);
        if (onEnded)
            onEnded(t);
    }
    void touchCancelled(const Touch& t) override { note("cancelled", t); }

  private:
    void note(const char* what, const Touch& t) {
        last = t;
        m_log.push_back(m_name + " " + what + " " + std::to_string(t.id));
    }
    std::string m_name;
    Log& m_log;
};

// Probes are locals of the test bodies and the log belongs to the fixture, so the log outlives
// them. The dispatcher is one shared instance, and a probe's registration has to end with the
// probe or it would reach into the next test.
class TouchTest : public CoreTest {
  protected:
    static TouchDispatcher& touches() { return TouchDispatcher::instance(); }
    // The dispatcher gets a raw pointer while the caller owns the probe, so the result must be
    // kept for as long as the probe is to listen. Note the order of the flags: swallows comes
    // before claims, the reverse of the Case table below.
    std::unique_ptr<Probe> probe(const std::string& name, int priority, bool swallows = false,
                                 bool claims = true) {
        auto p = std::make_unique<Probe>(name, log, claims);
        touches().add(p.get(), priority, swallows);
        return p;
    }
    // These three only queue an event; the delegates hear it when frames() runs. Several events
    // queued before one frame are delivered in the order they were queued.
    void down(int id, float x = 0) { manager().queueTouchBegan(id, {x, 10}); }
    void move(int id, float x = 0) { manager().queueTouchMoved(id, {x, 10}); }
    void up(int id, float x = 0) { manager().queueTouchEnded(id, {x, 10}); }
    // One full touch, dispatched over three frames; returns what was heard.
    Log tap(int id = 1) {
        // Entries from earlier taps or set-up are dropped, so the result holds this touch alone.
        log.clear();
        down(id);
        frames(1);
        move(id);
        frames(1);
        up(id);
        frames(1);
        return log;
    }

    Log log;
};

TEST_F(TouchTest, LowerPriorityIsAskedFirstAndEqualPrioritiesInTheOrderAdded) {
    // Added first but with the highest number, C must still come last. No probe claims, so each
    // one is asked and none hears the move or the end.
    auto c = probe("C", 5, false, false);
    auto b1 = probe("B1", 0, false, false);
    auto a = probe("A", -1, false, false);
    auto b2 = probe("B2", 0, false, false);
    auto b3 = probe("B3", 0, false, false);
    EXPECT_EQ(tap(), (Log{"A began 1", "B1 began 1", "B2 began 1", "B3 began 1", "C began 1"}));
}

TEST_F(TouchTest, ClaimingAndSwallowingDecideWhoHearsTheTouch) {
    struct Case {
        const char* name;
        bool claims[3];
        bool swallows[3];
        Log heard;
    };
    // Swallowing counts only together with a claim. In the second case A swallows but declines, so
    // B and C are still asked; in the third B does both, so C is never asked.
    const Case cases[] = {
        {"first claims and swallows",
         {true, true, true},
         {true, false, false},
         {"A began 1", "A moved 1", "A ended 1"}},
        {"a swallow that does not claim lets the touch on",
         {false, true, true},
         {true, false, false},
         {"A began 1", "B began 1", "C began 1", "B moved 1", "C moved 1", "B ended 1", "C ended 1"}},
        {"the second swallows",
         {true, true, true},
         {false, true, false},
         {"A began 1", "B began 1", "A moved 1", "B moved 1", "A ended 1", "B ended 1"}},
        {"only claimers follow",
         {true, false, true},
         {false, false, false},
         {"A began 1", "B began 1", "C began 1", "A moved 1", "C moved 1", "A ended 1", "C ended 1"}},
        {"nobody claims", {false, false, false}, {true, true, true}, {"A began 1", "B began 1", "C began 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The probes live for one pass of the loop, so each case starts with only its own three
        // registered.
        auto a = probe("A", 0, c.swallows[0], c.claims[0]);
        auto b = probe("B", 1, c.swallows[1], c.claims[1]);
        auto cc = probe("C", 2, c.swallows[2], c.claims[2]);
        EXPECT_EQ(tap(), c.heard);
    }
}

TEST_F(TouchTest, CancelledReachesOnlyTheClaimers) {
    auto a = probe("A", 0);
    auto b = probe("B", 1, false, false);
    down(1);
    frames(1);
    // Both probes were asked about the touch; clearing those entries leaves only what follows the
    // claim.
    log.clear();
    manager().queueTouchCancelled(1, {0, 0});
    move(1); // the finger is gone: nothing more
    up(1);
    frames(1);
    EXPECT_EQ(log, Log{"A cancelled 1"});
}

TEST_F(TouchTest, SeveralFingersAreFollowedApart) {
    // A takes the left half, B the right.
    auto a = probe("A", 0, true);
    auto b = probe("B", 1, true);
    // A is asked first about both fingers and refuses finger 2 at x = 150, which is why "A began
    // 2" is logged before B gets it. B would take anything, but A swallows finger 1 before B is
    // asked.
    a->claim = [](const Touch& t) { return t.location.x < 100; };
    down(1, 50);
    down(2, 150);
    frames(1);
    move(1, 60);
    move(2, 160);
    frames(1);
    up(2, 170);
    move(1, 70);
    frames(1);
    up(1, 80);
    frames(1);
    EXPECT_EQ(log, (Log{"A began 1", "A began 2", "B began 2", "A moved 1", "B moved 2", "B ended 2",
                        "A moved 1", "A ended 1"}));
    // The last event A heard is the end at 80. The position before it is the move to 70, and the
    // start stays at 50 throughout.
    EXPECT_EQ(a->last.location, Vec2(80, 10));
    EXPECT_EQ(a->last.previous, Vec2(70, 10));
    EXPECT_EQ(a->last.start, Vec2(50, 10));
}

TEST_F(TouchTest, AFingerThatBeginsAgainWithoutEndingIsCancelledFirst) {
    auto a = probe("A", 0);
    a->claim = [](const Touch& t) { return t.location.x < 100; };
    down(1, 50);
    frames(1);
    // A held the old touch, so it is told of the cancel before being asked about the new one. At
    // 150 it declines, and the move and the up then reach nobody.
    down(1, 150); // the up was lost; this is a new touch A does not want
    move(1, 160);
    up(1, 170);
    frames(1);
    EXPECT_EQ(log, (Log{"A began 1", "A cancelled 1", "A began 1"}));
}

TEST_F(TouchTest, DelegatesRemovedDuringDispatchHearNothingMore) {
    struct Case {
        const char* name;
        // The owning pointers are passed by reference because one case resets b from inside A's
        // handler.
        std::function<void(std::unique_ptr<Probe>& a, std::unique_ptr<Probe>& b)> install;
        Log heard;
    };
    const Case cases[] = {
        {"A removes itself as it claims",
         [](auto& a, auto&) { a->onBegan = [p = a.get()](const Touch&) { touches().remove(p); }; },
         {"A began 1", "B began 1", "B moved 1", "B ended 1"}},
        {"A removes B before B is asked",
         [](auto& a, auto& b) { a->onBegan = [p = b.get()](const Touch&) { touches().remove(p); }; },
         {"A began 1", "A moved 1", "A ended 1"}},
        {"A destroys B before B is asked",
         [](auto& a, auto& b) { a->onBegan = [&b](const Touch&) { b.reset(); }; },
         {"A began 1", "A moved 1", "A ended 1"}},
        {"A removes B before B hears the end",
         [](auto& a, auto& b) { a->onEnded = [p = b.get()](const Touch&) { touches().remove(p); }; },
         {"A began 1", "B began 1", "A moved 1", "B moved 1", "A ended 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = probe("A", 0);
        auto b = probe("B", 1);
        c.install(a, b);
        EXPECT_EQ(tap(), c.heard);
        // Each case takes away exactly one of the two probes, whether by removing or by destroying
        // it.
        EXPECT_EQ(touches().size(), 1u);
    }
}

TEST_F(TouchTest, ADelegateAddedDuringDispatchFirstHearsTheNextEvent) {
    auto a = probe("A", 0);
    std::unique_ptr<Probe> late;
    a->onBegan = [&](const Touch&) {
        // The hook runs again for finger 2, and without this test it would replace the late probe
        // in the middle of that dispatch.
        if (!late) {
            late = std::make_unique<Probe>("L", log);
            touches().add(late.get(), -10, false);
        }
    };
    down(1);
    // All three events share one frame, so the newcomer is heard from the next event, not the next
    // frame. It misses this move because it never claimed finger 1, then is asked before A about
    // finger 2, as -10 sorts before 0.
    move(1);
    down(2);
    frames(1);
    up(1);
    up(2);
    frames(1);
    EXPECT_EQ(log, (Log{"A began 1", "A moved 1", "L began 2", "A began 2", "A ended 1", "L ended 2",
                        "A ended 2"}));
}

TEST_F(TouchTest, ADestroyedDelegateIsRemovedAutomatically) {
    auto a = probe("A", 0);
    auto b = probe("B", 1);
    down(1);
    frames(1);
    b.reset(); // while holding a claimed touch
    // The count drops at once, with no frame in between; the up that follows must not be sent to
    // the destroyed probe.
    EXPECT_EQ(touches().size(), 1u);
    log.clear();
    up(1);
    frames(1);
    EXPECT_EQ(log, Log{"A ended 1"});
    EXPECT_EQ(tap(2), (Log{"A began 2", "A moved 2", "A ended 2"}));
}

} // namespace
