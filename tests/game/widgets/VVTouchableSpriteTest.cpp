// The tile widget through real touch dispatch and 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "General/VVTouchableSprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/GameDriver.h"

#include "WidgetStage.h"

namespace {

constexpr eng::Vec2 kCentre{568, 320};
constexpr float kHalf = 51; // whitebox_102x102_s.png

using Names = std::vector<std::string>;

class VVTouchableSpriteTest : public widgettest::WidgetStage {
  protected:
    VVTouchableSpriteTest() {
        // 142 is the tile's own tag, which the call-back test reads back. The two zeros at the end
        // are the extra width and height.
        tile = addTile(VVTouchableSprite::createFromFile("whitebox_102x102_s.png", 142, false, 0, 0));
    }

    // Takes and returns the reference, so a creation call can be wrapped and its result kept in
    // one statement.
    eng::RefPtr<VVTouchableSprite> addTile(eng::RefPtr<VVTouchableSprite> t) {
        t->setPosition(kCentre);
        t->setBeganAction(record("began"));
        t->setMovedAction(record("moved"));
        t->setEndedAction(record("ended"));
        layer->addChild(t);
        return t;
    }
    VVTouchableSprite::Selector record(std::string what) {
        // The call-back is handed the tile itself, so its tag is noted along with the name of the
        // event.
        return [this, what](VVTouchableSprite* t) {
            names.push_back(what);
            tags.push_back(t->tag());
        };
    }

    eng::RefPtr<VVTouchableSprite> tile;
    Names names;
    std::vector<int> tags;
};

struct Level {
    // Starts at a value no tile in these tests is created with, so a call that never came shows
    // up.
    int touched = -1;
    void touchTile(VVTouchableSprite* t) { touched = t->tag(); }
};

TEST_F(VVTouchableSpriteTest, EndedCallBackReceivesTheTile) {
    Level level;
    // This takes the place of the recording call-back, which is why only "ended" and a single tag
    // are listed below.
    tile->setBeganAction(&level, &Level::touchTile);
    game.tap(kCentre);
    EXPECT_EQ(level.touched, 142);
    EXPECT_EQ(names, Names{"ended"});
    EXPECT_EQ(tags, std::vector<int>{142});
    EXPECT_EQ(tile->getTag(), -1) << "the creation tag is the tile's own, not the node tag";
}

TEST_F(VVTouchableSpriteTest, HitRectangleFollowsAnchorAndScale) {
    struct Row {
        float scale, extra;
        eng::Vec2 offset;
        bool accepted;
    };
    // At scale 0.5 the drawing reaches 25.5 from the centre, but the part that counts runs from
    // -25.5 to 0 on both axes, as if the scale were applied twice. At full size the margin of 70
    // gives 35 to each side, so 51 + 35 = 86 hits and 87 misses.
    const Row rows[] = {
        // Half size about the centre: only the lower-left quarter of the drawing counts.
        {0.5f, 0, {-20, -20}, true},
        {0.5f, 0, {-kHalf / 2, -kHalf / 2}, true},
        {0.5f, 0, {0, 0}, true},
        {0.5f, 0, {20, -20}, false},
        {0.5f, 0, {-20, 20}, false},
        {0.5f, 0, {20, 20}, false},
        // Full size: the whole image plus the margins (the colour tiles' 70 by 70).
        {1, 70, {kHalf + 35, kHalf + 35}, true},
        {1, 70, {-kHalf - 35, -kHalf - 35}, true},
        {1, 70, {kHalf + 36, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "scale " << r.scale << " margins " << r.extra << " offset "
                                          << r.offset.x << "," << r.offset.y);
        tile->removeFromParent();
        // The margins are fixed at creation, so each row needs a new tile.
        tile =
            addTile(VVTouchableSprite::createFromFile("whitebox_102x102_s.png", 1, false, r.extra, r.extra));
        tile->setScale(r.scale);
        names.clear();
        game.tap(kCentre + r.offset);
        EXPECT_EQ(names, r.accepted ? (Names{"began", "ended"}) : Names{});
    }
}

TEST_F(VVTouchableSpriteTest, SecondFingerIsRefusedWhileTheFirstPresses) {
    game.press(kCentre, 0);
    // This point lies well inside the image, so the press already under way is the only reason to
    // refuse the second finger. Its release must not end the first finger's press either.
    game.press({kCentre.x + 10, kCentre.y}, 1);
    game.release({kCentre.x + 10, kCentre.y}, 1);
    EXPECT_EQ(names, Names{"began"});
    game.release(kCentre, 0);
    EXPECT_EQ(names, (Names{"began", "ended"}));
}

TEST_F(VVTouchableSpriteTest, DraggingOffGivesThePressUp) {
    game.press(kCentre);
    // 30 is still inside the half width of 51 and is reported, unlike with TouchableSprite. 80 is
    // outside: it is reported once and gives the press up, so the move to 90 and the release go
    // unheard.
    game.move({kCentre.x + 30, kCentre.y});
    game.move({kCentre.x + 80, kCentre.y});
    game.move({kCentre.x + 90, kCentre.y});
    game.release({kCentre.x + 90, kCentre.y});
    EXPECT_EQ(names, (Names{"began", "moved", "moved"}));
    game.tap(kCentre);
    EXPECT_EQ(names, (Names{"began", "moved", "moved", "began", "ended"}));
}

TEST_F(VVTouchableSpriteTest, ShowingATileEnablesItAgain) {
    tile->setEnable(false);
    game.tap(kCentre);
    EXPECT_TRUE(names.empty());
    tile->setVisible(false);
    // Showing the tile is what enables it, as nobody calls setEnable(true). A tile that should be
    // shown but stay off has to be disabled after it is shown.
    tile->setVisible(true);
    game.tap(kCentre);
    EXPECT_EQ(names, (Names{"began", "ended"}));
}

TEST_F(VVTouchableSpriteTest, GateOnAncestorsAndOpacity) {
    layer->setVisible(false);
    game.tap(kCentre);
    // The layer is shown again before the opacity drops, so each refused tap has exactly one
    // cause.
    layer->setVisible(true);
    tile->setOpacity(200);
    game.tap(kCentre);
    EXPECT_TRUE(names.empty());
    tile->setOpacityControl(false);
    game.tap(kCentre);
    EXPECT_EQ(names, (Names{"began", "ended"}));
}

TEST_F(VVTouchableSpriteTest, LitImageIsCutFromTheLitFileWithoutCaching) {
    tile->removeFromParent();
    tile = addTile(VVTouchableSprite::createFromFiles("t_small_ok0.png", "t_small_ok1.png", 5, true));
    ASSERT_NE(tile->frame(), nullptr);
    // Copied before the press, because frame() returns the lit frame while the finger is down.
    eng::Rect normalRect = tile->frame()->rect;
    game.press(kCentre);
    EXPECT_EQ(tile->frame()->texture->name(), "t_small_ok1.png");
    EXPECT_EQ(tile->frame()->rect, normalRect);
    game.release(kCentre);
    EXPECT_EQ(tile->frame()->name, "t_small_ok0.png");
    EXPECT_EQ(eng::SpriteFrameCache::instance().find("t_small_ok1.png"), nullptr);
}

TEST_F(VVTouchableSpriteTest, AskedAtPriorityTen) {
    // A swallowing button at priority 10 added later is asked after the tile,
    // one at 9 before it.
    for (int priority : {10, 9}) {
        auto cover =
            TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 0, 0, true, true, priority, true);
        cover->setPosition(kCentre);
        layer->addChild(cover);
        // The cover has no call-backs of its own, so an empty list means that it took the press
        // away from the tile.
        names.clear();
        game.tap(kCentre);
        EXPECT_EQ(names, priority == 10 ? (Names{"began", "ended"}) : Names{}) << "priority " << priority;
        cover->removeFromParent();
    }
}

} // namespace
