#include "Levels/RemPosLevel.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
RefPtr<Action> tintAtOnce(Color3 colour) { return TintTo::create(0, colour); }
} // namespace

// --- creation ------------------------------------------------------------------------

RefPtr<Scene> RemPosLevel::scene() {
    return Scene::createWith<RemPosLevel>();
}

RefPtr<RemPosLevel> RemPosLevel::create() {
    return makeRef<RemPosLevel>();
}

bool RemPosLevel::init() {
    if (!Layer::init()) return false;
    initSceneGraphic();
    return true;
}

void RemPosLevel::initSceneGraphic() {
    winSize = SceneManager::instance().windowSize();
    screenCenter = Vec2(winSize.width / 2, winSize.height / 2);

    auto background = Sprite::create("universal_game_background.png");
    background->setPosition(screenCenter);
    background->setOpacity(0);
    addChild(background);
    background->runAction(FadeIn::create(0.5));

    auto menu = DropMenu::create(
        "Repeat the order red boxes appeared.", [this] { newTurn(); }, [this] { restartTurn(); },
        [this] { pauseLevel(); }, [this] { resumeLevel(); }, [this] { changeDiff(); });
    addChild(menu, 5);

    blockCount = 7;
    createBlocks(kMaxBlocks);

    auto mark = Sprite::create("cross_white.png");
    mark->setOpacity(0);
    addChild(mark);
    cross = mark.get();

    locateBlocks();
    DropMenu::openLastSave();
}

void RemPosLevel::createBlocks(int count) {
    for (int i = 0; i < count; ++i) {
        auto box = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 0, 0, false, true, 10, true);
        box->setBeganAction(this, &RemPosLevel::blockPressed, box.get());
        // Hidden boxes still take touches: the ones no round has placed yet
        // must not answer a tap in the corner where they wait.
        box->setStatus(false);
        box->setVisible(false);
        addChild(box);
        blocks.add(box);
    }
}

// --- placing the boxes ------------------------------------------------------------------

void RemPosLevel::locateBlocks() {
    const int round = DropMenu::getCurrentRound();
    int places[kMaxBlocks];
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->runAction(tintAtOnce(kWaitingGrey));
        box->setStatus(false);
        box->setVisible(true);
        box->setOpacity(0);

        // Redraw until the place is new: a uniform permutation of the places.
        int r = 0;
        bool taken = true;
        while (taken) {
            r = static_cast<int>(eng::arc4random() % static_cast<uint32_t>(blockCount));
            taken = false;
            for (int j = 0; j < i; ++j)
                if (places[j] == r) taken = true;
        }
        places[i] = r;

        const int* offset = round == 3 ? pos3[r] : round == 2 ? pos2[r] : pos1[r];
        box->setPosition(screenCenter + Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1])));
    }
    cross->stopAllActions();
    cross->setOpacity(0);
}

void RemPosLevel::relocateBlocks() {
    // Also drops a pending start of the answer phase. A restart from the
    // pause menu comes without a resume, so nothing may stay paused.
    stopAllActions();
    resume();
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->stopAllActions();
        box->resume();
        box->runAction(tintAtOnce(kWaitingGrey));
        box->setStatus(false);
        box->setVisible(true);
        box->setOpacity(0);
    }
    cross->stopAllActions();
    cross->setOpacity(0);
}

// --- the demonstration and the answer phase ---------------------------------------------

void RemPosLevel::showBlocks() {
    answerRunning = false;
    heldReport = Report::None;
    const int n = blockCount;
    for (int i = 0; i < n; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->setStatus(false);
        box->runAction(Sequence::create({FadeIn::create(0.5), Delay::create(0.4 * i + 0.5), tintAtOnce(kShownRed),
                                         ScaleTo::create(0.1, 1.2f), ScaleTo::create(0.1, 0.9f),
                                         ScaleTo::create(0.1, 1.0f)}));
        // Sounds the moment the box turns red.
        box->runAction(Sequence::create({Delay::create(0.4 * i + 1.0), CallBack::create([this] {
                                             const std::string sound = "red_dot.mp3";
                                             playEffectAfterDelay(&sound);
                                         })}));
    }
    runAction(Sequence::create({Delay::create(0.4 * (n - 1) + 2.5), CallBack::create([this] {
                                    startMonitoringBlocks();
                                })}));
}

void RemPosLevel::startMonitoringBlocks() {
    unlockAllBlocks();
    const float goLength = DropMenu::go(0, true);
    pressedCount = 0;
    // The frame counts the round as running when its go animation ends; a
    // report made before then is held and sent once it runs. The second,
    // nested call-back lands a frame after that end: a pause taken in the
    // very frame the animation ends reaches this layer a frame later than
    // the frame's own timers, so this layer may be a frame ahead of them.
    answerRunning = false;
    heldReport = Report::None;
    runAction(Sequence::create({Delay::create(goLength), CallBack::create([this] {
                                    runAction(CallBack::create([this] { answerPhaseRunning(); }));
                                })}));
}

void RemPosLevel::answerPhaseRunning() {
    answerRunning = true;
    Report held = heldReport;
    heldReport = Report::None;
    if (held != Report::None) report(held);
}

void RemPosLevel::report(Report kind) {
    if (!answerRunning) {
        heldReport = kind;
        return;
    }
    if (kind == Report::Mistake)
        DropMenu::mistake(1.5);
    else if (kind == Report::Complete)
        DropMenu::roundComplete(1.0);
}

void RemPosLevel::lockAllBlocks() {
    for (const auto& box : blocks) box->setStatus(false);
}

void RemPosLevel::unlockAllBlocks() {
    for (int i = 0; i < blockCount; ++i) blocks.at(i)->setStatus(true);
}

void RemPosLevel::blockPressed(TouchableSprite* box) {
    const int k = blocks.indexOf(box);
    const int p = pressedCount;
    log("Block %d pressed.", k);
    // A tap taken just before the boxes were locked arrives after the round ended.
    if (k < 0 || !box->isEnabled()) return;
    if (k < p) return; // already green: nothing happens

    if (k == p) {
        const std::string sound = "beep1.mp3";
        playEffectAfterDelay(&sound);
        pressedCount += 1;
        box->runAction(tintAtOnce(kCorrectGreen));
        if (pressedCount == blockCount) {
            lockAllBlocks();
            report(Report::Complete);
        }
        return;
    }

    // A box that turned red later than the expected one.
    const std::string sound = "error.mp3";
    playEffectAfterDelay(&sound);
    box->runAction(TintTo::create(0.5, kWrongGrey));
    cross->stopAllActions();
    cross->setPosition(box->getPosition());
    cross->runAction(FadeIn::create(0.5));
    lockAllBlocks();
    report(Report::Mistake);
}

void RemPosLevel::playEffectAfterDelay(const std::string* fileName) {
    if (!fileName) return;
    Audio::device().playEffect(*fileName, false);
}

// --- the level frame's call-backs ---------------------------------------------------------

void RemPosLevel::newTurn() {
    locateBlocks();
    showBlocks();
}

void RemPosLevel::restartTurn() {
    relocateBlocks();
    showBlocks();
}

void RemPosLevel::pauseLevel() {
    log("Pause RemPosLevel");
    pause();
    for (int i = 0; i < blockCount; ++i) blocks.at(i)->pause();
}

void RemPosLevel::resumeLevel() {
    log("Resume RemPosLevel");
    resume();
    for (int i = 0; i < blockCount; ++i) blocks.at(i)->resume();
}

void RemPosLevel::changeDiff() {
    const int r = DropMenu::getCurrentRound();
    if (r < 1 || r > 3) return;
    blockCount = diffIncrease[r - 1];
    for (int i = blockCount; i < kMaxBlocks; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->stopAllActions();
        box->runAction(tintAtOnce(kShownRed));
        box->setStatus(false);
        box->setVisible(false);
        box->setOpacity(255);
    }
}
