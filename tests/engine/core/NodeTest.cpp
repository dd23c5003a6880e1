// The scene tree: where a node's content lands in its parent, conversions
// between world and node space, child order, and changes to the tree made
// while it enters or leaves the stage.
#include "CoreTest.h"

#include "engine/Actions.h"
#include "engine/Renderer.h"

#include <string>
#include <vector>

namespace {

using namespace eng;
using coretest::StageTest;

// Checks the node tree against a running stage that the fixture sets up afresh for each test.
// Geometry tests place nodes and compare boxes and points within 1e-3, because rotation and scale
// go through floating-point arithmetic. Tree tests use nodes that write their enter and exit steps
// to a shared log, some of them changing the tree from inside onExit, and compare both the log and
// the tree left behind. The opacity test draws real frames through a device that shows nothing.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3);
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

using NodeTest = StageTest;

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Size content;
        Vec2 position, anchor;
        float scaleX, scaleY, rotation;
        bool anchorMovesPosition;
        Rect box;
    };
    // Boxes are in the parent's space. In the last case the position places the unscaled corner:
    // the anchor then sits at (10 + 50, 20 + 25) = (60, 45), and the halved 50 by 25 box around it
    // starts at (35, 32.5). In the eighth turn, half the diagonal of a 100 square is 70.7107.
    const Case cases[] = {
        {"centred", {100, 50}, {200, 100}, {0.5f, 0.5f}, 1, 1, 0, true, {150, 75, 100, 50}},
        {"bottom-left anchor", {100, 50}, {200, 100}, {0, 0}, 1, 1, 0, true, {200, 100, 100, 50}},
        {"top-right anchor", {100, 50}, {200, 100}, {1, 1}, 1, 1, 0, true, {100, 50, 100, 50}},
        {"scaled about the anchor", {100, 50}, {200, 100}, {0.5f, 0.5f}, 2, 2, 0, true, {100, 50, 200, 100}},
        {"scaled per axis", {100, 50}, {200, 100}, {0, 0}, 2, 0.5f, 0, true, {200, 100, 200, 25}},
        {"flipped", {100, 50}, {200, 100}, {0, 0}, -1, 1, 0, true, {100, 100, 100, 50}},
        {"quarter turn", {100, 50}, {200, 100}, {0.5f, 0.5f}, 1, 1, 90, true, {175, 50, 50, 100}},
        {"quarter turn about a corner", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, true, {0, -100, 50, 100}},
        {"eighth turn",
         {100, 100},
         {0, 0},
         {0.5f, 0.5f},
         1,
         1,
         45,
         true,
         {-70.7107f, -70.7107f, 141.421f, 141.421f}},
        {"placed by its corner, scaled about its centre",
         {100, 50},
         {10, 20},
         {0.5f, 0.5f},
         0.5f,
         0.5f,
         0,
         false,
         {35, 32.5f, 50, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The node needs no parent, since its box depends only on its own settings.
        auto n = Node::create();
        n->setContentSize(c.content);
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setAnchorMovesPosition(c.anchorMovesPosition);
        expectRect(n->boundingBox(), c.box);
    }
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseOnScreen) {
    auto n = addNode();
    n->setRotation(90);
    // The y axis points up, so a clockwise quarter turn takes right to down and up to right.
    expectPoint(n->toWorldSpace({10, 0}), {0, -10});
    expectPoint(n->toWorldSpace({0, 10}), {10, 0});
}

TEST_F(NodeTest, ConversionsBetweenWorldAndNodeSpaceRoundTrip) {
    auto parent = addNode();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(30);
    auto child = addNode(parent.get());
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 20);
    // Unequal scales and a different rotation on each level make the order in which the transforms
    // are combined matter.
    child->setScaleX(1.5f);
    child->setScaleY(0.5f);
    child->setRotation(-60);

    // The child's anchor, seen from the world, is its own anchor point.
    const Vec2 anchorInWorld = parent->toWorldSpace(child->getPosition());
    // Half of the 40 by 20 content is (20, 10) from the corner. The AR calls measure from the
    // anchor, so the same spot reads (0, 0) there.
    expectPoint(child->toNodeSpace(anchorInWorld), {20, 10});
    expectPoint(child->toNodeSpaceAR(anchorInWorld), {0, 0});
    expectPoint(child->toWorldSpaceAR({0, 0}), anchorInWorld);

    for (Vec2 p : {Vec2(0, 0), Vec2(568, 320), Vec2(-300, 1000), Vec2(123.5f, -77.25f)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        for (const Node* n : {parent.get(), child.get()}) {
            expectPoint(n->toWorldSpace(n->toNodeSpace(p)), p);
            expectPoint(n->toWorldSpaceAR(n->toNodeSpaceAR(p)), p);
            // The two node spaces differ only by the anchor's offset in points, which for the
            // child is (20, 10) whatever p is.
            expectPoint(n->toNodeSpace(p) - n->toNodeSpaceAR(p),
                        {n->getAnchorPoint().x * n->getContentSize().width,
                         n->getAnchorPoint().y * n->getContentSize().height});
        }
    }
}

TEST_F(NodeTest, ChildrenAreOrderedByZAndStableWithinEqualZ) {
    auto parent = addNode();
    const std::pair<const char*, int> adds[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    int tag = 0;
    for (const auto& [name, z] : adds) {
        auto n = Node::create();
        n->userValue = name[0];
        // Tags run from 1 in the order of adding, so a is 1, b is 2 and c is 3, whatever their z.
        parent->addChild(n, z, ++tag);
    }
    auto order = [&] {
        std::string s;
        for (auto& c : parent->children())
            s += static_cast<char>(c->userValue);
        return s;
    };
    // z -1 gives d, z 0 gives b then e, z 1 gives a then c; equal z keeps the order of adding.
    EXPECT_EQ(order(), "dbeac");
    parent->reorderChild(parent->getChildByTag(2), 1); // b joins z 1, after those already there
    EXPECT_EQ(order(), "deacb");
    EXPECT_EQ(parent->getChildByTag(3)->userValue, 'c');
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(1);
    EXPECT_EQ(order(), "decb");
}

// Notes its stage steps; can be told to change the tree while leaving.
class Watched : public Node {
  public:
    // Belongs to the test and must be set before the node enters the stage, because onEnter writes
    // through it unchecked.
    std::vector<std::string>* log = nullptr;
    char name = '?';
    bool clearsChildrenOnExit = false;
    bool leavesParentOnExit = false;

    // The base call comes first and brings the children on stage, so in a subtree added whole the
    // children's lines precede the parent's.
    void onEnter() override {
        Node::onEnter();
        log->push_back(std::string(1, name) + " enter");
    }
    // Children are cleared before the node's own line, so their exits are logged first. Leaving
    // the parent comes last, once the base class has finished its exit, and happens while the
    // parent may still be in the middle of removing this node or walking its children.
    void onExit() override {
        if (clearsChildrenOnExit)
            removeAllChildren(true);
        log->push_back(std::string(1, name) + " exit");
        Node::onExit();
        if (leavesParentOnExit)
            removeFromParent();
    }
};

class TreeChangeTest : public StageTest {
  protected:
    // Log and name are set before addChild, since a running parent makes the new child enter at
    // once.
    RefPtr<Watched> watched(char name, Node* parent) {
        auto n = makeRef<Watched>();
        n->log = &log;
        n->name = name;
        parent->addChild(n);
        return n;
    }
    // Lives until the fixture is destroyed, which is after TearDown, so nodes leaving the stage
    // there can still write to it.
    std::vector<std::string> log;
};

TEST_F(TreeChangeTest, AParentMayRemoveItsChildrenAsItLeaves) {
    auto p = watched('P', stage.get());
    p->clearsChildrenOnExit = true;
    auto a = watched('a', p.get());
    auto b = watched('b', p.get());
    // This action never ends by itself, so a count of 0 below shows that the removal stopped it.
    a->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    log.clear();
    p->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"a exit", "b exit", "P exit"}));
    EXPECT_TRUE(p->children().empty());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->numberOfRunningActions(), 0);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(TreeChangeTest, AChildMayLeaveItsParentAsItLeavesTheStage) {
    const std::pair<const char*, bool> cases[] = {{"child removed", false}, {"parent removed", true}};
    for (const auto& [name, removeParent] : cases) {
        SCOPED_TRACE(name);
        auto p = watched('P', stage.get());
        auto a = watched('a', p.get());
        auto b = watched('b', p.get());
        auto c = watched('c', p.get());
        // In the first case b asks to leave while removeChild is already taking it out; in the
        // second, while its parent is taking all its children off stage. Neither may skip a
        // sibling or remove one in b's place.
        b->leavesParentOnExit = true;
        log.clear();
        if (removeParent)
            p->removeFromParent();
        else
            p->removeChild(b.get());
        EXPECT_EQ(b->parent(), nullptr);
        // Fatal on failure, because the next lines index both children.
        ASSERT_EQ(p->children().size(), 2u);
        EXPECT_EQ(p->children()[0], a);
        EXPECT_EQ(p->children()[1], c);
        // Removing the parent logs a, b, c and P; removing the child logs b alone.
        EXPECT_EQ(log.size(), removeParent ? 4u : 1u);
        EXPECT_EQ(a->isRunning(), !removeParent);
        // Clears the stage for the next case. After the second case p has already left, so this
        // call also covers a node without a parent.
        p->removeFromParent();
    }
}

TEST_F(TreeChangeTest, NodesAddedToARunningParentEnterOnce) {
    auto p = watched('P', stage.get());
    auto a = watched('a', p.get());
    EXPECT_EQ(log, (std::vector<std::string>{"P enter", "a enter"}));
    auto q = makeRef<Watched>();
    q->log = &log;
    q->name = 'Q';
    // Q is not on stage yet, so b joins it without entering.
    auto b = watched('b', q.get());
    log.clear();
    stage->addChild(q);
    EXPECT_EQ(log, (std::vector<std::string>{"b enter", "Q enter"}));
}

// Opacity as the node reports it and as it reaches draw().
class OpacityProbe : public Node {
  public:
    // Starts at -1, which no opacity can equal, so a node that was never drawn fails the
    // comparison.
    int drawn = -1;
    void draw(Renderer&, const Affine&, uint8_t opacity) override { drawn = opacity; }
};

TEST_F(NodeTest, DisplayedOpacityIsTheOpacityDrawn) {
    struct Level {
        uint8_t opacity;
        bool cascades;
    };
    struct Case {
        const char* name;
        Level grand, parent;
        uint8_t own;
        int shown;
    };
    // Each cascading level multiplies by opacity / 255: 255 * 128/255 * 128/255 is about 64. In
    // the last case the parent's own 64 is ignored but the grandparent's 128 still passes through
    // it: 200 * 128/255 is about 100.
    const Case cases[] = {
        {"nothing cascades", {128, false}, {64, false}, 200, 200},
        {"parent cascades", {128, false}, {128, true}, 255, 128},
        {"both cascade", {128, true}, {128, true}, 255, 64},
        {"cascade through a plain parent", {128, true}, {64, false}, 200, 100},
    };
    coretest::NullDevice device;
    Renderer renderer(device);
    manager().setRenderer(&renderer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = addNode();
        g->setOpacity(c.grand.opacity);
        g->setCascadeOpacity(c.grand.cascades);
        auto p = addNode(g.get());
        p->setOpacity(c.parent.opacity);
        p->setCascadeOpacity(c.parent.cascades);
        auto n = makeRef<OpacityProbe>();
        n->setOpacity(c.own);
        p->addChild(n);
        manager().draw();
        EXPECT_EQ(n->drawn, c.shown);
        EXPECT_EQ(n->displayedOpacity(), c.shown);
        g->removeFromParent();
    }
    // The renderer and device are locals, so the manager must let go of them before the test
    // returns.
    manager().setRenderer(nullptr);
}

} // namespace
