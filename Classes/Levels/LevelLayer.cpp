#include "Levels/LevelLayer.h"

#include <algorithm>

#include "LevelFlow/DropMenu.h"
#include "Levels/TapMarker.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

using namespace eng;

bool LevelLayer::init() {
    if (!Layer::init())
        return false;
    winSize = SceneManager::instance().windowSize();
    screenCenter = Vec2(winSize.width * 0.5f, winSize.height * 0.5f);
    initSceneGraphic();
    // Every level resumes its saved attempt once its frame is set up.
    if (m_frame)
        DropMenu::openLastSave();
    return true;
}

void LevelLayer::onEnter() {
    Layer::onEnter();
    for (const std::string& e : m_effects)
        Audio::device().preloadEffect(e);
    // onExit takes the layer off the dispatcher, so m_watching is what brings the watcher back on
    // the next entry.
    if (m_watching)
        TouchDispatcher::instance().add(this, TouchPriority::kLevelWatcher, false);
}

void LevelLayer::onExit() {
    for (const std::string& e : m_effects)
        Audio::device().unloadEffect(e);
    TouchDispatcher::instance().remove(this);
    Layer::onExit();
}

// --- building -------------------------------------------------------------------------

Sprite* LevelLayer::addBackground(const char* image, bool fadeIn, int z) {
    auto background = Sprite::create(image);
    background->setPosition(screenCenter);
    // The background stands still under the round: the frame up to it (or up
    // to a later static layer of the level's) is kept rather than drawn again.
    background->setStaticLayer(true);
    addChild(background, z);
    if (fadeIn) {
        background->setOpacity(0);
        background->runAction(FadeIn::create(0.5));
    }
    return background.get();
}

DropMenu* LevelLayer::addLevelFrame(const std::string& instructionText) {
    auto menu = DropMenu::create(
        instructionText,
        [this] {
            beforeRound();
            newTurn();
        },
        [this] {
            beforeRound();
            restartTurn();
        },
        [this] { pauseLevel(); }, [this] { resumeLevel(); },
        [this] {
            // Only a round of the attempt has a difficulty.
            if (currentRound())
                changeDiff();
        });
    addChild(menu, kFrameZ);
    m_frame = menu.get();
    return menu.get();
}

void LevelLayer::wantTimeIsUp() {
    DropMenu::setTimeIsUpDelegate([this] { timeIsUp(); });
}

// --- rounds ------------------------------------------------------------------------------

int LevelLayer::currentRound() {
    // A round outside 1 to 3 counts as none here, while roundIndex clamps it: round 4 gives 0 here
    // but index 2 there.
    const int r = DropMenu::getCurrentRound();
    return r >= 1 && r <= 3 ? r : 0;
}

int LevelLayer::roundIndex() {
    return std::clamp(DropMenu::getCurrentRound(), 1, 3) - 1;
}

void LevelLayer::beforeRound() {
    // A round restarted from the pause menu comes without a resume, and
    // nothing of the round before may still be pending.
    clearRound(this);
}

// --- pause ---------------------------------------------------------------------------------

void LevelLayer::clearRound(Node* node) {
    if (node != this && (node->keepsRunning() || dynamic_cast<TapMarker*>(node)))
        return;
    node->stopAllActions();
    node->resume();
    const auto children = node->children();
    for (const auto& child : children)
        clearRound(child.get());
}

void LevelLayer::pauseLevel() {
    log("Pause %s", m_name);
    pause();
}

void LevelLayer::resumeLevel() {
    log("Resume %s", m_name);
    resume();
}

// --- touches ------------------------------------------------------------------------------

void LevelLayer::watchTouches(float markerScale, int markerZ) {
    m_markerScale = markerScale;
    m_markerZ = markerZ;
    // Called while the level is still being built, this only sets the flag and onEnter registers
    // the layer. On stage it registers at once, and a second call just changes the marker.
    if (!m_watching && isRunning())
        TouchDispatcher::instance().add(this, TouchPriority::kLevelWatcher, false);
    m_watching = true;
}

bool LevelLayer::touchBegan(const Touch& touch) {
    // Fingers that land in the same frame are one tap, as one finger's
    // would be: the level judges the first of them only.
    const uint64_t frame = SceneManager::instance().frames();
    bool claim = false;
    if (!m_touchedInFrame || *m_touchedInFrame != frame) {
        m_touchedInFrame = frame;
        claim = levelTouchBegan(touch);
    }
    if (m_markerScale > 0)
        if (TapMarker* marker = TapMarker::showAt(this, touch.location, m_markerZ))
            marker->setScale(m_markerScale);
    return claim;
}

void LevelLayer::useEffects(std::initializer_list<const char*> files) {
    for (const char* f : files)
        m_effects.emplace_back(f);
}

// --- reports ---------------------------------------------------------------------------------

// The frame holds a report made before its round runs.
void LevelLayer::reportMistake(float delay) {
    DropMenu::mistake(delay);
}

void LevelLayer::reportComplete(float delay) {
    DropMenu::roundComplete(delay);
}

void LevelLayer::reportFailed(float delay) {
    DropMenu::roundFailed(delay);
}
