/*
 * Plays a colour-word game against the clock: a word names one colour and is drawn in another or
 * the same, and the player taps the box of the named colour. A turn is a chain of calls: showTurn
 * flips the word open, showBoxes deals the colours, touchTile judges the tap, and hideTurn folds
 * it all and calls showTurn again. The flag monitoring gates the chain, so clearing it in timeIsUp
 * ends the loop at its next step.
 */
#include "Levels/ChoiseColorLevel.h"

#include <utility>

#include "General/VVTouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr int kBackgroundTag = 10;
constexpr int kRedLayerTag = 11;
constexpr int kWordTag = 12;
constexpr int kLevelZ = 1;
constexpr int kFlashZ = 3;
constexpr float kWordScale = 2;
constexpr double kFlip = 0.1;
} // namespace

// --- creation ------------------------------------------------------------------------

void ChoiseColorLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;
    const Color3 grey = boxColors[kGrey];

    addBackground(kBackground, false, kLevelZ)->setTag(kBackgroundTag);
    auto separator = Sprite::create("separator.png");
    separator->setPosition(screenCenter);
    addChild(separator, kLevelZ);

    // All four boxes are made once; showBoxes later shows the first difficulty + 1 of them.
    // touchTile gets the index back from the tag, so the tags must stay consecutive.
    for (int i = 0; i < kMaxColors; ++i) {
        auto b = VVTouchableSprite::createFromFile("whitebox_102x102_s.png", kFirstBoxTag + i, false, 70, 70);
        // They answer at any opacity.
        b->setOpacityControl(false);
        b->setColor(grey);
        b->setEnable(false);
        b->setVisible(false);
        b->setPosition(cx, cy - 130);
        b->setEndedAction(this, &ChoiseColorLevel::touchTile);
        addChild(b, kLevelZ, kFirstBoxTag + i);
        boxes[i] = b.get();
    }
    boxWidth = boxes[0]->getContentSize().width;

    auto w = BitmapLabel::create("TEST", "Font_63pt_white.fnt");
    w->setAlignment(TextAlign::Center);
    w->setColor(grey);
    w->setScale(kWordScale);
    w->setVisible(false);
    w->setPosition(cx, cy + 130);
    addChild(w, kLevelZ, kWordTag);
    word = w.get();

    auto flash = ColorLayer::create(Color4(255, 0, 0, 255), winSize.width, winSize.height);
    flash->setPosition(0, 0);
    flash->setVisible(false);
    addChild(flash, kFlashZ, kRedLayerTag);
    redLayer = flash.get();

    counter.create(this, winSize, kLevelZ);
    counter.reset(target);

    addLevelFrame("Tap the box which color is written.");
    DropMenu::setTimeType(roundTimes, Vec2(cx, winSize.height - 50), 40, Color3(0, 0, 0), false);
    wantTimeIsUp();
    DropMenu::setRatings(ratings, false);
    DropMenu::setTotalRatings(totalRatings);
    useEffects({"beep1.mp3"});
}

// The offsets lie symmetrically about 0, with a wider step for fewer boxes. With w = 102, two
// boxes stand at -127.5 and 127.5, four at -275.4, -91.8, 91.8 and 275.4. An n other than 2 or 3
// is spaced as four.
float ChoiseColorLevel::boxOffset(int i, int n, float w) {
    const float k = static_cast<float>(i);
    switch (n) {
    case 2:
        return 2.5f * w * (k - 0.5f);
    case 3:
        return 2.3f * w * (k - 1.0f);
    default:
        return 1.8f * w * (k - 1.5f);
    }
}

// Sorting by random keys puts the colours in random order: keys {700, 20, 400} with colours {0, 1,
// 2} end as {20, 400, 700} with {1, 2, 0}. Each pass leaves its largest key last, so the next one
// can stop a place earlier.
void ChoiseColorLevel::shuffleColors(int* keys, int* colors, int n) {
    // An exchange sort: only a strictly larger key moves back.
    for (int pass = 0; pass < n - 1; ++pass)
        for (int i = 0; i + 1 < n - pass; ++i)
            if (keys[i] > keys[i + 1]) {
                std::swap(keys[i], keys[i + 1]);
                std::swap(colors[i], colors[i + 1]);
            }
}

// --- a round ---------------------------------------------------------------------------

void ChoiseColorLevel::resetElementsState() {
    monitoring = false;
    prevColor = kNoColor;
    // Height 0 is the folded state from which showTurn opens the word; the boxes below start the
    // same way for showBoxes.
    word->setScaleY(0);
    word->setVisible(false);
    word->setColor(boxColors[kGrey]);
    for (VVTouchableSprite* b : boxes) {
        b->setVisible(false);
        b->setOpacity(0);
        b->setScaleY(0);
    }
    redLayer->setVisible(false);
    redLayer->setOpacity(0);
}

void ChoiseColorLevel::newTurn() {
    log("newTurn...");
    resetElementsState();
    // A replay keeps the frame's score of the attempt before; an attempt
    // with no right answer must not inherit it.
    DropMenu::setCurrentResult(0);
    counter.reset(target);
    const float d = DropMenu::go(0.9f, true);
    runAction(delayedCall(d + 1.0, [this] { startMonitoring(); }));
}

void ChoiseColorLevel::startMonitoring() {
    correctCount = 0;
    redLayer->setVisible(false);
    monitoring = true;
    showTurn();
}

void ChoiseColorLevel::showTurn() {
    if (!monitoring)
        return;
    const auto n = static_cast<uint32_t>(difficulty + 1);
    // With two colours in play the words simply alternate. difficulty must be at least 1: a single
    // colour could never differ from the word before, and the loop would not end. After a reset
    // prevColor is 8, which no draw can equal, so the first draw stands.
    do
        workColor = static_cast<int>(eng::arc4random() % n);
    while (workColor == prevColor);
    prevColor = workColor;
    textColor = static_cast<int>(eng::arc4random() % n);

    word->setText(colorWords[workColor]);
    word->setColor(boxColors[textColor]);
    word->setVisible(true);
    // The boxes follow only when the word is fully open. Time can run out during the flip, so
    // showBoxes tests monitoring again.
    word->runAction(
        Sequence::create({ScaleTo::create(kFlip, kWordScale), CallBack::create([this] { showBoxes(); })}));
    Audio::device().playEffect("card_flip_up.mp3", false);
}

void ChoiseColorLevel::showBoxes() {
    if (!monitoring)
        return;
    const int n = difficulty + 1;
    int keys[kMaxColors] = {};
    for (int i = 0; i < n; ++i) {
        keys[i] = static_cast<int>(eng::arc4random() % 1000);
        workBoxColor[i] = i;
    }
    shuffleColors(keys, workBoxColor, n);
    for (int i = 0; i < n; ++i) {
        VVTouchableSprite* b = box(i);
        b->setOpacity(255);
        b->setVisible(true);
        b->setColor(boxColors[workBoxColor[i]]);
        b->setPosition(screenCenter.x + boxOffset(i, n, boxWidth), b->getPosition().y);
        b->setEnable(true);
        b->runAction(ScaleTo::create(kFlip, 1.0f));
    }
}

void ChoiseColorLevel::hideTurn() {
    word->runAction(ScaleTo::create(kFlip, kWordScale, 0));
    // All four boxes fold, even those not in play, so the last one can carry the call-back in
    // every round and showTurn runs once per turn, after the fold.
    for (int i = 0; i < kMaxColors; ++i) {
        if (i == kMaxColors - 1)
            box(i)->runAction(Sequence::create(
                {ScaleTo::create(kFlip, 1.0f, 0), CallBack::create([this] { showTurn(); })}));
        else
            box(i)->runAction(ScaleTo::create(kFlip, 1.0f, 0));
    }
}

void ChoiseColorLevel::setColorTileEnable(bool enable) {
    for (VVTouchableSprite* b : boxes)
        b->setEnable(enable);
}

void ChoiseColorLevel::touchTile(VVTouchableSprite* tapped) {
    if (!monitoring) {
        Audio::device().playEffect("error.mp3", false);
        return;
    }
    // Disabled first, so that a turn takes one tap; showBoxes enables the boxes in play again. Tag
    // 23 gives index 2, and the colour dealt to that box is compared with the word's meaning, not
    // its ink.
    setColorTileEnable(false);
    const bool correct = workBoxColor[tapped->tag() - kFirstBoxTag] == workColor;
    hideTurn();
    showResult(correct);
}

void ChoiseColorLevel::showResult(bool correct) {
    redLayer->setVisible(true);
    if (!correct) {
        Audio::device().playEffect("error.mp3", false);
        redLayer->setColor(Color3(255, 0, 0));
        // The flash rises to 80 of 255 and fades within 0.2 s. The count stays as it was, and
        // hideTurn has already started the way to the next word.
        redLayer->runAction(Sequence::create({FadeTo::create(0.1, 80), FadeTo::create(0.1, 0)}));
        return;
    }
    Audio::device().playEffect("card_match.mp3", false);
    redLayer->setOpacity(0);
    correctCount += 1;
    DropMenu::setCurrentResult(correctCount);
    counter.show(correctCount);
}

// --- the level frame's call-backs ---------------------------------------------------------

void ChoiseColorLevel::timeIsUp() {
    log("ChoiseColorLevel: timeIsUp.");
    // A flip already under way is not stopped here; its call-back finds the flag cleared and
    // returns.
    monitoring = false;
}

void ChoiseColorLevel::changeDiff() {
    log("ChoiseColorLevel: changeDiff.");
    // Round 0 plays with two colours. difficulty must not exceed 3, because difficulty + 1 indexes
    // the four boxes and words.
    if (!currentRound()) {
        difficulty = 1;
        return;
    }
    difficulty = currentRound();
    target = perRound(ratings)[0];
}
