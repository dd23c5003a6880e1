// The round flow: the round word, the countdowns, the clock and the level's
// reports of mistakes, failed and completed rounds.
#include <algorithm>
#include <vector>

#include "General/AnimatedSprite.h"
#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/GradientLayer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
constexpr Color3 kRed{255, 0, 0};
constexpr float kWordSize = 110;

// A fresh uniform number in [0, 1).
double uniform() {
    // lrand48 gives 31 bits, so dividing by 2 to the power of 31 keeps the result below 1.
    return static_cast<double>(eng::lrand48()) / 2147483648.0;
}

// Expects a fraction from 0 to 1 and cuts off the rest: 0.45 gives 114.
uint8_t opacityOf(double fraction) {
    return static_cast<uint8_t>(static_cast<int>(fraction * 255));
}

// The file name is copied into the callback, since the action runs later than the caller's string
// may live.
RefPtr<Action> soundAction(const std::string& file) {
    return CallBack::create([file] { DropMenu::playEffectAfterDelay(file); });
}
} // namespace

// --- start of a round -------------------------------------------------------------------

void DropMenu::startRound() {
    // Rounds go from 1 to 3; 4 means the level is complete and there is nothing left to start.
    if (curRound > 3)
        return;
    // A round never starts under a panel that is still coming down.
    if (isPanelComingDown())
        return;
    log("startRound!");
    // Reached when the player goes back to a paused round without asking for a restart. Only the
    // panel is raised; no counter or clock is reset.
    if (roundUnderWay()) {
        // The panel is down over a paused round: carry on.
        hide();
        return;
    }
    if (curRound == 0)
        setRound(1);
    firstTriangleTap = false;
    if (phase == Phase::Over)
        phase = Phase::Waiting;

    float d = 0;
    if (isPanelDown()) {
        // The round word waits until the panel is out of the way, which takes longer when the skip
        // offer has to close first. The offer's state is read before hide() is called.
        d = skipOfferOpen ? kPanelTime + kSkipCloseTime : kPanelTime;
        hide();
    }
    // A round word still showing: a second tap must not start another round.
    if (m_roundWordHolder->getScale() != 0)
        return;

    // Played time runs from the first round's start (or the first round of
    // this visit, for a resumed save); a restart carries on.
    if ((curRound == 1 && !restartRequested) || !playClock.started())
        playClock.start();
    else
        playClock.resume();
    // animateLabelInOut moves the holder left to centre the word, so it has to be put back first
    // or each round's word would start further left.
    m_roundWordHolder->setPosition(centre);
    // The scale also serves as the sign that a word is showing: it is 1 from here until the
    // callback below sets it to 0 after t.
    m_roundWordHolder->setScale(1);
    runAction(Sequence::create({Delay::create(d), soundAction("round_start.mp3")}));
    // The time returned already includes d and runs until the slowest letter has faded. The
    // unlocking, the level's call and the background all wait for it.
    float t = animateLabelInOut(format("ROUND %d", curRound), m_roundWordHolder, kWordSize, kRed, d);

    log("LOCK TRIANGLE!");
    m_triangle->setStatus(false);
    m_tapCatcher->setEndedAction({}, nullptr);
    after(t, [this] { unlockTriangle(); });

    m_clockBackground->setVisible(true);
    if (clockActive) {
        // The clock is refilled but stays transparent until a countdown fades it in. The colour is
        // set again because the last five seconds turn it red.
        secondsLeft = roundTimes[curRound - 1];
        m_clockLabel->stopAllActions();
        m_clockLabel->setText(clockText(secondsLeft));
        m_clockLabel->setColor(clockColour);
        m_clockLabel->setOpacity(0);
    } else {
        currentResult = 0;
    }

    m_instructionLabel->runAction(Sequence::create({Delay::create(d), Show::create()}));

    // A level paused under the panel takes no touch before its restart call.
    const bool levelWasPaused = phase == Phase::Paused;
    // From here on, reports from the level are held until the round runs. The held report is
    // cleared so that one from the try before cannot end this one.
    phase = Phase::Announcing;
    heldReport = HeldReport::None;
    if (restartRequested) {
        // onMistake has already counted its failure and set the flag. A failed round or a restart
        // by the player has not been counted yet, so it is added here, once for each try.
        if (!mistakeCounted)
            mistakeCount += 1;
        mistakeCounted = false;
        restartRequested = false;
        // A replay scores from nothing: a score kept from the try before
        // would pass the replay when its clock runs out.
        currentResult = 0;
        callLevel(restartDelegate, t);
        // The restart may come out of a paused round, whose nodes would otherwise stand still.
        m_roundNodes->resume();
        // Cancels a pending start of the running state and the clock's blinking.
        m_goSprite->stopAllActions();
        m_countdownSprite->stopAllActions();
        m_goSprite->stopAnimation();
        m_countdownSprite->stopAnimation();
        if (m_clockLabel)
            m_clockLabel->stopAllActions();
    } else {
        // A new round starts its own count. onRoundComplete has by then added the previous round's
        // mistakes to finishResult where they are the result.
        mistakeCount = 0;
        currentResult = 0;
        // The first round starts the level from the beginning, so the total of all rounds and the
        // skipped mark go, along with the result screen.
        if (curRound == 1) {
            m_resultGroup->setVisible(false);
            finishResult = 0;
            skipped = false;
        }
        callLevel(playDelegate, t);
    }

    m_levelBackground->runAction(Sequence::create({Delay::create(t), FadeTo::create(0.25, 0)}));
    after(t, [this] { m_roundWordHolder->setScale(0); });

    // A level that was paused keeps its touches blocked until t, when its restart call comes;
    // otherwise the tap catcher can be switched off at once.
    if (levelWasPaused)
        blockTouchesFor(t);
    else
        m_tapCatcher->setStatus(false);
    mistakeCounted = false;
}

// --- countdowns ----------------------------------------------------------------------------

float DropMenu::go321(float delay) {
    if (m_sharedInstance)
        m_sharedInstance->onGo321(delay);
    // The length of the countdown alone, 62 frames or about 2.05 s, without the delay. The caller
    // gets it even when there is no menu.
    return 62 * 0.033f;
}

void DropMenu::onGo321(float delay) {
    float length = m_countdownSprite->getDuration();
    runAction(Sequence::create({Delay::create(delay), soundAction("321go.mp3")}));
    // Stopping first drops a start still pending from an earlier call, so startRunning is not run
    // twice.
    m_countdownSprite->stopAllActions();
    m_countdownSprite->startAnimationAfterDelay(delay);
    // On the countdown sprite, so a restart cancels it.
    m_countdownSprite->runAction(
        Sequence::create({Delay::create(delay + length), CallBack::create([this] { startRunning(); })}));
    if (clockActive)
        m_clockLabel->runAction(Sequence::create({Delay::create(delay + length), FadeTo::create(0.25, 255)}));
}

float DropMenu::go(float delay, bool animated) {
    if (m_sharedInstance)
        m_sharedInstance->onGo(delay, animated);
    // 24 frames, about 0.79 s, or nothing when the round starts without the animation.
    return animated ? 24 * 0.033f : 0;
}

void DropMenu::onGo(float delay, bool animated) {
    // Without the animation the round runs right after the delay; with it, the sprite's duration
    // is added.
    float runAt = delay;
    m_goSprite->stopAllActions();
    if (animated) {
        runAction(Sequence::create({Delay::create(delay), soundAction("go.mp3")}));
        m_goSprite->startAnimationAfterDelay(delay);
        runAt = delay + m_goSprite->getDuration();
    }
    // Kept on the sprite and not on the menu, because startRound cancels a pending start by
    // stopping this sprite's actions.
    m_goSprite->runAction(
        Sequence::create({Delay::create(runAt), CallBack::create([this] { startRunning(); })}));
    // Here the clock starts to fade in early, so that it is fully visible when the round begins.
    // The limit covers a start less than 0.25 s away.
    if (clockActive)
        m_clockLabel->runAction(
            Sequence::create({Delay::create(std::max(0.0f, runAt - 0.25f)), FadeTo::create(0.25, 255)}));
}

// --- the clock -----------------------------------------------------------------------------------

std::string DropMenu::clockText(int seconds) const {
    return format("%02d:%02d", seconds / 60, seconds % 60);
}

// Takes one second off, but only in a running round, so pauses, round words and countdowns cost no
// time.
void DropMenu::timeOneSec() {
    if (!clockActive || phase != Phase::Running)
        return;
    secondsLeft -= 1;
    m_clockLabel->setText(clockText(secondsLeft));
    // Protects the index into ratings below.
    if (curRound < 1 || curRound > 3)
        return;
    // Running out of time fails a level that is measured by time. Otherwise the round passes if
    // the result so far has reached the round's first rating.
    if (secondsLeft == 0) {
        if (timeResult)
            onRoundFailed(0.5f);
        else if (currentResult >= ratings[curRound - 1][0])
            onRoundComplete(0.5f);
        else
            onRoundFailed(0.5f);
    }
    // Tested for exactly 5, so that the endless blinking is started once and not again each
    // second.
    if (secondsLeft == 5) {
        m_clockLabel->setColor(kRed);
        m_clockLabel->runAction(RepeatForever::create(
            Sequence::create({FadeOut::create(0.15), FadeIn::create(0.15), Delay::create(0.5)})));
    }
    if (secondsLeft <= 5)
        playEffectAfterDelay("timer.mp3");
}

// --- reports ---------------------------------------------------------------------------------------

void DropMenu::mistake(float delay) {
    // The level reports through static calls, which reach the menu by its shared instance; without
    // one the report is dropped.
    if (m_sharedInstance)
        m_sharedInstance->onMistake(delay);
}

void DropMenu::roundFailed(float delay) {
    if (m_sharedInstance)
        m_sharedInstance->onRoundFailed(delay);
}

void DropMenu::roundComplete(float delay) {
    if (m_sharedInstance)
        m_sharedInstance->onRoundComplete(delay);
}

// What a failed round does to the panel (the first steps of a mistake).
void DropMenu::failRoundPanel() {
    // Over makes holdUnlessRunning drop further reports until startRound begins the next try.
    phase = Phase::Over;
    restartRequested = false;
    setSlots(kMenuButton, kRestartButton, kSkipButton);

    m_triangle->setStatus(false);
    m_tapCatcher->setEndedAction({}, nullptr);
    m_tapCatcher->setStatus(true);

    m_title->setFontSize(80);
    m_title->setText("ROUND FAILED!");
    m_title->setPosition(pc.x, 196);
    m_instructionLabel->setVisible(false);
    dropDepth = 274;
    m_cheatsLabel->setPosition(pc.x, 131);
}

// --- reports before the round runs -----------------------------------------------------------------

bool DropMenu::holdUnlessRunning(HeldReport report, float delay) {
    // True tells the caller to stop, whether the report was kept or dropped. A report is kept
    // while the round is announced, or paused with no restart asked for; in other states outside
    // Running it is lost.
    if (phase == Phase::Running)
        return false;
    // Only the first report of a round can count; the rest would be ignored anyway.
    const bool waiting = phase == Phase::Announcing || (phase == Phase::Paused && !restartRequested);
    if (waiting && heldReport == HeldReport::None) {
        heldReport = report;
        heldDelay = delay;
    }
    return true;
}

// When the countdown ends under a pause, the menu stays paused and only pausedFrom changes, to
// note that the round has since begun.
void DropMenu::startRunning() {
    if (phase == Phase::Announcing) {
        phase = Phase::Running;
        deliverHeldReport();
    } else if (phase == Phase::Paused && pausedFrom == Phase::Announcing) {
        pausedFrom = Phase::Running;
    }
}

void DropMenu::deliverHeldReport() {
    if (phase != Phase::Running)
        return;
    // Copied and cleared before the call, so one report is delivered only once. The handlers go
    // through now because the phase is Running.
    HeldReport report = heldReport;
    heldReport = HeldReport::None;
    switch (report) {
    case HeldReport::Mistake:
        // The delay the level asked for is counted from now, not from when it reported.
        onMistake(heldDelay);
        break;
    case HeldReport::RoundFailed:
        onRoundFailed(heldDelay);
        break;
    case HeldReport::RoundComplete:
        onRoundComplete(heldDelay);
        break;
    case HeldReport::None:
        break;
    }
}

void DropMenu::onMistake(float delay) {
    if (holdUnlessRunning(HeldReport::Mistake, delay))
        return;
    failRoundPanel();

    runAction(Sequence::create({Delay::create(delay), soundAction("mistake.mp3")}));
    // Counts all mistakes of the level so far, before this one is added below, hence the m + 1.
    // With 2 from earlier rounds and 1 in this round the word is "4 MISTAKES!"; the very first one
    // is plain "MISTAKE!".
    int m = finishResult + mistakeCount;
    std::string word = m < 1 ? std::string("MISTAKE!") : format("%d MISTAKES!", m + 1);
    m_resultWordHolder->setPosition(centre);
    animateLabelInOut(word, m_resultWordHolder, kWordSize, kRed, delay);

    m_shade->runAction(Sequence::create({Delay::create(delay), FadeTo::create(0.5, 255)}));
    m_levelBackground->runAction(Sequence::create({Delay::create(delay), FadeTo::create(0.25, 255)}));

    // Read before the increment, so 2 earlier failures in this round make this the third. It is
    // fixed now because the count has changed by the time the panel drops.
    bool thirdFailure = mistakeCount >= 2;
    after(delay + 1.5f, [this, thirdFailure] {
        show();
        if (thirdFailure)
            offerSkipAfter(kPanelTime);
    });

    // Tells startRound that this failure is already in mistakeCount.
    mistakeCounted = true;
    mistakeCount += 1;
}

void DropMenu::onRoundFailed(float delay) {
    log("Round Failed!");
    if (holdUnlessRunning(HeldReport::RoundFailed, delay))
        return;
    // Until the level's next go.
    phase = Phase::Announcing;
    // Comes before the check for ratings, so the background returns for levels without ratings
    // too, although they get no panel here.
    m_levelBackground->runAction(Sequence::create({Delay::create(delay), FadeTo::create(0.25, 255)}));
    // Levels without ratings only end the round; they report failures as mistakes.
    if (!ratingsSet)
        return;
    failRoundPanel();

    m_failureWord->setText(clockActive ? "TIME OUT!" : "FAILED!");
    runAction(Sequence::create({Delay::create(delay), soundAction("mistake.mp3")}));
    m_resultWordHolder->setPosition(centre);
    animateLabelInOut(m_failureWord->text(), m_resultWordHolder, kWordSize, kRed, delay);

    std::vector<RefPtr<Action>> steps;
    // The step holds its own copy, so it calls the delegate that was set when the round failed.
    Delegate timeIsUp = timeIsUpDelegate;
    // The first step has no wait before it; the panel follows 1.5 s after the reported delay.
    steps.push_back(CallBack::create([timeIsUp] {
        if (timeIsUp)
            timeIsUp();
    }));
    steps.push_back(Delay::create(delay + 1.5));
    // This failure is not in the count yet, so two earlier ones make it the third.
    const bool thirdFailure = mistakeCount >= 2;
    steps.push_back(CallBack::create([this, thirdFailure] {
        show();
        if (thirdFailure)
            offerSkipAfter(0.5f);
    }));
    runAction(Sequence::create(std::move(steps)));
    // The restart that follows counts this failure.
}

void DropMenu::onRoundComplete(float delay) {
    if (holdUnlessRunning(HeldReport::RoundComplete, delay))
        return;
    // Leaving Running first means a late mistake or a second completion is ignored.
    phase = Phase::Waiting;
    m_resultWordHolder->setPosition(centre);
    runAction(Sequence::create({Delay::create(delay), soundAction("perfect.mp3")}));

    float t;
    if (timeResult) {
        t = animateLabelInOut("DONE!", m_resultWordHolder, kWordSize, kRed, delay);
        // The time used, not the time left: a round of 60 s with 42 left adds 18 to the total.
        currentResult = roundTimes[curRound - 1] - secondsLeft;
        finishResult += currentResult;
    } else {
        t = animateLabelInOut("PERFECT!", m_resultWordHolder, kWordSize, kRed, delay);
        // For mistakes the round adds its failed tries, which startRound then clears for the next
        // round; for scores it adds the points.
        finishResult += mistakeResult ? mistakeCount : currentResult;
    }

    // After the third round this gives 4, which the two branches below tell apart from a round
    // still to come.
    setRound(curRound + 1);
    setRoundTitle();
    callLevel(timeIsUpDelegate);

    if (curRound <= 3) {
        callLevel(difficultDelegate);
        restartRequested = false;
        // Nothing to pause until the next round's word has passed.
        m_triangle->setStatus(false);
        // The next round starts by itself, 0.6 s after the word has faded.
        after(t + 0.6f, [this] { startRound(); });
        autoSave();
    }
    if (curRound == 4) {
        // levelComplete adds the panel time and 0.5 s again, so both are taken off here. The panel
        // drops at t and the first block flips at t + 1.5.
        levelComplete(t - kPanelTime - 0.5f);
        after(t, [this] { show(); });
    }
    m_levelBackground->runAction(Sequence::create({Delay::create(delay), FadeTo::create(0.25, 255)}));
}

// --- the round's number and state ------------------------------------------------------------------

void DropMenu::setRound(int round) {
    curRound = round;
}

// A requested restart does not count as under way, even though the phase may still be Paused. That
// is what lets startRound go on to the restart instead of just raising the panel.
bool DropMenu::roundUnderWay() const {
    return !restartRequested &&
           (phase == Phase::Announcing || phase == Phase::Running || phase == Phase::Paused);
}

// --- the word animation -------------------------------------------------------------------------------

float DropMenu::animateLabelInOut(const std::string& text, Node* holder, float fontSize, Color3 colour,
                                  float delay) {
    // Letters of the previous word have faded out by now.
    holder->removeAllChildren(true);
    // x is the left edge of the next letter and lastX the centre of the last one placed. Letters
    // are laid out from the holder's origin to the right and centred at the end.
    float x = 0;
    float lastX = 0;
    float longest = 0;
    for (char ch : text) {
        auto letter = TextLabel::create(std::string(1, ch), "imagine_font.ttf", fontSize);
        letter->setColor(colour);
        letter->setOpacity(0);
        float w = letter->getContentSize().width;
        lastX = x + w / 2;
        letter->setPosition(lastX, 0);
        x += w;
        holder->addChild(letter);

        std::vector<RefPtr<Action>> steps;
        // Adds up this letter's steps through the two helpers below, so a step added without them
        // would make the returned time too short.
        double total = 0;
        auto wait = [&](double seconds) {
            steps.push_back(Delay::create(seconds));
            total += seconds;
        };
        auto fade = [&](double opacity, double seconds) {
            steps.push_back(FadeTo::create(seconds, opacityOf(opacity)));
            total += seconds;
        };
        // Each number is drawn afresh, opacity before duration, in reading order.
        auto r = uniform;
        // Each letter starts 0.2 to 0.4 s after the delay, so the word lights up unevenly.
        wait(delay + 0.2 + 0.2 * r());
        {
            // A flicker on the way in: up to 0.45-0.85, back to 0.1-0.3, then full. After 0.7 to
            // 1.2 s the same steps run in reverse.
            double o = 0.45 + 0.4 * r();
            fade(o, (r() + 0.15) * 0.15);
        }
        {
            double o = 0.1 + 0.2 * r();
            fade(o, (r() + 0.07) * 0.07);
        }
        fade(1.0, (r() + 0.05) * 0.05);
        wait(0.7 + 0.5 * r());
        {
            double o = 0.1 + 0.2 * r();
            fade(o, (r() + 0.07) * 0.07);
        }
        {
            double o = 0.45 + 0.4 * r();
            fade(o, (r() + 0.15) * 0.15);
        }
        fade(0.0, (r() + 0.05) * 0.05);
        letter->runAction(Sequence::create(std::move(steps)));
        // The slowest letter decides the length of the whole word, which ends between about 0.96
        // and 2.2 s after the delay. An empty text would return 0.
        longest = std::max(longest, static_cast<float>(total));
    }
    // Centres the word between its first letters' start and the centre of the last one: two
    // letters 40 wide have centres at 20 and 60, so the holder moves 30 left. The shift adds to
    // the current position, so callers must set that before each word.
    holder->setPosition(holder->getPosition().x - lastX / 2, holder->getPosition().y);
    return longest;
}
