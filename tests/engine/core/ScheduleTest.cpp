// Per-frame updates and interval call-backs: when they fire, how they pause
// with their node, and changes made to them from inside a call-back.
#include "CoreTest.h"

#include <cmath>
#include <vector>

namespace {

using namespace eng;
using coretest::StageTest;

class Ticker : public Node {
  public:
    std::vector<float> steps;
    void update(float dt) override { steps.push_back(dt); }
};

class ScheduleTest : public StageTest {
  protected:
    std::vector<int> fired;
    // Records the frame of each call.
    std::function<void(float)> record() {
        return [this](float) { fired.push_back(frame); };
    }
};

TEST_F(ScheduleTest, IntervalCallBacksFireWithoutDrift) {
    struct Case {
        double interval;
        int frames;
        double framesPerFire;
    };
    // 0.1 cannot be held exactly; a thousand fires must still land on their frames.
    const Case cases[] = {{1.0, 600, 60}, {0.1, 6000, 6}, {0.5, 600, 30}, {0.025, 60, 1.5}, {0, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "every " << c.interval << " s");
        fired.clear();
        frame = 0;
        auto n = addNode();
        n->schedule("tick", c.interval, record());
        frames(c.frames);
        std::vector<int> want;
        for (int k = 1; k * c.framesPerFire <= c.frames + 1e-9; ++k)
            want.push_back(static_cast<int>(std::ceil(k * c.framesPerFire - 1e-9)));
        EXPECT_EQ(fired, want);
        n->removeFromParent();
    }
}

TEST_F(ScheduleTest, UpdateRunsEveryFrameWithTheFrameTime) {
    auto t = makeRef<Ticker>();
    stage->addChild(t);
    t->scheduleUpdate();
    t->scheduleUpdate(); // once is enough
    frames(3);
    t->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(t->steps, (std::vector<float>(3, static_cast<float>(coretest::kFrame))));
}

TEST_F(ScheduleTest, PausedSchedulesKeepTheirProgress) {
    auto t = makeRef<Ticker>();
    stage->addChild(t);
    t->scheduleUpdate();
    t->schedule("clock", 1.0f, record());
    frames(30);
    t->pause();
    frames(90);
    t->resume();
    frames(30);
    EXPECT_EQ(fired, std::vector<int>{150});
    EXPECT_EQ(t->steps.size(), 60u);
}

TEST_F(ScheduleTest, SchedulingAnExistingKeyReplacesItsIntervalAndFunction) {
    auto n = addNode();
    int old = 0;
    n->schedule("tick", 0.1f, [&](float) { ++old; });
    n->schedule("tick", 0.5f, record());
    frames(60);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fired, (std::vector<int>{30, 60}));
    n->unschedule("tick");
    EXPECT_FALSE(n->isScheduled("tick"));
    frames(60);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(ScheduleTest, CallBacksMayChangeSchedulesWhileTheyRun) {
    auto a = addNode();
    auto b = addNode();
    auto c = addNode();
    Node* cRaw = c.get();
    int bCalls = 0, cCalls = 0, added = 0;
    // a, in its first call: stops b, removes c with its schedules, adds one of its own,
    // and stops itself.
    a->schedule("first", 0, [&](float) {
        b->unschedule("b");
        cRaw->removeFromParent(true);
        a->schedule("added", 0, [&](float) { ++added; });
        a->unschedule("first");
        fired.push_back(frame);
    });
    b->schedule("b", 0, [&](float) { ++bCalls; });
    c->schedule("c", 0, [&](float) { ++cCalls; });
    c = nullptr; // removal frees it mid-step
    frames(3);
    EXPECT_EQ(fired, std::vector<int>{1});
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(cCalls, 0);
    EXPECT_EQ(added, 2); // from the next frame on
}

TEST_F(ScheduleTest, AnUpdateMayRemoveItsOwnNode) {
    class SelfRemoving : public Node {
      public:
        void update(float) override { removeFromParent(); }
    };
    {
        auto n = makeRef<SelfRemoving>();
        stage->addChild(n);
        n->scheduleUpdate();
        n->schedule("later", 0, [](float) { FAIL() << "ran after its node was removed"; });
    }
    frames(2);
    EXPECT_TRUE(stage->children().empty());
}

} // namespace
