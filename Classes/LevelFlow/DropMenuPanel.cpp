// The drop-down panel: its children, how it comes down and goes up, its
// buttons and the red triangle tab.
#include <cmath>

#include "General/AnimatedSprite.h"
#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "General/VVTouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/GradientLayer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
// Tag of the panel's motion, so a new motion replaces the old one without
// dropping a button's pending call-back.
constexpr int kMotionTag = 4701;
// Tags of the overlay's own pending steps.
constexpr int kSkipOfferTag = 4702;
constexpr int kTouchBlockTag = 4703;

// Loops because a node can carry several actions with one tag: offerSkipAfter(), for example,
// queues its step without cancelling an earlier one. Stopping a single match would leave the
// others to fire later.
void stopTagged(Node* node, int tag) {
    while (node->getActionByTag(tag))
        node->stopActionByTag(tag);
}

// Used for nodes that take taps, where stopAllActions() would also drop a call-back waiting on the
// node. The tag goes on before the action runs, so the next runMotion() can find and replace it.
void runMotion(Node* node, const RefPtr<Action>& action) {
    stopTagged(node, kMotionTag);
    action->setTag(kMotionTag);
    node->runAction(action);
}

// Lets a braced list mix action types: each element converts to RefPtr<Action> here before the
// sequence is built.
RefPtr<Action> seq(std::initializer_list<RefPtr<Action>> steps) {
    return Sequence::create(steps);
}
} // namespace

// --- building -------------------------------------------------------------------------------

void DropMenu::buildPanel() {
    // The members filled in below are plain pointers. The panel holds its children by reference,
    // so the pointers stay valid only while the nodes remain in the panel.
    auto shade = Sprite::create("dropmenu_background.png");
    shade->setPosition(pc);
    m_panel->addChild(shade);
    m_panelShade = shade.get();

    auto separator = Sprite::create("separator.png");
    separator->setPosition(panelSize.width / 2, 87);
    m_panel->addChild(separator);
    m_separator = separator.get();

    auto triangle = TouchableSprite::createWithFile("red_triangle.png", 0, 20, 30, true, true,
                                                    TouchPriority::kWindow, true);
    triangle->setEndedAction([this](Ref* s) { trianglePressed(s); }, nullptr);
    // Its margin reaches below its picture; a tap there on a level's box is the box's.
    triangle->setMarginYields([this](const eng::Touch& t) { return levelBoxUnder(t.location); });
    triangle->setPosition(pc.x, -87);
    m_panel->addChild(triangle);
    m_triangle = triangle.get();

    // One button per ButtonIndex, with its pictures named from buttonFileNames. Each starts hidden
    // and without touches; unlockButtons() turns on the ones that setSlots() has chosen.
    for (int i = 0; i < kButtonCount; ++i) {
        auto b = TouchableSprite::createWithFile(format("%s0.png", buttonFileNames[i]), 0, 100, 25, true,
                                                 true, TouchPriority::kWindow, true);
        b->setLitFileTexture(format("%s1.png", buttonFileNames[i]));
        b->setTouchAnchorPoint(Vec2(0.5f, 0.25f));
        b->setIsButton(true);
        // Play, Skip and Next share the point (350, -200) from the panel's centre, so only one of
        // the three can sit in the right slot at a time.
        b->setPosition(pc + buttonPoint[i]);
        b->setVisible(false);
        b->setStatus(false);
        m_panel->addChild(b);
        m_buttons[i] = b.get();
    }
    m_buttons[kMenuButton]->setEndedAction([this](Ref* s) { menuPressed(s); }, nullptr);
    m_buttons[kPlayButton]->setEndedAction([this](Ref* s) { playPressed(s); }, nullptr);
    m_buttons[kRestartButton]->setEndedAction([this](Ref* s) { restartPressed(s); }, nullptr);
    m_buttons[kSkipButton]->setEndedAction([this](Ref* s) { skipPressed(s); }, nullptr);
    m_buttons[kNextButton]->setEndedAction([this](Ref* s) { nextPressed(s); }, nullptr);

    auto instruction = LabelTTF::create(instructionText, "imagine_font.ttf", 26, 20);
    instruction->setColor(Color3(90, 90, 90));
    instruction->setPosition(pc.x, instruction->getHeight() + 87 + 20);
    m_panel->addChild(instruction);
    m_instructionLabel = instruction.get();

    auto title = TextLabel::create(format("LEVEL %d", levelNumber), "imagine_font.ttf", 60);
    title->setColor(Color3(255, 0, 0));
    m_panel->addChild(title);
    m_title = title.get();
    // Needs both labels to exist, because it measures them. setRoundTitle() would not do here: it
    // also moves m_cheatsLabel, which this method does not create.
    placeTitle();
}

// --- geometry ---------------------------------------------------------------------------------

Vec2 DropMenu::parkedPosition() const {
    // Puts the panel's lower edge 77 above the top of the screen (87 - 10). The tab sits at y =
    // -87 in the panel, so its centre stays 10 below the screen's top and can still be tapped.
    return Vec2(centre.x, winSize.height + panelSize.height / 2 - 10 + 87);
}

// Half the tab's height above the parked place. Both motions pass through it: first on the way
// down, second to last on the way up.
Vec2 DropMenu::bouncePosition() const {
    return parkedPosition() + Vec2(0, m_triangle->getContentSize().height / 2);
}

// Puts the panel's lower edge dropDepth below the top of the screen. The depth is read at each
// call, so the labels must have their final text before animatePanelDown() picks its target; a
// later change also moves the point isPanelDown() compares with.
Vec2 DropMenu::downPosition() const {
    return Vec2(centre.x, winSize.height + panelSize.height / 2 - static_cast<float>(dropDepth));
}

// The state is read from the panel's height, not from a flag, so it is false for a panel between
// its end points. The 0.01 absorbs float rounding at the end of a move.
bool DropMenu::isPanelParked() const {
    return std::fabs(m_panel->getPosition().y - parkedPosition().y) < 0.01f;
}

bool DropMenu::isPanelDown() const {
    return std::fabs(m_panel->getPosition().y - downPosition().y) < 0.01f;
}

// panelDropping stays true after the panel has arrived and is cleared by animatePanelUp(), so the
// position has to be checked as well.
bool DropMenu::isPanelComingDown() const {
    return panelDropping && !isPanelDown();
}

// Title and depth for the instruction screen and the pause menu.
void DropMenu::placeTitle() {
    float instructionHeight = m_instructionLabel->getHeight();
    float titleHeight = m_title->getContentSize().height;
    // The depth follows the text: an instruction 40 high and a title 70 high give 40 + 140 + 10 +
    // 70 + 30 = 290, with the title at 40 + 87 + 10 + 70 + 30 = 237. The difference is 53 whatever
    // the heights, so with the panel down the title sits 53 below the screen's top. Change both
    // sums together.
    dropDepth = static_cast<int>(instructionHeight + 140 + 10 + titleHeight + 30);
    m_title->setPosition(panelSize.width / 2, instructionHeight + 87 + 10 + titleHeight + 30);
}

// Rounds 1 to 3 are named in the title; 0 (before the first round) and 4 (level finished) show the
// level alone. Size and text are set before placeTitle(), which measures the title to get the new
// depth.
void DropMenu::setRoundTitle() {
    m_title->setFontSize(60);
    m_title->setText(curRound >= 1 && curRound <= 3 ? format("LEVEL %d : ROUND %d", levelNumber, curRound)
                                                    : format("LEVEL %d", levelNumber));
    m_cheatsLabel->setPosition(panelSize.width / 2, 290);
    placeTitle();
}

// Besides enabling the tab, this gives the instruction label back the place and colour
// buildPanel() gave it, so that setRoundTitle() computes the drop depth for the instruction
// layout.
void DropMenu::unlockTriangle() {
    log("UNLOCK TRIANGLE!");
    m_triangle->setStatus(true);
    m_instructionLabel->setVisible(true);
    m_instructionLabel->setPosition(pc.x, m_instructionLabel->getHeight() + 87 + 20);
    m_instructionLabel->setColor(Color3(90, 90, 90));
    m_instructionLabel->setHorizontalAlignment(TextAlign::Center);
    setRoundTitle();
}

// --- slots -------------------------------------------------------------------------------------

void DropMenu::setSlots(int left, int middle, int right) {
    slots[0] = left;
    slots[1] = middle;
    slots[2] = right;
}

// An empty slot holds -1, which matches no button index, so it shows nothing. Buttons left over
// from an earlier slot set are hidden by the same pass.
void DropMenu::unlockButtons() {
    for (int i = 0; i < kButtonCount; ++i) {
        bool inSlot = i == slots[0] || i == slots[1] || i == slots[2];
        m_buttons[i]->setVisible(inSlot);
        // A hidden button must not take touches either.
        m_buttons[i]->setStatus(inSlot);
    }
}

// Takes the touches away but leaves the buttons visible, so they can still be seen sliding out
// while the panel goes up.
void DropMenu::lockButtons() {
    for (TouchableSprite* b : m_buttons)
        b->setStatus(false);
}

// --- down and up -------------------------------------------------------------------------------

void DropMenu::show() {
    playEffectAfterDelay("menu_down.mp3");
    // A release still pending from blockTouchesFor() would switch the tap catcher off while the
    // panel is down.
    stopTagged(this, kTouchBlockTag);
    if (!roundOver) {
        // Restart is offered only once the round has started. When the round is over this block is
        // skipped, and the middle and right slots keep what was set before the call.
        setSlots(kMenuButton, roundStarted ? kRestartButton : -1, kPlayButton);
        m_tapCatcher->setEndedAction([this](Ref*) { startRound(); }, nullptr);
        m_tapCatcher->setStatus(true);
    }
    slots[0] = kMenuButton;
    unlockButtons();
    // The paused flag makes the pause call go out once per pause, even if show() runs again. The
    // level hears of it on a later frame, while the overlay's own round nodes stop at once.
    if (roundStarted && !paused) {
        paused = true;
        callLevel(pauseDelegate);
        pauseRoundNodes();
    }
    animatePanelDown();
}

void DropMenu::hide() {
    log("Drop Menu: Hide");
    playEffectAfterDelay("menu_up.mp3");
    lockButtons();
    // A skip offer still waiting would otherwise open over a panel that is going up.
    stopTagged(this, kSkipOfferTag);
    float a = 0;
    // An open skip offer closes first, and everything after it shifts by that second: the resume
    // then comes 1.0 + 1.141 = 2.141 s after the call instead of 1.141 s.
    if (skipOfferOpen) {
        hideSkip();
        a = kSkipCloseTime;
    }
    // Without this, a tap during the rise would still call the startRound() that show() attached.
    m_tapCatcher->setEndedAction({}, nullptr);
    // A restart takes the other branch, as the old round must not be resumed. The delegate is
    // copied, so replacing resumeDelegate during the rise does not change which call goes out.
    if (roundStarted && !restartRequested) {
        // The level is still paused while the panel rises: the tap catcher
        // keeps its touches until the resume call has gone out.
        Delegate resume = resumeDelegate;
        after(a + kPanelTime, [this, resume] { resumeRound(resume); });
        m_tapCatcher->setStatus(true);
    } else {
        m_tapCatcher->setStatus(false);
    }
    animatePanelUp(a);
}

// The order matters: paused is cleared before the level runs again and before the held report is
// delivered, since reports are held back while it is set. The report comes last so that it reaches
// a level that has already resumed.
void DropMenu::resumeRound(const Delegate& resume) {
    resumeRoundNodes();
    paused = false;
    m_tapCatcher->setStatus(false);
    if (resume)
        resume();
    // What the level reported under the panel counts from now on.
    deliverHeldReport();
}

// A new call replaces the pending release, so the latest delay counts. Blocking for 1 s and then,
// half a second later, for 3 s frees the touches at 3.5 s, not at 1 s.
void DropMenu::blockTouchesFor(float delay) {
    m_tapCatcher->setStatus(true);
    stopTagged(this, kTouchBlockTag);
    after(delay, [this] { m_tapCatcher->setStatus(false); })->setTag(kTouchBlockTag);
}

// Goes through skipPressed(), so the offer opens just as if the button had been tapped, sound
// included. The tag lets hide() cancel it.
void DropMenu::offerSkipAfter(float delay) {
    after(delay, [this] { skipPressed(nullptr); })->setTag(kSkipOfferTag);
}

// The panel hops up and back (0.165 + 0.165), drops to 87 short of its goal (0.25) and covers the
// rest in 0.33, arriving at 0.91 s. The buttons follow for 0.165 + 0.066 = 0.231 s, which makes
// the 1.141 s of kPanelTime. Other code waits for that constant, so change the steps and the
// constant together.
void DropMenu::animatePanelDown() {
    panelDropping = true;
    for (Node* n :
         {static_cast<Node*>(m_panel), static_cast<Node*>(m_panelShade), static_cast<Node*>(m_separator),
          static_cast<Node*>(m_shade), static_cast<Node*>(m_levelBackground)})
        n->stopAllActions();

    Vec2 down = downPosition();
    m_panel->setOpacity(255);
    m_panel->runAction(seq({MoveTo::create(0.165, bouncePosition()), MoveTo::create(0.165, parkedPosition()),
                            MoveTo::create(0.25, down + Vec2(0, 87)), MoveTo::create(0.33, down)}));

    // 0.58 is the sum of the panel's first three moves, so shade, separator and tab shift during
    // its last 87 units of travel.
    m_panelShade->runAction(
        seq({Delay::create(0.58),
             Spawn::create({FadeOut::create(0.33), MoveTo::create(0.33, pc + Vec2(0, 57))})}));

    m_separator->setPosition(pc.x, 24);
    m_separator->runAction(seq({Delay::create(0.58), MoveTo::create(0.33, Vec2(pc.x, 87))}));

    // Down, the tab hangs a little below the panel's edge, clear of the
    // middle button above it and of the skip offer below.
    m_triangle->setPosition(pc.x, -87);
    // The tab is first set to -87, so the relative move ends at -87 + 79 = -8, kTabDrop below the
    // edge, even if an earlier motion was cut short. The half turn follows once the panel has
    // arrived.
    runMotion(m_triangle, seq({Delay::create(0.58), MoveBy::create(0.33, Vec2(0, 87 - kTabDrop)),
                               RotateTo::create(0.165, 180)}));

    float y = pc.y - 200;
    if (slots[0] >= 0) {
        TouchableSprite* left = m_buttons[slots[0]];
        // The side buttons start beyond the panel's edges, stop 25 short of their place and then
        // slide outwards to 350 from the centre, matching buttonPoint.
        left->setPosition(-100, y);
        runMotion(left, seq({Delay::create(0.91), MoveTo::create(0.165, Vec2(pc.x - 325, y)),
                             MoveBy::create(0.066, Vec2(-25, 0))}));
    }
    if (slots[2] >= 0) {
        TouchableSprite* right = m_buttons[slots[2]];
        right->setPosition(2 * pc.x + 100, y);
        runMotion(right, seq({Delay::create(0.91), MoveTo::create(0.165, Vec2(pc.x + 325, y)),
                              MoveBy::create(0.066, Vec2(25, 0))}));
    }
    if (slots[1] >= 0) {
        TouchableSprite* middle = m_buttons[slots[1]];
        // The middle button fades in at its final place over 0.231 s, the same time the side
        // buttons take to arrive.
        middle->setPosition(pc + buttonPoint[slots[1]]);
        middle->setOpacity(0);
        runMotion(middle, seq({Delay::create(0.91), FadeIn::create(0.231)}));
    }

    m_shade->runAction(FadeTo::create(0.5, 255));
    runMotion(m_tapCatcher, FadeTo::create(0.5, 255));
    // Starts only when the shade has finished its fade, so the level is fully covered after 0.75
    // s.
    m_levelBackground->runAction(seq({Delay::create(0.5), FadeTo::create(0.25, 255)}));
}

void DropMenu::animatePanelUp(float a) {
    panelDropping = false;
    for (Node* n : {static_cast<Node*>(m_panel), static_cast<Node*>(m_panelShade),
                    static_cast<Node*>(m_separator), static_cast<Node*>(m_shade)})
        n->stopAllActions();

    Vec2 down = downPosition();
    m_panel->runAction(seq({Delay::create(a + 0.231), MoveTo::create(0.33, down + Vec2(0, 87)),
                            MoveTo::create(0.25, parkedPosition()), MoveTo::create(0.165, bouncePosition()),
                            MoveTo::create(0.165, parkedPosition())}));

    m_panelShade->runAction(
        seq({Delay::create(a + 0.231), Spawn::create({FadeIn::create(0.33), MoveTo::create(0.33, pc)})}));
    m_separator->runAction(seq({Delay::create(a + 0.231), MoveTo::create(0.33, Vec2(pc.x, 24))}));
    // Undoes the relative move of the way down: -8 - 79 = -87. It counts on the tab having
    // finished its drop.
    runMotion(m_triangle, seq({Delay::create(a), RotateTo::create(0.165, 0),
                               MoveBy::create(0.33, Vec2(0, kTabDrop - 87))}));

    float y = pc.y - 200;
    if (slots[0] >= 0)
        runMotion(m_buttons[slots[0]], seq({Delay::create(a), MoveBy::create(0.066, Vec2(25, 0)),
                                            MoveTo::create(0.165, Vec2(-100, y))}));
    if (slots[2] >= 0)
        runMotion(m_buttons[slots[2]], seq({Delay::create(a), MoveBy::create(0.066, Vec2(-25, 0)),
                                            MoveTo::create(0.165, Vec2(2 * pc.x + 100, y))}));
    if (slots[1] >= 0)
        runMotion(m_buttons[slots[1]], seq({Delay::create(a), FadeOut::create(0.231)}));

    m_shade->runAction(seq({Delay::create(a), FadeTo::create(0.5, 0)}));
    runMotion(m_tapCatcher, seq({Delay::create(a), FadeTo::create(0.5, 0)}));
    // The level is uncovered only for a started round, between a + 0.5 and a + 0.75, before the
    // resume goes out. Otherwise its background is left as it is.
    if (roundStarted) {
        m_levelBackground->stopAllActions();
        m_levelBackground->runAction(seq({Delay::create(a + 0.5), FadeTo::create(0.25, 0)}));
    }
}

// --- buttons ----------------------------------------------------------------------------------------

void DropMenu::menuPressed(Ref*) {
    log("Menu button pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    leaveToMenu();
}

// With a round under way, hide() alone is enough, because it schedules the resume. Before a round
// there is nothing to resume, so the start is queued here for 0.5 s later, while the panel is
// still rising.
void DropMenu::playPressed(Ref*) {
    log("Play button pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    hide();
    if (!roundStarted)
        after(0.5f, [this] { startRound(); });
}

void DropMenu::restartPressed(Ref*) {
    log("Restart button pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    // A second tap while a restart is pending must not start the round twice.
    if (restartRequested)
        return;
    // The round starts again: what it reported under the panel is void.
    heldReport = HeldReport::None;
    roundStarted = false;
    roundRunning = false;
    // Refills the clock of the current round; round 2 reads roundTimes[1]. The check keeps the
    // index inside the array when curRound is 0 or 4.
    if (curRound >= 1 && curRound <= 3)
        secondsLeft = roundTimes[curRound - 1];
    restartRequested = true;
    if (levelDone) {
        // A fresh attempt from round 1.
        levelDone = false;
        curRound = 1;
        callLevel(difficultDelegate);
        skipped = false;
        roundStarted = false;
        restartRequested = false;
        // The difficulty call above has only been queued, so the start is put off as well instead
        // of running at once.
        after(0, [this] { startRound(); });
        return;
    }
    startRound();
}

void DropMenu::skipPressed(Ref*) {
    log("Skip button pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    showSkip();
}

void DropMenu::nextPressed(Ref*) {
    log("Next button pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    // Capped at 4, the finished state: from round 3 it becomes 4, and further taps leave it there.
    // At 4, the button opens the result screen while levelDone is false and leaves for the next
    // level once it is true.
    curRound = std::min(curRound + 1, 4);
    if (curRound <= 3) {
        callLevel(difficultDelegate);
        roundStarted = false;
        restartRequested = false;
        startRound();
        return;
    }
    if (!levelDone) {
        levelComplete(0);
        return;
    }
    lockButtons();
    hide();
    m_cover->setColor(Color3(255, 255, 255));
    m_cover->setOpacity(255);
    // trianglePressed() may have left a delayed Hide on the cover or already hidden it. Stopping
    // the actions and showing it again keeps the white in place until the scene changes.
    m_cover->stopAllActions();
    m_cover->setVisible(true);
    m_levelBackground->runAction(FadeTo::create(0.5, 0));
    after(kPanelTime, [this] { goToNextLevelScene(); });
}

void DropMenu::trianglePressed(Ref*) {
    log("Triangle pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    // Read before any branch acts, so the choice rests on where the panel was when the tap came.
    bool parked = isPanelParked();
    // While the panel moves, taps do nothing.
    if (firstTriangleTap && isPanelDown()) {
        // The first tap on the lowered panel starts the round; later ones send the panel back up.
        firstTriangleTap = false;
        startRound();
    } else if (parked) {
        show();
        // The cover goes after 1.0 s, when the panel's 0.91 s descent is over.
        m_cover->runAction(seq({Delay::create(1.0), Hide::create()}));
        m_introHint->stopAllActions();
        m_introHint->runAction(FadeOut::create(0.5));
        m_introText->stopAllActions();
        m_introText->runAction(FadeOut::create(0.5));
    } else if (isPanelDown()) {
        hide();
    }
}

void DropMenu::pauseOnReturn() {
    // Only a round under way, where the triangle would pause it.
    if (!roundStarted || roundOver || paused)
        return;
    // A panel in motion or a tab that takes no taps leaves the round as it is; going through
    // trianglePressed() gives the same pause as a tap.
    if (isPanelParked() && m_triangle->isPressable())
        trianglePressed(m_triangle);
}

bool DropMenu::backKeyPressed() {
    // As the player's finger would: only what is there to be tapped now.
    if (isPanelParked() && m_triangle->isPressable()) {
        trianglePressed(m_triangle);
        return true;
    }
    TouchableSprite* menu = m_buttons[kMenuButton];
    // With the cheats window open, the key must not reach the Menu button behind it.
    if (isPanelDown() && menu->isPressable() && !m_cheatsWindow->isEnabled()) {
        menuPressed(menu);
        return true;
    }
    return false;
}

bool DropMenu::levelBoxUnder(Vec2 at) const {
    const Node* level = parent();
    if (!level || !m_triangle)
        return false;
    // The tab's own point in world space is the second test point. A node containing both it and
    // the tap lies behind the whole tab and does not count; one containing only the tap does.
    const Vec2 tab = m_triangle->toWorldSpaceAR(Vec2());
    const Touch probe{-1, at, at, at}, onTab{-1, tab, tab, tab};
    // A box of the level shown under the tap (taking taps now or not: a tap
    // on a locked box is still the level's to judge), and not just something
    // lying behind the whole tab, like a full-screen background that takes taps.
    std::function<bool(const Node*)> search = [&](const Node* n) {
        for (const auto& c : n->children()) {
            const Node* child = c.get();
            if (child == this || !child->isVisible())
                continue;
            if (child->displayedOpacity() > 0) {
                if (auto* w = dynamic_cast<const TouchableSprite*>(child);
                    w && w->pictureContains(at) && !w->pictureContains(tab))
                    return true;
                if (auto* v = dynamic_cast<const VVTouchableSprite*>(child);
                    v && v->containsTouchLocation(probe) && !v->containsTouchLocation(onTab))
                    return true;
            }
            if (search(child))
                return true;
        }
        return false;
    };
    return search(level);
}
