/*
 * Builds the overlay that lies over a mini-game, with its intro, countdown, clock, result words
 * and sliding panel, and calls back into the level through delegates. init() creates the nodes,
 * most of them transparent or parked, and then starts the intro. The static setters act on the
 * newest overlay through m_sharedInstance and do nothing when there is none. Members hold plain
 * pointers to nodes that their parents keep alive, so a node must not be removed while its member
 * is still in use.
 */
#include "LevelFlow/DropMenu.h"

#include "engine/TextureCache.h"

#include "General/AnimatedSprite.h"
#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/GradientLayer.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatch.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"

using namespace eng;

DropMenu* DropMenu::m_sharedInstance = nullptr;

namespace {
// Effects the overlay and the mini-games share; loaded for the whole level.
constexpr const char* kLevelEffects[] = {
    "321go.mp3",       "game_menu_tap.mp3",  "go.mp3",           "menu_down.mp3",  "menu_up.mp3",
    "mistake.mp3",     "perfect.mp3",        "round_start.mp3",  "beep1.mp3",      "tick1.mp3",
    "error.mp3",       "card_flip_back.mp3", "card_flip_up.mp3", "card_match.mp3", "clik1.mp3",
    "award.mp3",       "Complete_box1.mp3",  "empty.mp3",        "facebook.mp3",   "red_dot.mp3",
    "box_collide.mp3", "robot.mp3",          "cube_flip.mp3",
};

// Looks the frames up in the order given, so a repeated number holds its picture longer. The sheet
// has to be in the frame cache beforehand, as buildOverlay() arranges.
AnimatedSprite::FrameArray framesNamed(const char* pattern, std::initializer_list<int> numbers) {
    AnimatedSprite::FrameArray frames;
    auto& cache = SpriteFrameCache::instance();
    for (int n : numbers)
        frames.add(RefPtr<Ref>(cache.frame(format(pattern, n))));
    return frames;
}
} // namespace

// --- creation ---------------------------------------------------------------------

RefPtr<DropMenu> DropMenu::create(const std::string& instructionText, Delegate play, Delegate restart,
                                  Delegate pause, Delegate resume, Delegate difficult) {
    RefPtr<DropMenu> menu(new DropMenu(instructionText, std::move(play), std::move(restart), std::move(pause),
                                       std::move(resume), std::move(difficult)));
    if (!menu->init())
        return nullptr;
    return menu;
}

DropMenu::DropMenu(const std::string& text, Delegate play, Delegate restart, Delegate pause, Delegate resume,
                   Delegate difficult)
    : instructionText(text), playDelegate(std::move(play)), restartDelegate(std::move(restart)),
      pauseDelegate(std::move(pause)), resumeDelegate(std::move(resume)),
      difficultDelegate(std::move(difficult)) {
    // Registered before init() runs, so static calls reach this overlay from then on, even if an
    // older one still exists.
    m_sharedInstance = this;
}

DropMenu::~DropMenu() {
    // A newer overlay may have registered in the meantime, and its pointer has to survive the
    // destruction of this one.
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool DropMenu::init() {
    if (!Layer::init())
        return false;
    // Has to be known before startLevelIntro(), which treats level 1 differently.
    levelNumber = levelNumberFromMenu();
    // The level pauses its whole layer under the panel; the frame, its
    // child, goes on, and pauses its own round nodes with it.
    setKeepsRunning(true);
    // The window size and the centre are used throughout buildOverlay(), so they are set before
    // it.
    winSize = SceneManager::instance().windowSize();
    centre = Vec2(winSize.width / 2, winSize.height / 2);
    {
        // Every level shows the same frame: its pictures stay decoded (on
        // the device) from one level to the next.
        TextureCache::Keeping keep;
        // The braces limit the keeping to the pictures loaded by this call.
        buildOverlay();
    }
    startLevelIntro();
    return true;
}

void DropMenu::buildOverlay() {
    auto& cache = SpriteFrameCache::instance();
    cache.addSheet("end_level_atlas.plist");
    addChild(SpriteBatch::create("end_level_atlas.png", 29), 0);
    cache.addSheet("go_big.plist");
    addChild(SpriteBatch::create("go_big.png", 29), 0);

    // "go": five frames in, one held for seventeen frames, two frames out.
    // Drawn where the go and the countdown were, under the clock.
    auto roundNodes = Node::create();
    // The go, the countdown and the clock share this parent so that they can be paused together.
    // At order 1 it lies below the cover, the shade and the panel, which are at 2.
    addChild(roundNodes, 1);
    m_roundNodes = roundNodes.get();

    AnimatedSprite::FrameArray goFrames = framesNamed(
        "go_%03d.png", {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 16, 17});
    auto goSprite = AnimatedSprite::createWithFrames(goFrames, 0.033f);
    goSprite->setPosition(centre);
    m_roundNodes->addChild(goSprite, 0);
    m_goSprite = goSprite.get();

    AnimatedSprite::FrameArray countFrames;
    // At 0.033 s a frame, the 62 pictures last about 2 seconds.
    for (int i = 0; i < 62; ++i)
        countFrames.add(RefPtr<Ref>(cache.frame(format("321go_%03d.png", i))));
    auto countdown = AnimatedSprite::createWithFrames(countFrames, 0.033f);
    countdown->setPosition(centre);
    m_roundNodes->addChild(countdown, 0);
    m_countdownSprite = countdown.get();

    // The cover continues what the menu showed: after Next the menu is white on either skin.
    auto cover =
        ColorLayer::create(menuBackgroundIsWhite() ? Color4(255, 255, 255, 255) : Color4(0, 0, 0, 255));
    addChild(cover, 2);
    m_cover = cover.get();

    auto background = Sprite::create("universal_game_background.png");
    background->setPosition(centre);
    background->setOpacity(0);
    addChild(background, 2);
    m_levelBackground = background.get();

    auto hint = Sprite::create("instruction_tap.png");
    hint->setPosition(centre.x, winSize.height - hint->getContentSize().height / 2);
    hint->setOpacity(0);
    addChild(hint, 2);
    m_introHint = hint.get();

    auto introText =
        LabelTTF::create("Tap to pause and instructions.\nRead instructions carefully.\n \nTry to "
                         "complete levels\nwithout mistakes to get awards!",
                         "imagine_font.ttf", 40, 15);
    introText->setColor(Color3(90, 90, 90));
    // The hint hangs from the top and points up at the triangle; the text
    // is centred in the space left below it, so nothing overlaps.
    const float hintBottom = winSize.height - hint->getContentSize().height;
    const float firstLineHalf =
        introText->children().empty() ? 0 : introText->children().front()->getContentSize().height / 2;
    introText->setPosition(centre.x, hintBottom / 2 + introText->getHeight() / 2 - firstLineHalf);
    introText->setOpacity(0);
    addChild(introText, 2);
    m_introText = introText.get();

    auto roundHolder = Node::create();
    // At scale 0 the holder shows nothing until it is scaled up.
    roundHolder->setScale(0);
    addChild(roundHolder, 2);
    m_roundWordHolder = roundHolder.get();

    auto failure = BitmapLabel::create("TIME OUT!", "Font_63pt_white.fnt");
    failure->setColor(Color3(255, 0, 0));
    failure->setPosition(centre);
    failure->setOpacity(0);
    addChild(failure, 2);
    m_failureWord = failure.get();

    // A transparent sprite of the background picture's size turns a tap into startRound(). It is
    // switched off below, so that taps during the intro do not start a round.
    auto catcher = TouchableSprite::createWithFile("universal_game_background.png", 0, 0, 0, false, true,
                                                   TouchPriority::kTapCatcher, true);
    catcher->setEndedAction([this](Ref*) { startRound(); }, nullptr);
    catcher->setPosition(centre);
    catcher->setOpacity(0);
    catcher->setStatus(false);
    addChild(catcher, 2);
    m_tapCatcher = catcher.get();

    auto shade = GradientLayer::create(Color4(255, 255, 255, 100), Color4(255, 255, 255, 100));
    shade->setOpacity(0);
    addChild(shade, 2);
    m_shade = shade.get();

    auto resultHolder = Node::create();
    addChild(resultHolder, 2);
    m_resultWordHolder = resultHolder.get();

    auto panel = Sprite::create("dropmenu_background.png");
    m_panel = panel.get();
    // The size and the centre of the panel are fixed before the build calls that follow fill it.
    panelSize = panel->getContentSize();
    pc = Vec2(panelSize.width / 2, panelSize.height / 2);
    addChild(panel, 2);
    buildPanel();
    buildResults();
    buildSkipControls();
    m_panel->setPosition(parkedPosition());

    auto clockBackground = Sprite::create("timer_bgr.png");
    clockBackground->setOpacity(0);
    clockBackground->setVisible(false);
    // Being a round node, the clock background stops with the round; the clock's tick is scheduled
    // on it for that reason.
    m_roundNodes->addChild(clockBackground, 1);
    m_clockBackground = clockBackground.get();

    buildCheatsWindow();
}

void DropMenu::startLevelIntro() {
    if (levelNumber == 1) {
        // The first level waits for the player to find the triangle.
        m_levelBackground->runAction(FadeTo::create(0.5, 255));
        // One blink takes 1.25 s: half a second hidden, then a quarter each to fade in, stay and
        // fade out. It repeats until the action is stopped.
        m_introHint->runAction(RepeatForever::create(Sequence::create(
            {Delay::create(0.5), FadeTo::create(0.25, 255), Delay::create(0.25), FadeTo::create(0.25, 0)})));
        m_introText->runAction(Sequence::create({Delay::create(0.5), FadeIn::create(0.5)}));
        // Leaving here means that on level 1 the panel does not come down by itself and the cover
        // is not hidden by this method.
        return;
    }
    // Unless the player's triangle tap has already brought it down.
    after(0.3f, [this] {
        if (isPanelParked())
            show();
    });
    // The panel starts down at 0.3 s, so the cover goes on hiding the level for another 0.7 s
    // behind it.
    m_cover->runAction(Sequence::create({Delay::create(1.0), Hide::create()}));
}

// --- stage ------------------------------------------------------------------------

void DropMenu::onEnter() {
    Layer::onEnter();
    // Interval 0 asks for a call on every frame, so playClock adds up the frame times.
    schedule("playedTime", 0, [this](float dt) { playClock.advance(dt); });
    Audio::device().stopMusic();
    startLevelMusic();
    // Loading the effects now spares the first use of each a wait. onExit() unloads the same list,
    // so an effect added to it is covered at both ends.
    for (const char* effect : kLevelEffects)
        Audio::device().preloadEffect(effect);
}

void DropMenu::onExit() {
    // The tick exists only if setTimeType() was called, since a level may run without a clock.
    if (clockActive)
        m_clockBackground->unschedule("timeOneSec");
    for (const char* effect : kLevelEffects)
        Audio::device().unloadEffect(effect);
    Layer::onExit();
}

// --- set-up -------------------------------------------------------------------------

void DropMenu::setPlayDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->playDelegate = std::move(d);
}
void DropMenu::setRestartDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->restartDelegate = std::move(d);
}
void DropMenu::setPauseDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->pauseDelegate = std::move(d);
}
void DropMenu::setResumeDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->resumeDelegate = std::move(d);
}
void DropMenu::setDifficultDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->difficultDelegate = std::move(d);
}
void DropMenu::setTimeIsUpDelegate(Delegate d) {
    if (m_sharedInstance)
        m_sharedInstance->timeIsUpDelegate = std::move(d);
}

void DropMenu::setTimeType(const int (&times)[3], Vec2 position, float fontSize, Color3 colour,
                           bool showBackground) {
    DropMenu* m = m_sharedInstance;
    if (!m)
        return;
    // The flag keeps a second call from scheduling the tick twice. Later calls still replace the
    // times, the position and the colour.
    if (!m->clockActive)
        m->m_clockBackground->schedule("timeOneSec", 1.0f, [m](float) { m->timeOneSec(); });
    m->clockActive = true;

    // The opacity concerns only the picture behind the digits. Visibility covers the whole clock,
    // digits included, and stays off here whichever way showBackground is set.
    m->m_clockBackground->setOpacity(showBackground ? 255 : 0);
    m->m_clockBackground->setVisible(false);
    m->m_clockBackground->setPosition(position);

    // The label is made once and reused, so repeated calls do not stack digits on the clock.
    if (!m->m_clockLabel) {
        auto label = BitmapLabel::create("00:00", "Font_30pt.fnt");
        m->m_clockBackground->addChild(label);
        m->m_clockLabel = label.get();
    }
    Size bg = m->m_clockBackground->getContentSize();
    m->m_clockLabel->setText("00:00");
    m->m_clockLabel->setPosition(bg.width / 2, bg.height / 2);
    m->m_clockLabel->setColor(colour);
    m->clockColour = colour;
    // The font is drawn for size 30, so a fontSize of 45 gives a scale of 1.5.
    m->m_clockLabel->setScale(fontSize / 30.0f);
    m->m_clockLabel->setOpacity(0);

    for (int r = 0; r < 3; ++r)
        m->roundTimes[r] = times[r];
    // This clears the ratings of all three rounds, so setRatings() has to come after
    // setTimeType(); in the other order its values would be lost.
    for (auto& row : m->ratings)
        for (int& v : row)
            v = 0;
    m->secondsLeft = 0;
}

void DropMenu::setRatings(const int (&r)[3][5], bool isTime) {
    DropMenu* m = m_sharedInstance;
    if (!m)
        return;
    // The values are copied, so the caller's array need not outlive the call. Its type fixes three
    // rounds of five limits each, and another shape does not compile.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j)
            m->ratings[i][j] = r[i][j];
    m->ratingsSet = true;
    m->timeResult = isTime;
    // Cleared so that an earlier choice of mistakes as the result does not remain beside the new
    // one.
    m->mistakeResult = false;
}

void DropMenu::setTotalRatings(const int (&total)[5]) {
    DropMenu* m = m_sharedInstance;
    if (!m)
        return;
    for (int i = 0; i < 5; ++i)
        m->totalRatings[i] = total[i];
}

// --- small reports ------------------------------------------------------------------------

int DropMenu::getCurrentRound() {
    // 0 also stands for no overlay at all.
    return m_sharedInstance ? m_sharedInstance->curRound : 0;
}

bool DropMenu::isRoundRunning() {
    return m_sharedInstance && m_sharedInstance->phase == Phase::Running;
}

void DropMenu::setCurrentResult(int value) {
    if (m_sharedInstance)
        m_sharedInstance->currentResult = value;
}

int DropMenu::getCurrentResult() {
    return m_sharedInstance ? m_sharedInstance->currentResult : 0;
}

void DropMenu::playEffectAfterDelay(const std::string& name) {
    // The effect plays at once, so any wait has to happen before this call. An empty name plays
    // nothing.
    if (!name.empty())
        Audio::device().playEffect(name, false);
}

// --- helpers -------------------------------------------------------------------------------

Action* DropMenu::after(float delay, std::function<void()> fn) {
    // The wait is an action of the overlay itself, which keeps running while the level is paused,
    // so fn can still come due under the open panel. A negative delay counts as 0.
    return runAction(
        Sequence::create({Delay::create(delay > 0 ? delay : 0), CallBack::create(std::move(fn))}));
}

void DropMenu::callLevel(const Delegate& delegate, float delay) {
    // A level need not supply every delegate; an unset one is passed over.
    if (!delegate)
        return;
    // The copy belongs to the waiting call, so a setter that replaces the member during the delay
    // neither changes nor destroys what will be called.
    Delegate copy = delegate;
    after(delay, [copy] { copy(); });
}
