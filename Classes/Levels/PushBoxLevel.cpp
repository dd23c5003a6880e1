/*
 * Moves a box in fixed jumps round a rectangle and judges one tap by where the box stands. newTurn
 * places the boxes on a random corner, startTurn a second later fixes the direction, the order of
 * corners and the pace, and runTo then makes each jump and schedules the next as an action of
 * redBox. buttonPressed ends that chain by stopping the action and tests the position with
 * boxInWindow. The position is kept as whole offsets from the screen centre in boxX and boxY, and
 * placeBox sets them together with the sprite.
 */
#include "Levels/PushBoxLevel.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// Jumps since the box was last inside the window. One count for the whole
// run of the game: a new round or a new visit goes on from it.
int stepsOutside = 0;

RefPtr<TouchableSprite> makeWindow(const std::string& image) {
    return TouchableSprite::createWithFile(image, 0, 0, 0, true, false, TouchPriority::kWidget, true);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void PushBoxLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;
    addBackground("level_6_background.png");

    auto window = makeWindow(format(kWindowImage, 1));
    window->setPosition(Vec2(cx, cy + kWindowRise));
    windowFrame = window.get();

    // Both cover the whole screen; the arrow, never fully opaque, takes no touch.
    auto arrow = TouchableSprite::createWithFile("arrow_down_0.png", 0, 1136, 768, true, true,
                                                 TouchPriority::kWidget, true);
    arrow->setTouchAnchorPoint(Vec2(0.5f, 0.7f));
    arrow->setLitFileTexture("arrow_down_1.png");
    arrow->setPosition(Vec2(cx, cy + 44));
    arrow->setOpacity(0);
    pushArrow = arrow.get();

    auto button = TouchableSprite::createWithFile("push_text_0.png", 0, 1136, 768, false, false,
                                                  TouchPriority::kWidget, true);
    button->setLitFileTexture("push_text_1.png");
    button->setBeganAction([this](Ref* sender) { buttonPressed(sender); }, nullptr);
    button->setPosition(Vec2(cx, cy));
    button->setOpacity(0);
    pushButton = button.get();

    auto makeBox = [this](const char* image, Color3 colour) {
        auto box = Sprite::create(image);
        box->setColor(colour);
        addChild(box, 0);
        return box.get();
    };
    trailBox2 = makeBox("whitebox_102x102.png", kTrailColour2);
    trailBox1 = makeBox("whitebox_102x102.png", kTrailColour1);
    for (Sprite* trail : {trailBox1, trailBox2}) {
        trail->setBlendFunc(BlendFunc::multiply());
        trail->setOpacity(220);
    }
    redBox = makeBox("whitebox_102x102_s.png", kRed);
    placeBox(boxPos[0][0], boxPos[0][1]);
    trailBox1->setPosition(redBox->getPosition());
    trailBox2->setPosition(redBox->getPosition());

    // Over the boxes, so the window frames the box passing under it.
    auto front = Node::create();
    front->addChild(window, 0);
    front->addChild(arrow, 1);
    front->addChild(button, 1);
    addChild(front, 0);
    overlay = front.get();

    addLevelFrame("Tap screen when red box is completely\ninside the window.");
}

void PushBoxLevel::placeBox(int x, int y) {
    boxX = x;
    boxY = y;
    redBox->setPosition(screenCenter + Vec2(static_cast<float>(x), static_cast<float>(y)));
}

// --- rounds ------------------------------------------------------------------------------

void PushBoxLevel::newTurn() {
    // Drops a press in progress; both wait for the box to start.
    for (TouchableSprite* t : {pushArrow, pushButton}) {
        t->setStatus(true);
        t->setStatus(false);
    }

    const std::string image = format(kWindowImage, roundIndex() + 1);
    // The window is replaced only when the round's image differs, so a repeated round keeps its
    // node. The new one goes in at z 0, beneath the arrow and the button at z 1.
    if (windowFrame->getNormalTextureName() != image) {
        windowFrame->removeFromParent(true);
        auto window = makeWindow(image);
        window->setPosition(Vec2(screenCenter.x, screenCenter.y + kWindowRise));
        overlay->addChild(window, 0);
        windowFrame = window.get();
    }

    // The pause group (the boxes) has been cleared.
    cornerIndex = static_cast<int>(eng::arc4random() % 4);
    placeBox(boxPos[cornerIndex][0], boxPos[cornerIndex][1]);
    trailBox1->setPosition(redBox->getPosition());
    trailBox2->setPosition(redBox->getPosition());
    redBox->setColor(kRed);
    trailBox1->setColor(kTrailColour1);
    trailBox2->setColor(kTrailColour2);
    redBox->runAction(delayedCall(1.0, [this] { startTurn(); }));
}

void PushBoxLevel::startTurn() {
    DropMenu::go(0, false);
    pushArrow->setStatus(true);
    pushButton->setStatus(true);

    const double lap = jitteredTime(perRound(velocityIncrease));
    const int direction = (eng::arc4random() & 1u) ? -1 : 1;
    // Lists the corners in travel order from the start corner. From corner 1 with direction -1
    // this gives 1, 0, 3, 2; adding 4 before the remainder keeps the index from going negative.
    // After four steps cornerIndex is back at the start.
    for (int i = 0; i < 4; ++i) {
        pathCorners.x[i] = boxPos[cornerIndex][0];
        pathCorners.y[i] = boxPos[cornerIndex][1];
        cornerIndex = (cornerIndex + direction + 4) % 4;
    }
    fromCorner = 0;
    toCorner = 1;
    stepDelay = static_cast<float>(lap / 9);
    redBox->runAction(delayedCall(stepDelay, [this] { runTo(); }));
}

// --- the jumps -----------------------------------------------------------------------------

bool PushBoxLevel::boxInWindow(int x, int y, float windowLeft, float windowRight) {
    // With a window from -157 to 157 the box counts at x = -106, 0 and 106, since 106 + 51 = 157
    // is still inside. Comparing y exactly works because the box moves in whole steps from corner
    // to corner.
    return static_cast<float>(x) - kBoxHalf >= windowLeft &&
           static_cast<float>(x) + kBoxHalf <= windowRight && y == boxPos[0][1];
}

bool PushBoxLevel::boxInWindow() const {
    const float half = windowFrame->boundingBox().size.width * 0.5f;
    const float windowX = windowFrame->getPosition().x - screenCenter.x;
    return boxInWindow(boxX, boxY, windowX - half, windowX + half);
}

void PushBoxLevel::runTo() {
    // Twelve jumps from the middle of the top side lead to the middle of the bottom side: 4 to the
    // corner, 4 down and 4 back. The second comparison below only reads the count, so a jump
    // outside the window adds exactly one.
    if (boxInWindow()) {
        stepsOutside = 0;
        Audio::device().playEffect("red_dot.mp3", false);
    } else if (++stepsOutside != 12 && stepsOutside != 13) {
        // Silent for two jumps about opposite the window.
        Audio::device().playEffect("red_dot.mp3", false);
    }
    const Vec2 at = redBox->getPosition();
    log("Run: (%d, %d)", static_cast<int>(at.x), static_cast<int>(at.y));

    // The corner is met exactly, as 848 and 424 are multiples of 106. The two indexes wrap in
    // different calls: from 3, to 4 becomes 3, 0, and at the next corner 4, 1 becomes 0, 1, so one
    // else-if is enough.
    if (boxX == pathCorners.x[toCorner] && boxY == pathCorners.y[toCorner]) {
        ++fromCorner;
        if (++toCorner > 3)
            toCorner = 0;
        else if (fromCorner > 3)
            fromCorner = 0;
        log("From: (%d, %d)\nTo: (%d, %d)", pathCorners.x[fromCorner], pathCorners.y[fromCorner],
            pathCorners.x[toCorner], pathCorners.y[toCorner]);
    }

    // A long side joins corners of opposite x.
    int dx = 0, dy = 0;
    // The x offsets there are -424 and 424 and sum to 0; on a short side both have the same sign
    // and sum to 848 or -848.
    if (pathCorners.x[toCorner] + pathCorners.x[fromCorner] == 0)
        dx = pathCorners.x[toCorner] > 0 ? kStep : -kStep;
    else
        dy = pathCorners.y[toCorner] > 0 ? kStep : -kStep;

    // Back to front: each copy takes the place of the one ahead before that one moves. In the
    // opposite order all three would end up on one spot.
    trailBox2->setPosition(trailBox1->getPosition());
    trailBox1->setPosition(redBox->getPosition());
    placeBox(boxX + dx, boxY + dy);
    redBox->runAction(delayedCall(stepDelay, [this] { runTo(); }));
}

// --- the tap -------------------------------------------------------------------------------

void PushBoxLevel::buttonPressed(Ref*) {
    // While the pause menu rises the box stands still: a box frozen in the
    // window is no catch.
    if (isPaused())
        return;
    // Switched off first, so that a round takes one tap. Stopping redBox also drops the pending
    // runTo, and the box stays on the spot being judged.
    pushArrow->setStatus(false);
    pushButton->setStatus(false);
    for (Sprite* box : {redBox, trailBox1, trailBox2})
        box->stopAllActions();
    if (boxInWindow()) {
        Audio::device().playEffect("beep1.mp3", false);
        redBox->setColor(kRed);
        reportComplete(1.0);
    } else {
        Audio::device().playEffect("error.mp3", false);
        redBox->runAction(TintTo::create(0.5, kMissGrey));
        reportMistake(1.0);
    }
}
