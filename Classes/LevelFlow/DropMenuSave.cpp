// Saving the attempt after every round, resuming it, and skipping rounds
// for cheats.
#include <algorithm>
#include <vector>

#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
constexpr Color3 kRed{255, 0, 0};
constexpr int kLabelTag = 25;

// Builds a button that is transparent and deaf to touches, and gives its label back through
// labelOut. Button and label carry separate opacities, so the code that shows or hides the offer
// has to fade both. The local RefPtrs end with this function, so the raw pointers it hands out
// rely on the panel keeping the button and the button keeping the label.
TouchableSprite* makeSkipButton(Node* panel, Color3 colour, const std::string& text, const char* font,
                                float labelDrop, BitmapLabel*& labelOut) {
    auto button = TouchableSprite::createWithFile("646x56_white_button.png", 0, 0, 0, true, true,
                                                  TouchPriority::kWindow, true);
    button->setIsButton(true);
    button->setColor(colour);
    button->setOpacity(0);
    button->setStatus(false);
    Size size = button->getContentSize();
    auto label = BitmapLabel::create(text, font);
    label->setPosition(size.width / 2, size.height / 2 - labelDrop);
    label->setOpacity(0);
    button->addChild(label, 0, kLabelTag);
    panel->addChild(button);
    labelOut = label.get();
    return button.get();
}

RefPtr<Action> later(float delay, const RefPtr<Action>& action) {
    return Sequence::create({Delay::create(delay), action});
}

// The format picks the field and the level number picks the record, so every level has its own
// save.
std::string key(const char* format, int level) {
    return HostCalls::levelKey(format, level);
}
} // namespace

// --- building -------------------------------------------------------------------------------------

void DropMenu::buildSkipControls() {
    m_skipRoundButton = makeSkipButton(m_panel, Color3(160, 160, 160), "SKIP ROUND FOR 1 CHEAT",
                                       "Font_33pt_white.fnt", 5, m_skipRoundLabel);
    m_skipRoundButton->setPosition(pc.x, kSkipRoundY);
    // Both skip buttons share skipRound, which compares the Ref it receives with
    // m_skipLevelButton. Any other value, null included, is taken as a skip of one round.
    m_skipRoundButton->setBeganAction([this](Ref* b) { skipRound(b); }, m_skipRoundButton);

    // The price in this text holds for round 1 only; showSkip rewrites it for the current round
    // before the label fades in.
    m_skipLevelButton = makeSkipButton(m_panel, Color3(160, 160, 160), "SKIP LEVEL FOR 3 CHEATS",
                                       "Font_33pt_white.fnt", 3, m_skipLevelLabel);
    m_skipLevelButton->setPosition(pc.x, kSkipLevelY);
    m_skipLevelButton->setBeganAction([this](Ref* b) { skipRound(b); }, m_skipLevelButton);

    m_getCheatsButton =
        makeSkipButton(m_panel, kRed, "GET CHEATS", "Font_48pt_white.fnt", 5, m_getCheatsLabel);
    m_getCheatsButton->setBeganAction([this](Ref* s) { getCheats(s); }, nullptr);

    // The number is a filler: showSkip puts in the real balance while the label is still
    // transparent.
    auto cheats = BitmapLabel::create("Available cheats: 2", "Font_30pt.fnt");
    cheats->setColor(Color3(90, 90, 90));
    cheats->setPosition(panelSize.width / 2, 290);
    cheats->setOpacity(0);
    m_panel->addChild(cheats, 0, kLabelTag);
    m_cheatsLabel = cheats.get();

    auto shortage = BitmapLabel::create("not enough cheats", "Font_33pt_white.fnt");
    shortage->setColor(kRed);
    shortage->setPosition(pc.x, kShortageY);
    shortage->setOpacity(0);
    m_panel->addChild(shortage);
    m_shortageLabel = shortage.get();

    // The panel is parked now; the button waits below the screen's bottom edge.
    m_panel->setPosition(parkedPosition());
    m_getCheatsButton->setPosition(getCheatsWaitPoint());
}

void DropMenu::buildCheatsWindow() {
    auto window = TouchableSprite::createWithFile("small_window.png", 0, 1136, 768, true, true,
                                                  TouchPriority::kWindow, true);
    window->setPosition(centre);
    window->setVisible(false);
    // Closed, it must not swallow the screen's touches.
    window->setOpacity(0);
    window->setStatus(false);
    window->setEndedAction([this](Ref* s) { closeCheatsWindow(s); }, nullptr);
    addChild(window, 2, 201);
    m_cheatsWindow = window.get();

    Size size = window->getContentSize();
    auto caption = TextLabel::create("CAPTION", "imagine_font.ttf", 30);
    caption->setColor(kRed);
    caption->setPosition(size.width / 2, size.height / 2 + 75);
    // Caption and text are hidden separately from the window, and showCheatsWindow makes all three
    // visible together.
    caption->setVisible(false);
    window->addChild(caption, 0, 208);
    m_cheatsCaption = caption.get();

    auto info = LabelTTF::create("info text", "avant_garde_book.ttf", 24, 10);
    info->setColor(Color3(0, 0, 0));
    info->setHorizontalAlignment(TextAlign::Center);
    info->setPosition(size.width / 2, size.height / 2);
    info->setVisible(false);
    window->addChild(info, 0, 209);
    m_cheatsInfo = info.get();
}

// --- save and resume ------------------------------------------------------------------------------------

void DropMenu::autoSave() {
    // Only a round still to be played can be resumed; a finished attempt
    // leaves no save behind.
    if (curRound < 1 || curRound > 3) {
        clearSave();
        return;
    }
    auto& store = KeyValueStore::shared();
    store.setInt(key(HostCalls::kLevelCurRound, levelNumber), curRound);
    store.setInt(key(HostCalls::kLevelFinishResult, levelNumber), finishResult);
    store.setInt(key(HostCalls::kLevelMistakeCount, levelNumber), mistakeCount);
    store.setBool(key(HostCalls::kLevelSkipped, levelNumber), skipped);
    // The flag goes in after the fields it vouches for, because openLastSave reads them only when
    // it is set. One flush then covers the whole record.
    store.setBool(key(HostCalls::kLevelSavePresent, levelNumber), true);
    store.flush();
}

// Lowers only the flag. The old round, result and mistakes stay in the store, but openLastSave
// does not look at them without the flag, and the next autoSave overwrites them.
void DropMenu::clearSave() {
    auto& store = KeyValueStore::shared();
    store.setBool(key(HostCalls::kLevelSavePresent, levelNumber), false);
    store.flush();
}

// Works on the shared menu and does nothing when there is none. Without a save the round and the
// totals are left as they are, and only the title is refreshed.
void DropMenu::openLastSave() {
    DropMenu* m = m_sharedInstance;
    if (!m)
        return;
    auto& store = KeyValueStore::shared();
    int level = m->levelNumber;
    if (store.getBool(key(HostCalls::kLevelSavePresent, level), false)) {
        const int round = store.getInt(key(HostCalls::kLevelCurRound, level), 0);
        if (round >= 1 && round <= 3) {
            // The round is set before callLevel so that the call already sees the resumed one. The
            // totals are written after it, so the stored values are the ones that stand whatever
            // the call does to them.
            m->curRound = round;
            m->callLevel(m->difficultDelegate);
            m->finishResult = store.getInt(key(HostCalls::kLevelFinishResult, level), 0);
            m->mistakeCount = store.getInt(key(HostCalls::kLevelMistakeCount, level), 0);
            m->skipped = store.getBool(key(HostCalls::kLevelSkipped, level), false);
        } else {
            // A saved round outside 1..3 (-1, 0, 4, 99: an older record wrote
            // 4 after a skip, or a hand edit) is no save: the level opens at
            // its start. The record's limits leave this key alone for it.
            log("Level %d: saved round %d ignored.", level, round);
            m->clearSave();
        }
    }
    m->setRoundTitle();
}

// --- the skip offer
// ------------------------------------------------------------------------------------------

void DropMenu::rewriteCheatsLabel() {
    m_cheatsLabel->setText(format("Available cheats: %d", cheatsBalance()));
}

// The point is in the panel's own space, so it depends on where the panel is: with the panel 100
// higher the result is 100 lower, which keeps the button at the same height on the screen. Place
// the panel first, and ask again after it has moved rather than keeping an old result.
Vec2 DropMenu::getCheatsWaitPoint() const {
    return Vec2(pc.x, pc.y - m_panel->getPosition().y - m_getCheatsButton->getContentSize().height / 2);
}

// Opens the offer. Old actions are stopped on each node before new ones start, so a fade left over
// from hideSkip cannot run against the new one. The skip buttons take touches from the first
// moment, before they have slid in.
void DropMenu::showSkip() {
    skipOfferOpen = true;
    unlockSkipButtons();
    rewriteCheatsLabel();
    m_cheatsLabel->stopAllActions();
    m_cheatsLabel->runAction(later(0.25f, FadeIn::create(0.25)));

    Size levelSize = m_skipLevelButton->getContentSize();
    m_skipLevelButton->stopAllActions();
    // The button starts half its width beyond 2 * pc.x, waits 0.45 s, runs 50 past its goal in 0.3
    // s and returns in 0.1 s, so it rests at pc.x after 0.85 s.
    m_skipLevelButton->setPosition(2 * pc.x + levelSize.width / 2, kSkipLevelY);
    m_skipLevelButton->setOpacity(255);
    m_skipLevelButton->runAction(
        Sequence::create({Delay::create(0.45), MoveTo::create(0.3, Vec2(pc.x - 50, kSkipLevelY)),
                          MoveBy::create(0.1, Vec2(50, 0))}));
    // The price is one cheat for each round left, the current one included: 3 in round 1, 2 in
    // round 2, 1 in round 3. It must agree with the cost that skipRound works out.
    m_skipLevelLabel->setText(curRound == 3 ? std::string("SKIP LEVEL FOR 1 CHEAT")
                                            : format("SKIP LEVEL FOR %d CHEATS", 4 - curRound));
    m_skipLevelLabel->stopAllActions();
    m_skipLevelLabel->runAction(later(0.5f, FadeIn::create(0.25)));

    Size roundSize = m_skipRoundButton->getContentSize();
    m_skipRoundButton->stopAllActions();
    m_skipRoundButton->runAction(later(0.25f, FadeIn::create(0.25)));
    // Mirror image of the level button: it comes from the left and overshoots to the right. It
    // starts 0.2 s sooner and rests after 0.65 s, while its fade runs alongside the move.
    m_skipRoundButton->setPosition(-roundSize.width / 2, kSkipRoundY);
    m_skipRoundButton->runAction(
        Sequence::create({Delay::create(0.25), MoveTo::create(0.3, Vec2(pc.x + 50, kSkipRoundY)),
                          MoveBy::create(0.1, Vec2(-50, 0))}));
    m_skipRoundLabel->stopAllActions();
    m_skipRoundLabel->runAction(later(0.25f, FadeIn::create(0.25)));
}

// Closes the offer in steps: the get-cheats button and the shortage text at once, then the level
// button, the round button and the balance, each 0.25 s after the one before. The last fade ends
// after 1 s. Stopping the actions first also drops an unlock that skipRound may have queued on the
// get-cheats button, which would otherwise wake the skip buttons after the offer had closed.
void DropMenu::hideSkip() {
    skipOfferOpen = false;
    for (Node* n : {static_cast<Node*>(m_skipRoundButton), static_cast<Node*>(m_skipRoundLabel),
                    static_cast<Node*>(m_skipLevelButton), static_cast<Node*>(m_skipLevelLabel),
                    static_cast<Node*>(m_getCheatsButton), static_cast<Node*>(m_getCheatsLabel),
                    static_cast<Node*>(m_shortageLabel), static_cast<Node*>(m_cheatsLabel)})
        n->stopAllActions();

    m_getCheatsButton->setStatus(false);
    // The fade changes only the opacity, so the button stays where it was. skipRound therefore has
    // to check opacity as well as position to know whether it is showing.
    if (m_getCheatsButton->getOpacity() > 0) {
        m_getCheatsButton->runAction(FadeOut::create(0.25));
        m_getCheatsLabel->runAction(FadeOut::create(0.25));
    }
    if (m_shortageLabel->getOpacity() > 0)
        m_shortageLabel->runAction(FadeOut::create(0.25));

    m_skipLevelButton->setStatus(false);
    m_skipLevelButton->runAction(later(0.25f, FadeOut::create(0.25)));
    m_skipLevelLabel->runAction(later(0.25f, FadeOut::create(0.25)));
    m_skipRoundButton->setStatus(false);
    m_skipRoundButton->runAction(later(0.5f, FadeOut::create(0.25)));
    m_skipRoundLabel->runAction(later(0.5f, FadeOut::create(0.25)));
    m_cheatsLabel->runAction(later(0.75f, FadeOut::create(0.25)));
}

// Freezes the balance and the skip buttons in place, with no fade, and makes both buttons deaf.
// skipOfferOpen keeps its value.
void DropMenu::stopSkipAction() {
    m_skipRoundButton->setStatus(false);
    m_skipLevelButton->setStatus(false);
    for (Node* n : {static_cast<Node*>(m_cheatsLabel), static_cast<Node*>(m_skipRoundButton),
                    static_cast<Node*>(m_skipRoundLabel), static_cast<Node*>(m_skipLevelButton),
                    static_cast<Node*>(m_skipLevelLabel)})
        n->stopAllActions();
}

void DropMenu::unlockSkipButtons() {
    m_skipRoundButton->setStatus(true);
    m_skipLevelButton->setStatus(true);
}

// --- skipping
// ---------------------------------------------------------------------------------------------------

void DropMenu::blinkShortage() {
    m_shortageLabel->stopAllActions();
    std::vector<RefPtr<Action>> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(FadeIn::create(0.25));
        steps.push_back(FadeOut::create(0.25));
    }
    m_shortageLabel->runAction(Sequence::create(std::move(steps)));
}

// Handles both skip buttons. With enough cheats it pays, credits the skipped rounds and moves on;
// otherwise it blinks the shortage text and brings the get-cheats button forward.
void DropMenu::skipRound(Ref* button) {
    // Both buttons are locked before anything else, so a second touch cannot pay twice. When
    // cheats are short, the queued unlockAfter opens them again about 1.75 s later.
    m_skipRoundButton->setStatus(false);
    m_skipLevelButton->setStatus(false);
    const int balance = cheatsBalance();
    auto unlockAfter = [this] { return CallBack::create([this] { unlockSkipButtons(); }); };
    // Waits out the 1.5 s of blinking, then moves the button into the place of the shortage text.
    // unlockAfter may be captured by reference because it is called before skipRound returns; the
    // action it makes holds only this.
    auto comeForward = [this, &unlockAfter] {
        m_getCheatsButton->runAction(Sequence::create(
            {Delay::create(1.5),
             Spawn::create({MoveTo::create(0.25, Vec2(pc.x, kShortageY)), FadeIn::create(0.25)}),
             unlockAfter()}));
        m_getCheatsLabel->stopAllActions();
        m_getCheatsLabel->runAction(later(1.5f, FadeIn::create(0.25)));
    };
    auto resultScreenLater = [this] {
        recordSkippedLevel();
        hide();
        after(1.5f, [this] {
            callLevelComplete();
            show();
        });
    };

    if (button == m_skipLevelButton) {
        // Taken once before any round is credited, since skipRoundComplete raises curRound. In
        // round 2 the cost is 2 and the loop credits rounds 2 and 3, leaving curRound at 4.
        const int cost = 4 - curRound;
        if (balance >= cost) {
            spendCheats(cost);
            rewriteCheatsLabel();
            levelDone = true;
            roundOver = true;
            // A skip from the first round takes the level's total in one step; a later one keeps
            // what was already earned and adds credit round by round.
            if (cost >= 3)
                skipLevelComplete();
            else
                for (int i = 0; i < cost; ++i)
                    skipRoundComplete();
            resultScreenLater();
            return;
        }
        blinkShortage();
        Vec2 wait = getCheatsWaitPoint();
        // Up and not faded out by a closed offer.
        if (m_getCheatsButton->getPosition().y > wait.y + 0.5f && m_getCheatsButton->getOpacity() > 0) {
            // Already forward: it ducks and comes back.
            m_getCheatsButton->stopAllActions();
            // 0.25 s down and 1.25 s of waiting match the 1.5 s of blinking, so the button is away
            // while the text shows. The skip buttons unlock once it is back.
            m_getCheatsButton->runAction(
                Sequence::create({MoveTo::create(0.25, Vec2(pc.x, -275)), Delay::create(1.25),
                                  MoveTo::create(0.25, Vec2(pc.x, kShortageY)), unlockAfter()}));
            return;
        }
        m_getCheatsButton->stopAllActions();
        m_getCheatsButton->setStatus(true);
        m_getCheatsButton->setPosition(wait);
        comeForward();
        return;
    }

    if (balance >= 1) {
        spendCheats(1);
        rewriteCheatsLabel();
        roundOver = true;
        if (curRound <= 2) {
            // This saves the next round before curRound is put back. Skipping round 1 stores 2 and
            // then returns curRound to 1, so the save already points past the skipped round while
            // the menu still waits for nextPressed.
            skipRoundComplete();
            // Next advances the round again and starts it; until then the
            // panel's buttons must not restart the round that follows.
            curRound -= 1;
            lockButtons();
            hideSkip();
            // One second is the time hideSkip needs for its last fade, so the next round starts
            // once the offer is gone.
            after(1.0f, [this] { nextPressed(nullptr); });
        } else {
            levelDone = true;
            skipRoundComplete();
            resultScreenLater();
        }
        return;
    }
    blinkShortage();
    m_getCheatsButton->stopAllActions();
    m_getCheatsButton->setStatus(true);
    m_getCheatsButton->setPosition(m_getCheatsButton->getPosition().x, getCheatsWaitPoint().y);
    comeForward();
}

// Credits the current round, steps to the next and saves. skipRound calls it once for a round, or
// once for each round left when a level is skipped from round 2 or 3.
void DropMenu::skipRoundComplete() {
    skipped = true;
    // Keeps the index within the three rounds: round 2 reads ratings[1][1]. Outside that range no
    // credit is given, but curRound still goes up.
    if (curRound >= 1 && curRound <= 3) {
        int credit = ratings[curRound - 1][1];
        // A timed level also takes the credit as the result of this round, a level scored by
        // mistakes adds nothing, and the others only add to the total.
        if (timeResult) {
            currentResult = credit;
            finishResult += credit;
        } else if (!mistakeResult) {
            finishResult += credit;
        }
        // A skipped round counts no mistakes.
    }
    curRound += 1;
    autoSave();
}

// Replaces the total instead of adding to it: 0 where mistakes are scored, otherwise
// totalRatings[0]. It does not call autoSave, so the record in the store stays until
// recordSkippedLevel clears it.
void DropMenu::skipLevelComplete() {
    skipped = true;
    finishResult = mistakeResult ? 0 : totalRatings[0];
    curRound = 4;
}

// Call it only when finishResult is final, since the stars are worked out from it here.
void DropMenu::recordSkippedLevel() {
    // The result screen follows in 1.5 s; the stars and the next level must
    // not depend on the program still running then.
    saveStarsAndUnlock(starCount(finishResult));
    clearSave();
}

void DropMenu::callLevelComplete() {
    levelComplete(-1.5f);
}

// --- getting cheats
// ------------------------------------------------------------------------------------------------

void DropMenu::getCheats(Ref*) {
    log("inviteFriendPressed");
    inviteFriends();
}

// Only the count is used from the arguments. The cheats are added first, so that the label, which
// reads the balance again, shows the new number.
void DropMenu::getCheatsCallback(int, bool, int count) {
    log("Get cheats callback.");
    long total = HostCalls::addCheatsGetTotal(count);
    rewriteCheatsLabel();
    showCheatsWindow("CONGRATULATIONS!", format("YOU GET %d CHEAT\nNOW YOU HAVE %ld CHEATS", count, total));
}

// Shrinks the window before changing its text, so one that is already open does not swap its words
// in full view. A closed one is invisible during those 0.4 s.
void DropMenu::showCheatsWindow(const std::string& caption, const std::string& text) {
    m_cheatsWindow->stopAllActions();
    m_cheatsWindow->runAction(Sequence::create(
        {ScaleTo::create(0.4, 0), CallBack::create([this, caption, text] {
             m_cheatsCaption->setText(caption);
             m_cheatsInfo->setString(text);
             m_cheatsInfo->setHorizontalAlignment(TextAlign::Center);
             for (Node* n : {static_cast<Node*>(m_cheatsCaption), static_cast<Node*>(m_cheatsInfo),
                             static_cast<Node*>(m_cheatsWindow)}) {
                 n->setVisible(true);
                 n->setOpacity(255);
             }
             m_cheatsWindow->setStatus(true);
         }),
         ScaleTo::create(0.15, 1.2f), ScaleTo::create(0.15, 0.9f), ScaleTo::create(0.15, 1.0f),
         Delay::create(5.0), CallBack::create([this] { closeCheatsWindow(nullptr); })}));
}

void DropMenu::closeCheatsWindow(Ref*) {
    // A touch can close the window early; stopping its actions also cancels the automatic close
    // still waiting in the sequence.
    m_cheatsWindow->stopAllActions();
    m_cheatsWindow->runAction(Sequence::create({ScaleTo::create(0.4, 0), CallBack::create([this] {
                                                    // Touches are given up and the panel's buttons
                                                    // unlocked only after the window has shrunk to
                                                    // nothing.
                                                    m_cheatsWindow->setStatus(false);
                                                    m_cheatsWindow->setOpacity(0);
                                                    m_cheatsWindow->setVisible(false);
                                                    unlockButtons();
                                                })}));
}
