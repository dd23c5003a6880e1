/*
 * Runs a timed memory game in which each new figure in a window is compared with the one before
 * it. newTurn() shows a first figure and then calls buttonPressed() with null to push it out. From
 * then on a press slides the figure out, judge() scores the answer, and locateBlock() brings the
 * next figure and unlocks the buttons. The stored and previous values tie these steps together:
 * judge() must read them before the next locateBlock() changes them. timeIsUp() breaks the loop by
 * stopping the layer's actions.
 */
#include "Levels/MatchShapeLevel.h"

#include <algorithm>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// The order makes the window: figures slide in front of its back but behind the wall, and so show
// only through the opening.
constexpr int kWindowZ = 0;
constexpr int kFigureZ = 1;
constexpr int kWallZ = 2;
constexpr int kControlZ = 3;
constexpr int kMarkerZ = 4;
// The figures ride through the window 60 above the screen centre.
constexpr float kWindowRise = 60;
// A figure waits (and leaves) this far beyond the window's side, plus its width.
constexpr float kOutOfSight = 111;
constexpr double kSlide = 0.25;
constexpr Color3 kCorrectGreen{0, 200, 0};
constexpr Color3 kWrongRed{255, 0, 0};

int draw4() {
    // The low two bits give 0 to 3, an index into the four shapes or the four colours; 14, for
    // example, gives 2.
    return static_cast<int>(eng::arc4random() & 3);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void MatchShapeLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    auto back = Sprite::create("level_17_window_back.png");
    back->setPosition(windowCentre());
    addChild(back, kWindowZ);
    addBackground("level_17_background.png", false, kWallZ);

    auto holder = Node::create();
    addChild(holder, kFigureZ);
    figureHolder = holder.get();

    noButton = makeButton("NO", kNoRed, Vec2(110, winSize.height / 4));
    yesButton = makeButton("YES", kYesGreen, Vec2(winSize.width - 110, winSize.height / 4));

    auto result = BitmapLabel::create("Correct!", "Font_33pt_white.fnt");
    result->setOpacity(0);
    addChild(result, kControlZ);
    resultLabel = result.get();

    counter.create(this, winSize, kControlZ);
    counter.reset(target);

    auto question = BitmapLabel::create(questions[questionType], "Font_33pt_white.fnt");
    question->setColor(kQuestionGrey);
    question->setAlignment(TextAlign::Center);
    question->setPosition(cx, cy - 158);
    addChild(question, kControlZ);
    questionLabel = question.get();

    addLevelFrame("Figures change each other one by one.\nCarefully watch their colors and shapes.");
    DropMenu::setTimeType(roundTimes, Vec2(cx, winSize.height - 50), 40, Color3(0, 0, 0), false);
    wantTimeIsUp();
    DropMenu::setTotalRatings(totalRatings);
    DropMenu::setRatings(timeRating, false);
    useEffects({kMusic});
    watchTouches(0.5f, kMarkerZ);
}

TouchableSprite* MatchShapeLevel::makeButton(const char* text, Color3 colour, Vec2 at) {
    auto button = TouchableSprite::createWithFile("level_17_white_button.png", 0, 250, 250, true, true,
                                                  TouchPriority::kWidget, true);
    button->setColor(colour);
    button->setPosition(at);
    button->setOpacity(0);
    button->setStatus(false);
    TouchableSprite* raw = button.get();
    button->setBeganAction([this, raw](Ref*) { buttonPressed(raw); }, raw);
    auto label = BitmapLabel::create(text, "Font_48pt_white.fnt");
    const Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    label->setOpacity(0);
    // Must stay the button's first child: newTurn() and startTurn() reach the label through
    // children().front() to fade it along with the button.
    button->addChild(label);
    addChild(button, kControlZ);
    return raw;
}

Vec2 MatchShapeLevel::windowCentre() const {
    return screenCenter + Vec2(0, kWindowRise);
}

void MatchShapeLevel::onExit() {
    stopMusic();
    LevelLayer::onExit();
}

// --- a round ---------------------------------------------------------------------------

void MatchShapeLevel::newTurn() {
    // The pause group has been cleared: the layer's and the result's actions
    // are stopped and their pause lifted (a restart from the pause menu comes
    // without a resume).
    figureHolder->removeAllChildren();
    currentFigure = nullptr;
    currentShape = storedShape = draw4();
    currentColor = storedColor = draw4();

    setButtonsEnabled(false);
    for (TouchableSprite* b : {noButton, yesButton}) {
        b->setOpacity(0);
        b->children().front()->setOpacity(0);
    }

    questionLabel->setText(questions[questionType]);
    if (questionType == kColorOrShape) {
        questionLabel->setPosition(screenCenter.x, screenCenter.y - 175);
        resultLabel->setPosition(screenCenter.x, screenCenter.y - 100);
    } else {
        questionLabel->setPosition(screenCenter.x, screenCenter.y - 158);
        resultLabel->setPosition(screenCenter.x, screenCenter.y - 110);
    }

    currentFigure = addFigure(currentShape, currentColor);
    currentFigure->setPosition(windowCentre());
    resultLabel->setOpacity(0);
    figureCount = 1;
    score = 0;
    counter.reset(target);
    // A replay keeps the frame's score of the attempt before; an attempt
    // with no right answer must not inherit it.
    DropMenu::setCurrentResult(0);

    // After 1.0 s the null press sends the first figure out, at 1.25 s locateBlock() brings the
    // second, and at 2.0 s startTurn() gives the go and fades the buttons in.
    runAction(Sequence::create({Delay::create(1.0), CallBack::create([this] { buttonPressed(nullptr); }),
                                Delay::create(1.0), CallBack::create([this] { startTurn(); })}));

    // A restart from the pause menu finds the last attempt's music paused.
    stopMusic();
    musicId = Audio::device().playEffect(kMusic, true);
    musicPlaying = true;
}

void MatchShapeLevel::startTurn() {
    DropMenu::go(0, false);
    for (TouchableSprite* b : {noButton, yesButton}) {
        b->runAction(FadeIn::create(0.5));
        b->children().front()->runAction(FadeIn::create(0.5));
    }
}

RefPtr<Sprite> MatchShapeLevel::addFigure(int shape, int colour) {
    auto figure = Sprite::create(shapeFileNames[shape]);
    figure->setColor(colorRGB[colour]);
    figureHolder->addChild(figure);
    return figure;
}

void MatchShapeLevel::locateBlock() {
    // On entry the stored pair still describes the figure that has just left, and the current pair
    // equals it. Whatever is not redrawn below therefore carries over: in a shape round each
    // figure keeps the first one's colour, in a colour round its shape.
    previousShape = storedShape;
    previousColor = storedColor;

    const uint32_t a = eng::arc4random();
    const uint32_t b = eng::arc4random();
    // The low bits of two draws agree in two of four cases, so about half the figures repeat. A
    // plain draw from four would repeat only one time in four.
    if ((a & 1) == (b & 1)) {
        // The same again in what the question asks about.
        if (questionType != kColor)
            currentShape = previousShape;
        if (questionType != kShape)
            currentColor = previousColor;
    } else if (questionType == kShape) {
        do
            currentShape = draw4();
        while (currentShape == previousShape);
    } else if (questionType == kColor) {
        do
            currentColor = draw4();
        while (currentColor == previousColor);
    } else {
        // Both differ: the figure is never half the same.
        do {
            do
                currentShape = draw4();
            while (currentShape == previousShape);
            currentColor = draw4();
        } while (currentColor == previousColor);
    }
    storedShape = currentShape;
    storedColor = currentColor;

    RefPtr<Sprite> figure = addFigure(currentShape, currentColor);
    const float width = figure->getContentSize().width;
    figure->setPosition(screenCenter.x - kOutOfSight - width, windowCentre().y);
    figure->runAction(MoveTo::create(kSlide, windowCentre()));
    figureCount += 1;
    currentFigure = figure;
    setButtonsEnabled(true);
}

// --- answering ---------------------------------------------------------------------------

void MatchShapeLevel::buttonPressed(TouchableSprite* button) {
    log("button Pressed");
    if (currentFigure) {
        const float width = currentFigure->getContentSize().width;
        // Out of sight behind the wall it is of no more use.
        currentFigure->runAction(Sequence::create(
            {MoveTo::create(kSlide, Vec2(screenCenter.x + kOutOfSight + width, windowCentre().y)),
             RemoveSelf::create()}));
    }
    Audio::device().playEffect("cube_flip.mp3", false);
    // Locked until locateBlock() has brought the next figure: a second press in between would
    // judge the same figure twice and schedule an extra one.
    setButtonsEnabled(false);
    // The count is 1 at newTurn()'s null press, when there is no earlier figure to compare with,
    // and at least 2 after locateBlock().
    if (figureCount > 1)
        judge(button);
    // Waits out the slide, so the next figure enters as the old one is gone from the window.
    // judge() has already read the stored values by then.
    runAction(delayedCall(kSlide, [this] { locateBlock(); }));
}

void MatchShapeLevel::judge(TouchableSprite* button) {
    auto rightFor = [this](bool equal) { return equal ? yesButton : noButton; };
    const bool sameShape = storedShape == previousShape;
    const bool sameColor = storedColor == previousColor;
    bool right = false;
    switch (questionType) {
    case kShape:
        right = button == rightFor(sameShape);
        break;
    case kColor:
        right = button == rightFor(sameColor);
        break;
    default:
        // In this round locateBlock() changes both values or neither, so the two tests name the
        // same button: YES after a repeat, NO otherwise. With a half match, say the same colour
        // and a new shape, either button would count as right.
        right = button == rightFor(sameColor) || button == rightFor(sameShape);
        break;
    }

    if (right) {
        resultLabel->setText("Correct!");
        resultLabel->setColor(kCorrectGreen);
        Audio::device().playEffect("card_match.mp3", false);
        score += 1;
    } else {
        resultLabel->setText("Wrong!");
        resultLabel->setColor(kWrongRed);
        Audio::device().playEffect("error.mp3", false);
        score -= 1;
    }
    // The fades take 0.75 s in all, but the buttons are unlocked again after 0.25 s, so an earlier
    // run may still be changing the opacity.
    resultLabel->stopAllActions();
    resultLabel->setVisible(true);
    resultLabel->setOpacity(0);
    resultLabel->runAction(
        Sequence::create({FadeIn::create(0.25), Delay::create(0.25), FadeOut::create(0.25)}));
    // Clamped before it is passed on: a wrong answer at 0 leaves 0, not -1.
    score = std::max(score, 0);
    DropMenu::setCurrentResult(score);
    counter.show(score);
}

void MatchShapeLevel::setButtonsEnabled(bool enabled) {
    noButton->setStatus(enabled);
    yesButton->setStatus(enabled);
}

// --- the level frame's call-backs ---------------------------------------------------------

void MatchShapeLevel::timeIsUp() {
    log("Time is up");
    // Drops a pending locateBlock(), which would otherwise bring another figure and unlock the
    // buttons after the end.
    stopAllActions();
    stopMusic();
    setButtonsEnabled(false);
    // A figure stopped on its way out loses its RemoveSelf too and stays in the holder until
    // newTurn() empties it.
    for (const auto& figure : figureHolder->children())
        figure->stopAllActions();
    resultLabel->stopAllActions();
}

void MatchShapeLevel::stopMusic() {
    // The id means something only while the flag is set; clearing the flag turns a repeated call
    // into a no-op.
    if (musicPlaying)
        Audio::device().stopEffect(musicId);
    musicPlaying = false;
}

void MatchShapeLevel::pauseLevel() {
    LevelLayer::pauseLevel();
    if (musicPlaying)
        Audio::device().pauseEffect(musicId);
}

void MatchShapeLevel::resumeLevel() {
    LevelLayer::resumeLevel();
    if (musicPlaying)
        Audio::device().resumeEffect(musicId);
}

void MatchShapeLevel::changeDiff() {
    // Without a round the members keep what they have, at first the values of round one: the
    // colour question and a target of 20.
    if (!currentRound())
        return;
    questionType = perRound(typeIncrease);
    target = perRound(timeRating)[0];
}
