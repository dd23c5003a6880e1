// The page's pointers as the engine's touches: a tap whose press and release
// arrive before one frame still reaches the widgets as a tap, and fingers get
// touch ids of their own.
#include "engine/core/CoreTest.h"

#include "engine/TouchDispatcher.h"
#include "host/web/PointerRelay.h"

#include <string>
#include <vector>

namespace {

using coretest::StageTest;
using Log = std::vector<std::string>;

class Recorder : public eng::TouchDelegate {
  public:
    // Keeps a reference to the counter, not its value, so each entry gets the frame number at the
    // moment of the touch.
    explicit Recorder(const int& frame) : m_frame(frame) {}
    Log log;
    bool touchBegan(const eng::Touch& t) override {
        note("began", t);
        return true;
    }
    void touchMoved(const eng::Touch& t) override { note("moved", t); }
    void touchEnded(const eng::Touch& t) override { note("ended", t); }
    void touchCancelled(const eng::Touch& t) override { note("cancelled", t); }

  private:
    void note(const char* what, const eng::Touch& t) {
        // Writes phase, touch id and frame, for instance "ended 0 @2" for id 0 ending on frame 2.
        log.push_back(std::string(what) + " " + std::to_string(t.id) + " @" + std::to_string(m_frame));
    }
    const int& m_frame;
};

class PointerRelayTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // Registered after the base set-up and removed before its tear-down; the dispatcher is
        // handed a pointer to a member of this fixture, so it must not stay registered beyond the
        // test.
        eng::TouchDispatcher::instance().add(&recorder, 0, false);
    }
    void TearDown() override {
        eng::TouchDispatcher::instance().remove(&recorder);
        StageTest::TearDown();
    }
    // One browser animation frame, as the web program runs it.
    void browserFrame() {
        relay.beforeFrame();
        frames(1);
        relay.afterFrame();
    }

    Recorder recorder{frame};
    web::PointerRelay relay{eng::SceneManager::instance()};
};

// The release is held until the second frame; the third frame shows that nothing more follows.
TEST_F(PointerRelayTest, PressAndReleaseBeforeOneFrameArriveOnTwoFrames) {
    relay.down(1, true, {100, 100});
    relay.up(1, {100, 100});
    browserFrame();
    browserFrame();
    browserFrame();
    EXPECT_EQ(recorder.log, (Log{"began 0 @1", "ended 0 @2"}));
    EXPECT_EQ(relay.activeCount(), 0);
}

TEST_F(PointerRelayTest, AReleaseAfterItsPressWasHandledIsNotHeld) {
    relay.down(1, true, {100, 100});
    browserFrame();
    relay.move(1, {110, 100});
    relay.up(1, {120, 100});
    browserFrame();
    // The press went out on frame 1, so the move and the release can share frame 2.
    EXPECT_EQ(recorder.log, (Log{"began 0 @1", "moved 0 @2", "ended 0 @2"}));
}

TEST_F(PointerRelayTest, APressWhileAReleaseIsHeldEndsTheOldTouchFirst) {
    // A double click faster than a frame: the second press must not be taken for the first.
    relay.down(1, true, {100, 100});
    relay.up(1, {100, 100});
    relay.down(1, true, {100, 100});
    relay.up(1, {100, 100});
    for (int i = 0; i < 3; ++i)
        browserFrame();
    // The second press forces out the held release, giving three events on frame 1; only the
    // second release waits for frame 2.
    EXPECT_EQ(recorder.log, (Log{"began 0 @1", "ended 0 @1", "began 0 @1", "ended 0 @2"}));
}

TEST_F(PointerRelayTest, FingersTakeTheLowestFreeIdsAfterTheMouse) {
    relay.down(7, false, {10, 10});
    relay.down(9, false, {20, 20});
    browserFrame();
    relay.up(7, {10, 10});
    browserFrame();
    relay.down(11, false, {30, 30});
    relay.cancel(9, {20, 20});
    browserFrame();
    // Id 0 stays with the mouse. Pointers 7 and 9 get 1 and 2, and once 7 has gone, pointer 11
    // takes the freed 1 rather than 3.
    EXPECT_EQ(recorder.log, (Log{"began 1 @1", "began 2 @1", "ended 1 @2", "began 1 @3", "cancelled 2 @3"}));
    EXPECT_EQ(relay.activeCount(), 1);
}

TEST_F(PointerRelayTest, MovesOfAnUnknownOrReleasedPointerAreDropped) {
    relay.move(3, {5, 5});
    relay.up(3, {5, 5});
    relay.down(1, true, {100, 100});
    relay.up(1, {100, 100});
    // The release is still held here, yet the pointer already counts as released, so no "moved"
    // entry appears.
    relay.move(1, {150, 100});
    browserFrame();
    browserFrame();
    EXPECT_EQ(recorder.log, (Log{"began 0 @1", "ended 0 @2"}));
}

} // namespace
