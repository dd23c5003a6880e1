// Scene changes frame by frame (at once and by cross-fade), animation stopped
// and started, and the end of the game.
#include "CoreTest.h"

#include "engine/Actions.h"
#include "engine/Renderer.h"
#include "engine/TouchDispatcher.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace eng;
using coretest::CoreTest;
using Log = std::vector<std::string>;

// A scene that notes its stage steps, counts its frames and claims every touch.
class LoggedScene : public Scene, public TouchDelegate {
  public:
    // Keeps pointers to the log and the frame counter, so both must outlive the scene. The counter
    // is read at each note, which gives the frame of the event and not that of the creation.
    static RefPtr<LoggedScene> make(std::string name, Log& log, const int& frame) {
        auto s = makeRef<LoggedScene>();
        s->m_name = std::move(name);
        s->m_log = &log;
        s->m_frame = &frame;
        return s;
    }
    int ticks = 0;
    int touchesHeard = 0;

    // The base call comes first, then the note, then the touch and tick registrations. An interval
    // of 0 makes the tick run once per frame.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
        TouchDispatcher::instance().add(this, 0, false);
        schedule("tick", 0, [this](float) { ++ticks; });
    }
    // Undoes the touch registration, but leaves the tick scheduled, so a test can see whether the
    // manager cleaned the scene up.
    void onExit() override {
        note("exit");
        TouchDispatcher::instance().remove(this);
        Scene::onExit();
    }
    bool touchBegan(const Touch&) override {
        ++touchesHeard;
        return true;
    }

  private:
    void note(const char* what) { m_log->push_back(m_name + " " + what + " " + std::to_string(*m_frame)); }
    std::string m_name;
    Log* m_log = nullptr;
    const int* m_frame = nullptr;
};

class SceneManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        manager().setFrameSize(1136, 640);
        a = LoggedScene::make("A", log, frame);
        b = LoggedScene::make("B", log, frame);
    }
    // Both halves of the tap are only queued here; a later step has to deliver them.
    void tapNow() {
        manager().queueTouchBegan(1, {10, 10});
        manager().queueTouchEnded(1, {10, 10});
    }

    Log log;
    RefPtr<LoggedScene> a, b;
};

TEST_F(SceneManagerTest, RunSceneEntersAtOnce) {
    manager().runScene(a);
    EXPECT_EQ(manager().runningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    // No frame has been stepped yet, hence frame 0.
    EXPECT_EQ(log, Log{"A enter 0"});
}

TEST_F(SceneManagerTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    manager().runScene(a);
    frames(1);
    int marked = 0;
    // Given to b while it is off stage, so the action waits and shows the first frame in which b
    // really runs.
    b->runAction(CallBack::create([&] { marked = frame; }));
    manager().replaceScene(b);
    EXPECT_EQ(manager().runningScene(), a.get());
    EXPECT_EQ(log.size(), 1u);
    frames(1);
    // The old scene leaves before the new one enters; the new one runs in that frame.
    EXPECT_EQ(log, (Log{"A enter 0", "A exit 2", "B enter 2"}));
    EXPECT_EQ(manager().runningScene(), b.get());
    EXPECT_FALSE(a->isRunning());
    // A ticked in frame 1 only: it had left before frame 2 reached the scenes.
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_EQ(marked, 2);
    EXPECT_FALSE(a->isScheduled("tick")); // replaced scenes are cleaned up
}

TEST_F(SceneManagerTest, CrossFadeRunsBothScenesThenTheOldOneLeaves) {
    manager().runScene(a);
    manager().replaceSceneWithFade(b, 0.5);
    // 0.5 s at 60 frames a second is 30 frames, and the fade ends within the 30th. The tap in each
    // frame tries to reach a scene during the fade.
    for (int i = 1; i <= 30; ++i) {
        tapNow();
        frames(1);
        ASSERT_EQ(a->isRunning(), i < 30) << "frame " << i;
        EXPECT_EQ(manager().inTransition(), i < 30);
    }
    EXPECT_EQ(log, (Log{"A enter 0", "B enter 1", "A exit 30"}));
    EXPECT_EQ(manager().runningScene(), b.get());
    // Both scenes tick in all 30 frames, the old one even in the frame in which it leaves.
    EXPECT_EQ(a->ticks, 30);
    EXPECT_EQ(b->ticks, 30);
    // Touches made during the fade were dropped; the next one arrives.
    EXPECT_EQ(a->touchesHeard + b->touchesHeard, 0);
    tapNow();
    frames(1);
    EXPECT_EQ(b->touchesHeard, 1);
}

TEST_F(SceneManagerTest, AReplaceDuringACrossFadeEndsTheFadeFirst) {
    auto c = LoggedScene::make("C", log, frame);
    manager().runScene(a);
    manager().replaceSceneWithFade(b, 0.5);
    frames(10);
    manager().replaceScene(c);
    frames(1);
    // Only 10 of the 30 fade frames have passed. Frame 11 first completes the fade, so A leaves,
    // and then swaps B for C.
    EXPECT_EQ(log, (Log{"A enter 0", "B enter 1", "A exit 11", "B exit 11", "C enter 11"}));
    EXPECT_FALSE(manager().inTransition());
    tapNow();
    frames(1);
    EXPECT_EQ(c->touchesHeard, 1);
}

TEST_F(SceneManagerTest, NothingAdvancesWhileAnimationIsStopped) {
    coretest::NullDevice device;
    Renderer renderer(device);
    manager().setRenderer(&renderer);
    manager().runScene(a);
    auto n = Node::create();
    a->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    manager().replaceSceneWithFade(b, 0.5);
    frames(10);
    manager().stopAnimation();
    tapNow();
    // Steps the manager directly, because frames() would also advance the test's own counter and
    // the exit below would be noted as frame 130 instead of 30.
    for (int i = 0; i < 100; ++i)
        manager().step(coretest::kFrame);
    EXPECT_EQ(manager().frames(), 10u);
    EXPECT_EQ(device.framesBegun, 10);
    // 60 points a second for 10 frames of 1/60 s makes 10 points.
    EXPECT_FLOAT_EQ(n->getPosition().x, 10);
    EXPECT_EQ(a->ticks, 10);
    EXPECT_EQ(b->ticks, 10);
    EXPECT_TRUE(manager().inTransition());
    EXPECT_DOUBLE_EQ(manager().time(), 10 * coretest::kFrame);

    manager().startAnimation();
    // The fade resumes where it stopped: 10 frames before and 20 now complete its 30.
    frames(20);
    EXPECT_EQ(log, (Log{"A enter 0", "B enter 1", "A exit 30"}));
    EXPECT_FLOAT_EQ(n->getPosition().x, 30); // cleaned up as it left in frame 30
    EXPECT_EQ(device.framesBegun, 30);
    // The tap queued while stopped is not delivered later either.
    EXPECT_EQ(b->touchesHeard, 0);
    manager().setRenderer(nullptr);
}

TEST_F(SceneManagerTest, EndTakesTheSceneOffStageAndStopsTime) {
    manager().runScene(a);
    auto n = Node::create();
    a->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(5);
    manager().end();
    EXPECT_TRUE(manager().hasEnded());
    EXPECT_EQ(log, (Log{"A enter 0", "A exit 5"}));
    // The test's counter moves on to 15, but the manager's count and the node stay at 5.
    frames(10);
    EXPECT_EQ(manager().frames(), 5u);
    EXPECT_FLOAT_EQ(n->getPosition().x, 5);
}

TEST_F(SceneManagerTest, ThePersistentNodeRunsAcrossSceneChangesButNotWhileStopped) {
    manager().runScene(a);
    Node* keeper = manager().persistentNode();
    // Asking again gives the same node, not a new one.
    ASSERT_EQ(keeper, manager().persistentNode());
    EXPECT_TRUE(keeper->isRunning());
    int steps = 0;
    keeper->schedule("count", 0, [&](float) { ++steps; });
    keeper->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    manager().replaceScene(b);
    frames(10);
    manager().replaceSceneWithFade(a, 0.5);
    frames(10);
    // 10 frames under a, 10 under b and 10 in the fade back to a, with no step lost or doubled at
    // the changes.
    EXPECT_EQ(steps, 30);
    EXPECT_FLOAT_EQ(keeper->getPosition().x, 30);
    manager().stopAnimation();
    frames(10);
    manager().startAnimation();
    frames(30);
    // The 10 stopped frames add nothing: 30 + 30 = 60, which is also exactly the one second the
    // move needs to reach 60.
    EXPECT_EQ(steps, 60);
    EXPECT_FLOAT_EQ(keeper->getPosition().x, 60);
    // It belongs to no scene and is never drawn.
    EXPECT_EQ(keeper->parent(), nullptr);
}

} // namespace

// Needs a child process, which a browser build cannot start.
#if GTEST_HAS_DEATH_TEST
TEST_F(SceneManagerTest, ScenesStillRunningAtExitAreTornDownSafely) {
    // The game ends without tearing its scene down; the process exit does it.
    EXPECT_EXIT(
        {
            manager().runScene(a);
            auto n = Node::create();
            a->addChild(n);
            n->runAction(MoveBy::create(1, {60, 0}));
            a = nullptr;
            b = nullptr;
            frames(1);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
#endif
