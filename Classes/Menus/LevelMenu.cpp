/*
 * Runs the level menu: two screens of level blocks, the command buttons around them, the message
 * windows and the stored progress behind them. init reads the progress and builds the nodes hidden
 * and locked; blocksIn shows the current screen and unlocks the buttons a second later. A tapped
 * level goes through openLevel, animateBlocksOut and callLevelEntry to a scene change. The static
 * progress methods write through HostCalls and keep the menu's own copies of stars, points and
 * level count in step. Both animations walk the display list m_elements by index, so the order in
 * which it is built matters.
 */
#include "Menus/LevelMenu.h"

#include <algorithm>

#include "GameApplication.h"
#include "General/AnimatedSprite.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelScenes.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/MenuWindow.h"
#include "Menus/MusicFades.h"
#include "Menus/StatsMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"
#include "engine/TouchDispatcher.h"

using eng::CallBack;
using eng::Delay;
using eng::FadeTo;
using eng::RefPtr;
using eng::Sequence;
using eng::Vec2;

LevelMenu* LevelMenu::m_sharedInstance = nullptr;

// Indexed by level minus one, so the order must match the numbers the entry methods pass to
// openLevelScene: index 8 is buildTower, which opens level 9.
const LevelMenu::LevelEntry LevelMenu::levelCallback[kLevelCount] = {
    &LevelMenu::rememberPath,     &LevelMenu::watchThimbles,     &LevelMenu::removeSameBoxes,
    &LevelMenu::colorBlocksCount, &LevelMenu::boxRunning,        &LevelMenu::findNumber,
    &LevelMenu::catchSquare,      &LevelMenu::choiseColorText,   &LevelMenu::buildTower,
    &LevelMenu::calcEquation,     &LevelMenu::rememberSequence,  &LevelMenu::colorBlinking,
    &LevelMenu::minDistance,      &LevelMenu::rememberPositions, &LevelMenu::linesRunning,
    &LevelMenu::pyramidBlinking,  &LevelMenu::upGradient,        &LevelMenu::pushSquare,
    &LevelMenu::matchShape,       &LevelMenu::oneBlockDisappear,
};

namespace {
// Touch delegates of equal priority are asked in the order they were added,
// so a widget lying on top of another is given a priority one step earlier.
constexpr int kBlockPriority = TouchPriority::kWidget;
constexpr int kOnBlockPriority = kBlockPriority - 1;
constexpr int kWindowPriority = TouchPriority::kWindow;
constexpr int kOnWindowPriority = kWindowPriority - 1;
constexpr const char* kTapSound = "menu_tap.mp3";
constexpr eng::Color3 kRed{255, 0, 0};
constexpr int kPulseTag = 40;
constexpr int kPointsIndex = LevelMenu::kLevelCount + 8; // in the display list, after the blocks and 8 pieces
// The award marks come after 20 level blocks, 8 frame pieces, the points label and the two edge
// bars: 20 + 8 + 1 + 2 = 31. Anything added to the display list before them shifts this number.
constexpr int kFirstMarkIndex = 31;

enum class Shown { Both, Beginner, Pro };
// A fixed part of the frame, placed by its offset from the screen's centre. A piece with a command
// also gets a grey copy beneath it and a button on top; a null command makes it plain decoration,
// and pressed is then not used.
struct Piece {
    const char* image;
    Vec2 offset;
    Shown shown;
    bool red;
    const char* command;
    void (LevelMenu::*pressed)(eng::Ref*);
};
// The order is relied on elsewhere. Pieces with a command come first, because blocksIn and
// animateBlocksOut number the grey copies and buttons by piece. Piece 1 is the one the back key
// presses, and screenElements picks 2 or 3 and 4 or 5 by screen. Pieces 2 and 3 share a place and
// a handler, since nextPressed switches either way.
const Piece kPieces[LevelMenu::kPieceCount] = {
    {"extras_box_red.png", {128, -128}, Shown::Both, true, "t_stats", &LevelMenu::statsPressed},
    {"menu_box_red.png", {-320, -256}, Shown::Both, true, "t_menu", &LevelMenu::menuPressed},
    {"next_box_red.png", {445, -256}, Shown::Beginner, true, "t_next", &LevelMenu::nextPressed},
    {"next_box_red.png", {445, -256}, Shown::Pro, true, "t_back", &LevelMenu::nextPressed},
    {"zagolovok_box_grey_1.png", {-317, 256}, Shown::Beginner, false, nullptr, nullptr},
    {"zagolovok_box_grey_2.png", {-317, 256}, Shown::Pro, false, nullptr, nullptr},
    {"box1x4h_grey-1.png", {-509, -64}, Shown::Both, false, nullptr, nullptr},
    {"box1x4h_grey-2.png", {509, 64}, Shown::Both, false, nullptr, nullptr},
};

eng::Color3 grey(int g) {
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v};
}

// Five stars give the deepest red, three or four a lighter one, fewer the palest. blocksIn asks
// just for levels with at least one star, so zero needs no colour of its own.
eng::Color3 starColour(int stars) {
    if (stars >= 5)
        return {200, 0, 0};
    if (stars >= 3)
        return {237, 72, 72};
    return {255, 134, 134};
}

void playEffect(const char* name) {
    eng::Audio::device().playEffect(name, false);
}

// Only builds the action. The caller chooses the node that runs it, and stopping that node's
// actions before the time is up drops the call.
RefPtr<eng::Action> later(double seconds, std::function<void()> fn) {
    return Sequence::create({Delay::create(seconds), CallBack::create(std::move(fn))});
}

std::string starsKey(int level) {
    return HostCalls::levelKey(HostCalls::kLevelStars, level);
}
} // namespace

// --- the shared instance -----------------------------------------------------------------

LevelMenu* LevelMenu::sharedInstance() {
    return MainMenu::sharedScreen(m_sharedInstance, 2);
}

RefPtr<LevelMenu> LevelMenu::create() {
    return eng::makeRef<LevelMenu>();
}

// A newer menu may have taken over the shared pointer by now, so it is cleared just when it still
// names this one.
LevelMenu::~LevelMenu() {
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool LevelMenu::init() {
    if (!eng::Layer::init())
        return false;
    m_sharedInstance = this;
    initSceneGraphic();
    return true;
}

// Level blocks fill the front of the display list, so level 1 is element 0. The cast gives null if
// the element is of another type.
TouchableSprite* LevelMenu::levelBlock(int level) const {
    return dynamic_cast<TouchableSprite*>(m_elements.at(static_cast<size_t>(level - 1)));
}
TouchableSprite* LevelMenu::numberButton(int level) const {
    return dynamic_cast<TouchableSprite*>(m_numberButtons.at(static_cast<size_t>(level - 1)));
}
eng::Sprite* LevelMenu::awardMark(int level) const {
    return dynamic_cast<eng::Sprite*>(m_awardMarks.at(static_cast<size_t>(level - 1)));
}
// Frame pieces follow straight after the level blocks, in the order of kPieces.
TouchableSprite* LevelMenu::framePiece(int piece) const {
    return dynamic_cast<TouchableSprite*>(m_elements.at(static_cast<size_t>(kLevelCount + piece)));
}

// --- building ----------------------------------------------------------------------------------

void LevelMenu::loadProgress() {
    m_levelsCount = HostCalls::getLevelsCount();
    m_totalPoints = 0;
    for (int i = 0; i < kLevelCount; ++i) {
        m_stars[i] = i < m_levelsCount ? HostCalls::getIntegerValueForKey(starsKey(i + 1)) : 0;
        m_totalPoints += m_stars[i];
    }
    m_cheats = HostCalls::cheatsCount();
}

// buildLevels must run before buildFrame: it puts the level blocks at the front of the display
// list and makes the award marks that buildFrame appends at its end. lockButtons comes last
// because it needs the finished buttons.
void LevelMenu::initSceneGraphic() {
    m_win = eng::SceneManager::instance().windowSize();
    m_cx = m_win.width / 2;
    m_cy = m_win.height / 2;
    loadProgress();
    buildLevels();
    buildFrame();
    buildWindows();
    lockButtons();
}

// Gives each level three siblings at the same place: the coloured block, the number button over it
// and the award mark in its corner. Just the block enters the display list here; numbers and marks
// have lists of their own, indexed by level minus one.
void LevelMenu::buildLevels() {
    for (int n = 1; n <= kLevelCount; ++n) {
        const Vec2 at = Vec2(m_cx, m_cy) + levelPosition(n);
        auto block = TouchableSprite::createWithFile(eng::format("%d_box_grey.png", n), 0, 0, 0, true, true,
                                                     kBlockPriority, true);
        block->setPosition(at);
        block->setOpacity(0);
        block->setColor(grey(numberBlockColor(n)));
        const eng::Size bs = block->getContentSize();
        for (int j = 0; j < 5; ++j) {
            auto dot = eng::Sprite::create("white_dot.png");
            // Five dots 12 units apart span 48, so starting 24 to the left centres them on the
            // block, 38 below its middle, before starsDelta shifts them. The tags let the
            // animations find them again.
            dot->setPosition(bs.width / 2 - 24 + starsDelta(n).x + 12.0f * static_cast<float>(j),
                             bs.height / 2 - 38 + starsDelta(n).y);
            dot->setOpacity(0);
            block->addChild(dot, 20, kFirstDotTag + j);
        }
        m_elements.add(block);
        addChild(block);

        // The number has the earlier touch priority, so it is asked before the block it covers.
        auto number = TouchableSprite::createWithFile(eng::format("%d_0.png", n), 0, 0, 0, true, true,
                                                      kOnBlockPriority, true);
        number->setLitFileTexture(eng::format("%d_1.png", n));
        number->setIsButton(true);
        number->setPosition(at);
        number->setOpacity(0);
        // The button passes itself as the sender; openLevel finds the level from its place in
        // m_numberButtons.
        number->setEndedAction(this, &LevelMenu::openLevel, number.get());
        m_numberButtons.add(number);
        addChild(number);

        // awardsList2 holds numbers counted from 1, hence the second minus one. The mark's centre
        // lies 20 units in from the block's upper right corner.
        auto mark = eng::Sprite::create(miniAwardFileNames[awardsList2[n - 1] - 1]);
        mark->setPosition(at.x + bs.width / 2 - 20, at.y + bs.height / 2 - 20);
        mark->setOpacity(0);
        // Hidden as well as transparent: blocksIn flickers the marks of both screens in, and
        // visibility is what keeps those without a saved award out of sight.
        mark->setVisible(false);
        m_awardMarks.add(mark);
        addChild(mark);
    }
}

void LevelMenu::buildFrame() {
    for (int p = 0; p < kPieceCount; ++p) {
        const Piece& piece = kPieces[p];
        const Vec2 at = Vec2(m_cx, m_cy) + piece.offset;
        if (piece.command) {
            // Added before the red box so that it lies beneath it and shows once the box fades.
            auto copy = eng::Sprite::create(piece.image);
            copy->setPosition(at);
            copy->setColor(grey(196));
            copy->setOpacity(0);
            m_greyCopies[p] = copy.get();
            addChild(copy);
        }
        auto box = TouchableSprite::createWithFile(piece.image, 0, 0, 0, true, true, kBlockPriority, true);
        box->setPosition(at);
        box->setOpacity(0);
        box->setColor(piece.red ? kRed : grey(196));
        m_elements.add(box);
        addChild(box);
        if (piece.command) {
            auto cmd = TouchableSprite::createWithFile(eng::format("%s0.png", piece.command), 0, 0, 0, true,
                                                       false, kOnBlockPriority, true);
            cmd->setLitFileTexture(eng::format("%s1.png", piece.command));
            cmd->setIsButton(true);
            cmd->setPosition(at);
            cmd->setOpacity(0);
            // The box and not the button is handed over as the sender, because animateBlocksOut
            // compares the sender with the display list and the frame pieces, and the button is in
            // neither.
            cmd->setEndedAction(this, piece.pressed, box.get());
            m_commandButtons[p] = cmd.get();
            addChild(cmd);
        }
    }

    auto points = eng::TextLabel::create("POINTS: 0/50", "imagine_font.ttf", 19, eng::TextAlign::Center);
    points->setColor({160, 160, 160});
    points->setPosition(m_cx - 258, m_cy + 218);
    points->setOpacity(0);
    m_pointsLabel = points.get();
    m_elements.add(points);
    addChild(points);

    AnimatedSprite::FrameArray frames;
    for (int i = 0; i < 29; ++i)
        frames.add(eng::SpriteFrameCache::instance().frame(eng::format("pro_light_%03d.png", i)));
    // 29 frames at 0.033 seconds make a pass of about one second. The light is not in the display
    // list, so blocksIn starts it and animateBlocksOut stops it by hand, both just for the pro
    // screen.
    auto light = AnimatedSprite::createWithFrames(frames, 0.033f);
    light->setLoops(-1);
    light->setAnimationDelay(5.0f);
    light->setRestoreFirstSprite(true);
    light->setHideOnFinish(true);
    light->setBlendFunc(eng::BlendFunc::additive());
    light->setPosition(m_cx - 259, m_cy + 265);
    m_proLight = light.get();
    addChild(light, 4);

    const std::pair<float, int> bars[2] = {{m_cy + 341, 165}, {m_cy - 341, 214}};
    for (auto [y, g] : bars) {
        auto bar = eng::Sprite::create("edge_up_down.png");
        bar->setPosition(m_cx, y);
        bar->setColor(grey(g));
        bar->setOpacity(0);
        m_elements.add(bar);
        addChild(bar);
    }
    // The award marks close the display list.
    for (const RefPtr<eng::Node>& mark : m_awardMarks)
        m_elements.add(mark);
}

// The window becomes a child of the menu, which keeps it alive; the returned pointer is a plain
// one. Depth 5 puts it above the light at 4.
TouchableSprite* LevelMenu::buildWindow(const char* title, float titleSize, const char* text, float lineGap,
                                        float textY) {
    auto window = MenuWindow::create({m_cx, m_cy - 5}, kWindowPriority,
                                     {.caption = title,
                                      .captionSize = titleSize,
                                      .captionBelowTop = 100,
                                      .body = text,
                                      .bodySize = 24,
                                      .lineGap = lineGap,
                                      .bodyAboveMiddle = textY});
    addChild(window, 5);
    return window.get();
}

void LevelMenu::buildWindows() {
    // The object given here is what the handler receives as its sender. For congOkPressed that
    // must be the window to close.
    auto okButton = [this](TouchableSprite* window, void (LevelMenu::*fn)(eng::Ref*), eng::Ref* object) {
        MenuWindow::addOkButton(window, 100, kOnWindowPriority)->setEndedAction(this, fn, object);
    };
    // The big red line under a window's text.
    auto redLine = [](TouchableSprite* window, const char* text, float size) {
        const eng::Size ws = window->getContentSize();
        auto label = eng::TextLabel::create(text, "imagine_font.ttf", size);
        label->setColor(kRed);
        label->setPosition(ws.width / 2, ws.height / 2 - 40);
        label->setOpacity(0);
        window->addChild(label);
        return label.get();
    };

    m_congWindow =
        buildWindow("CONGRATULATIONS!", 40,
                    "YOU HAVE COMPLETED ALL BEGINNER\nLEVELS WITH GREAT RESULTS!\nYOUR SKILLS ARE NOW "
                    "ENOUGH\nTO PLAY PRO LEVELS!",
                    5, 60);
    okButton(m_congWindow, &LevelMenu::congOkPressed, m_congWindow);

    m_fullCongWindow =
        buildWindow("CONGRATULATIONS!", 48,
                    "YOU HAVE COMPLETED ALL 20 HARD\nLEVELS OF ZINTARA.\nTHIS IS AN OUTSTANDING "
                    "RESULT!!!\nSHARE YOUR VICTORY WITH\nYOUR FRIENDS!",
                    18, 74);
    // This window has no OK button: a tap on the window itself closes it. The share button on it
    // has the earlier priority and so gets its own taps first.
    m_fullCongWindow->setEndedAction(this, &LevelMenu::congOkPressed, m_fullCongWindow);
    {
        const eng::Size ws = m_fullCongWindow->getContentSize();
        auto share = TouchableSprite::createWithFile("share_button_big.png", 0, 100, 100, true, true,
                                                     kOnWindowPriority, true);
        share->setIsButton(true);
        share->setPosition(ws.width / 2, 92);
        share->setOpacity(0);
        share->setEndedAction(this, &LevelMenu::shareFacebookCompleteAll, share.get());
        m_fullCongWindow->addChild(share);
    }

    // Whether the pro levels want 45 points first is not decided; the window
    // is ready but nothing opens it.
    m_requirementWindow = buildWindow(
        "CONGRATULATIONS!", 40,
        "YOU HAVE COMPLETED BEGINNER LEVELS,\nBUT YOUR RESULTS ARE NOT ENOUGH FOR PRO LEVELS.", 5, 80);
    m_requirementPoints = redLine(m_requirementWindow, "YOU NEED TO GET 45 POINTS\nYOUR POINTS: 40", 26);
    okButton(m_requirementWindow, &LevelMenu::buyProLevelsPressed, m_requirementWindow);

    m_shortageWindow = buildWindow("CHEATS!", 40, "NOT ENOUGH", 5, 40);
    m_shortageCount = redLine(m_shortageWindow, "0", 72);
    okButton(m_shortageWindow, &LevelMenu::congOkPressed, m_shortageWindow);
}

// --- stage and touches --------------------------------------------------------------------------

void LevelMenu::onEnter() {
    eng::Layer::onEnter();
    // Under a level's frame the level owns the touches.
    if (!DropMenu::sharedInstance())
        eng::TouchDispatcher::instance().add(this, TouchPriority::kWindow, false);
}

// The removal is made in either case, also when onEnter left the menu unregistered because a
// level's frame was up.
void LevelMenu::onExit() {
    eng::TouchDispatcher::instance().remove(this);
    eng::Layer::onExit();
}

bool LevelMenu::touchBegan(const eng::Touch&) {
    return true;
}

// --- showing ------------------------------------------------------------------------------------

void LevelMenu::animateBlocksIn() {
    if (LevelMenu* menu = sharedInstance())
        menu->blocksIn();
}

// m_curScreen is the index of the screen's first level, 0 or kScreenLevels. For the beginner
// screen the list is 0 to 9, then pieces 20, 21, 22, 24, 26 and 27, then 28 to 30 for the label
// and the bars, then the marks from 31. The pro screen takes 10 to 19 and swaps 22 and 24 for 23
// and 25.
std::vector<int> LevelMenu::screenElements() const {
    std::vector<int> list;
    for (int i = m_curScreen; i < m_curScreen + kScreenLevels; ++i)
        list.push_back(i);
    const bool pro = m_curScreen == kScreenLevels;
    for (int p : {0, 1, pro ? 3 : 2, pro ? 5 : 4, 6, 7})
        list.push_back(kLevelCount + p);
    list.push_back(kPointsIndex);
    list.push_back(kPointsIndex + 1);
    list.push_back(kPointsIndex + 2);
    for (int i = 0; i < kLevelCount; ++i)
        list.push_back(kFirstMarkIndex + i);
    return list;
}

// Tints the block to pink and back, 1.4 seconds a round, without end. g must be the block's
// resting grey, as that is where each round finishes. The tag lets blocksIn stop the pulse without
// touching the block's other actions.
void LevelMenu::pulse(eng::Node* block, int g) {
    auto forever = eng::RepeatForever::create(
        Sequence::create({eng::TintTo::create(0.7, {254, 160, 160}), eng::TintTo::create(0.7, grey(g))}));
    forever->setTag(kPulseTag);
    block->runAction(forever);
}

// The screen is settled first, because the points, the pro light and the element list below all
// depend on m_curScreen. Elements then flicker in, with dots, numbers and grey copies timed from
// the moment their own block has settled.
void LevelMenu::blocksIn() {
    m_showing = true;
    // 1.
    if (m_showCongratulation) {
        m_curScreen = kScreenLevels;
        runAction(later(0.5, [this] { showCongratulation(); }));
    }
    if (m_showFullCongratulation)
        runAction(later(0.5, [this] { showFullCongratulation(); }));
    // 2.
    m_pointsLabel->setText(eng::format("POINTS: %d/%d", getCurScreenPoints(m_curScreen), kMaxPoints));
    if (m_curScreen == kScreenLevels)
        m_proLight->startAnimationAfterDelay(2.0f);
    // 3.
    for (const RefPtr<eng::Node>& mark : m_awardMarks)
        mark->setVisible(false);

    // 4.
    for (int index : screenElements()) {
        eng::Node* element = m_elements.at(static_cast<size_t>(index));
        const double settle = MenuAnimation::flickerIn(element).settle();
        if (index < kLevelCount) {
            const int level = index + 1;
            const int stars = m_stars[index];
            // The pulse has to stop before the colour is set, or its next tint would paint over
            // it.
            element->stopActionByTag(kPulseTag);
            element->setColor(grey(numberBlockColor(index + 1)));
            if (index < m_levelsCount) {
                if (HostCalls::awardSavedForLevel(level))
                    awardMark(level)->setVisible(true);
                if (stars > 0) {
                    element->setColor(starColour(stars));
                    for (int i = 0; i < 5; ++i) {
                        eng::Node* dot = element->getChildByTag(kFirstDotTag + i);
                        dot->stopAllActions();
                        dot->setOpacity(0);
                        // Dots come on one after the other, 0.1 seconds apart. With 3 stars the
                        // first three go to full opacity and the last two to a faint 60.
                        dot->runAction(Sequence::create(
                            {Delay::create(settle + 0.1 * i), FadeTo::create(0.1, i < stars ? 255 : 60)}));
                    }
                } else if (level == m_levelsCount) {
                    // The newest level calls for attention.
                    pulse(element, numberBlockColor(index + 1));
                }
            } else if (index == kScreenLevels && m_levelsCount == kScreenLevels && stars == 0) {
                pulse(element, numberBlockColor(index + 1));
            }
            // The number follows its block after a random extra wait of up to half a second, so
            // the numbers do not appear in step.
            MenuAnimation::flickerIn(m_numberButtons.at(static_cast<size_t>(index)),
                                     settle + MenuAnimation::random01() * 0.5);
        } else if (index < kLevelCount + kCommandCount) {
            const int p = index - kLevelCount;
            eng::Sprite* copy = m_greyCopies[p];
            // A fade left over from the last animateBlocksOut would otherwise go on and take the
            // copy out again.
            copy->stopAllActions();
            copy->runAction(later(settle, [copy] { copy->setOpacity(255); }));
            MenuAnimation::flickerIn(m_commandButtons[p], settle + MenuAnimation::random01() * 0.5);
        }
    }

    // 5.
    runAction(later(1.0, [this] { unlockButtons(); }));
    if (MainMenu* main = MainMenu::sharedInstance()) {
        main->edgeShade()->stopAllActions();
        main->edgeShade()->runAction(Sequence::create({Delay::create(0.5), FadeTo::create(0.5, 190)}));
        main->centreGlow()->stopAllActions();
        main->centreGlow()->runAction(Sequence::create({Delay::create(0.5), FadeTo::create(0.5, 255)}));
    }
}

// The sender is the frame piece that was pressed, or null when a level opens. That piece stays lit
// and leaves last, with its copy and button; the others flicker out at once. m_curScreen must
// still name the screen being left, as it selects the elements.
void LevelMenu::animateBlocksOut(eng::Ref* sender) {
    m_showing = false;
    // 1.
    MainMenu::playToLevelMusic();
    // Closes whichever window is open, so none stays behind on the next screen.
    for (TouchableSprite* w : {m_congWindow, m_fullCongWindow, m_requirementWindow, m_shortageWindow})
        congBackPressed(w);
    if (m_curScreen == kScreenLevels) {
        m_proLight->stopAnimation();
        m_proLight->stopAllActions();
        m_proLight->setVisible(false);
    }
    lockButtons();

    // 2.
    for (int index : screenElements()) {
        eng::Node* element = m_elements.at(static_cast<size_t>(index));
        if (element == sender) {
            element->runAction(FadeTo::create(0.07, 255));
            continue;
        }
        const MenuAnimation::Steps s = MenuAnimation::flickerOut(element);
        if (index >= kLevelCount)
            continue;
        // The number waits through its block's pause and first two fades, then goes out together
        // with the third.
        m_numberButtons.at(static_cast<size_t>(index))
            ->runAction(Sequence::create(
                {Delay::create(s.wait + s.fades[0] + s.fades[1]), FadeTo::create(s.fades[2], 0)}));
        // Dots were lit just for levels with stars. They go out from left to right, the first 0.4
        // seconds before the block's pause ends and the fifth right at its end.
        if (m_stars[index] > 0) {
            for (int i = 4; i >= 0; --i)
                element->getChildByTag(kFirstDotTag + i)
                    ->runAction(
                        Sequence::create({Delay::create(s.wait - 0.4 + 0.1 * i), FadeTo::create(0.1, 0)}));
        }
    }

    // 3. Every command's grey copy, shown on this screen or not.
    for (int p = 0; p < kCommandCount; ++p) {
        TouchableSprite* piece = framePiece(p);
        if (piece == sender) {
            MenuAnimation::holdAndFadeOut(piece, 0.6, 0.5);
            MenuAnimation::holdAndFadeOut(m_greyCopies[p], 0.7, 0.4);
            MenuAnimation::holdAndFadeOut(m_commandButtons[p], 0.7, 0.4);
        } else {
            MenuAnimation::flickerOutCopy(m_greyCopies[p], m_commandButtons[p]);
            piece->runAction(FadeTo::create(0.2, 0));
        }
    }

    // 4.
    if (MainMenu* main = MainMenu::sharedInstance())
        main->edgeShade()->runAction(FadeTo::create(1.0, 0));
}

// Covers the numbers of both screens and all the commands, not just those in sight.
void LevelMenu::lockButtons() {
    for (const RefPtr<eng::Node>& n : m_numberButtons)
        static_cast<TouchableSprite*>(n.get())->setStatus(false);
    for (TouchableSprite* c : m_commandButtons)
        c->setStatus(false);
}

void LevelMenu::unlockButtons() {
    for (const RefPtr<eng::Node>& n : m_numberButtons)
        static_cast<TouchableSprite*>(n.get())->setStatus(true);
    for (TouchableSprite* c : m_commandButtons)
        c->setStatus(true);
}

// --- buttons ------------------------------------------------------------------------------------

void LevelMenu::openLevel(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int index = m_numberButtons.indexOf(button);
    if (index < 0)
        return;
    // Counts from 0, like the table of entries; getLevelNumber adds the one for callers.
    m_curLevel = index;
    eng::log("LevelMenu: level %d pressed.", index + 1);
    // A tap on the first pro level, with the last beginner level done but nothing beyond it open,
    // brings up the window. The lock check below still applies: index 10 is not below a count of
    // 10.
    if (index == kScreenLevels && m_levelsCount == kScreenLevels && m_stars[kScreenLevels - 1] > 0)
        showCongratulation();
    if (index >= m_levelsCount) {
        playEffect("error.mp3");
        return;
    }
    playEffect(kTapSound);
    MusicFades::fadeOutMusic();
    if (MainMenu* main = MainMenu::sharedInstance())
        main->centreGlow()->runAction(FadeTo::create(1.0, 0));
    animateBlocksOut(nullptr);
    button->runAction(later(1.2, [this, index] { callLevelEntry(index); }));
}

// Serves both the next and the back piece by switching to the other screen. The switch comes after
// animateBlocksOut, which still needs the old value to know what to take out.
void LevelMenu::nextPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    animateBlocksOut(sender);
    m_curScreen = m_curScreen == 0 ? kScreenLevels : 0;
    // Leaving the pro screen, or arriving where nothing is open yet, the
    // menu remembers the beginner levels.
    m_curLevel = m_curScreen == kScreenLevels && m_levelsCount > kScreenLevels ? 11 : 1;
    runAction(later(1.0, [this] { blocksIn(); }));
}

// Presses the menu button as a touch would, passing the same frame piece. While this menu shows,
// the key counts as handled even when the button is still locked.
bool LevelMenu::backKeyPressed() {
    LevelMenu* menu = m_sharedInstance;
    if (!menu || !menu->m_showing)
        return false;
    if (menu->m_commandButtons[1]->isPressable())
        menu->menuPressed(menu->framePiece(1));
    return true;
}

void LevelMenu::menuPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    animateBlocksOut(sender);
    // Cancels the fade that animateBlocksOut has just begun, so the shade stays as it is for the
    // main menu.
    if (MainMenu* main = MainMenu::sharedInstance())
        main->edgeShade()->stopAllActions();
    runAction(later(0.8, [] { MainMenu::animateBlocksIn(); }));
}

void LevelMenu::statsPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    animateBlocksOut(sender);
    if (MainMenu* main = MainMenu::sharedInstance())
        main->edgeShade()->stopAllActions();
    runAction(later(0.8, [] { StatsMenu::animateBlocksIn(); }));
}

// --- progression --------------------------------------------------------------------------------

void LevelMenu::saveStars(int level, int stars) {
    if (level < 1 || level > kLevelCount)
        return;
    const int stored = HostCalls::getIntegerValueForKey(starsKey(level));
    int best = stored;
    if (stars > stored) {
        HostCalls::saveIntegerValueForKey(stars, starsKey(level));
        best = stars;
    }
    if (LevelMenu* menu = sharedInstance()) {
        menu->m_totalPoints += best - menu->m_stars[level - 1];
        menu->m_stars[level - 1] = best;
    }
}

// Call it with the level just completed. The new count is stored even when there is no menu, and
// the menu's copies are updated after that.
void LevelMenu::unlockNextLevel(int level) {
    LevelMenu* menu = sharedInstance();
    const int count = menu ? menu->m_levelsCount : HostCalls::getLevelsCount();
    if (level == kLevelCount) {
        // All done: the window shows; the stored count stays, so it shows
        // again after a restart.
        if (count <= kLevelCount && menu) {
            // Raising the count in memory to 21 makes the test above fail from then on, so the
            // window is announced once per run. Code that uses the count as an index must
            // therefore limit it.
            menu->m_showFullCongratulation = true;
            menu->m_levelsCount = count + 1;
        }
        return;
    }
    // Just the newest open level unlocks another. With 5 levels open, completing level 5 opens
    // level 6, while completing level 3 again changes nothing.
    if (level > kLevelCount - 1 || level < count)
        return;
    HostCalls::setLevelsCount(count + 1);
    eng::log("LevelMenu: level %d unlocked.", count + 1);
    if (!menu)
        return;
    if (level == kScreenLevels)
        menu->m_showCongratulation = true;
    menu->m_levelsCount = count + 1;
    // The old count is the index of the level that has just opened. loadProgress left its stars at
    // 0, so they are read and added to the total here.
    if (count < kLevelCount) {
        menu->m_stars[count] = HostCalls::getIntegerValueForKey(starsKey(count + 1));
        menu->m_totalPoints += menu->m_stars[count];
    }
}

void LevelMenu::goToNextLevel() {
    LevelMenu* menu = sharedInstance();
    if (!menu)
        return;
    // The index stops at that of the last level, so going on from level 20 opens level 20 again.
    menu->m_curLevel = std::min(menu->m_curLevel + 1, kLevelCount - 1);
    if (menu->m_showCongratulation) {
        // The pro levels are open: back to the level menu for the news.
        if (HostCalls::isBlackSkin())
            MainMenu::setWhiteBackgroundVisible(false);
        // Must follow the step to the next level above: index 10 selects the pro screen, where
        // index 9 would still give the beginner one.
        setCurScreen();
        MainMenu::playToLevelMusic();
        MusicFades::playLevelMusic();
        menu->blocksIn();
        return;
    }
    const int index = menu->m_curLevel;
    // As an action, so the level opens once the main menu scene runs again.
    menu->runAction(CallBack::create([menu, index] { menu->callLevelEntry(index); }));
}

void LevelMenu::setCurScreen() {
    if (LevelMenu* menu = sharedInstance())
        menu->m_curScreen = menu->m_curLevel > 9 ? kScreenLevels : 0;
}

// Does not create a menu to answer; without one it says level 1.
int LevelMenu::getLevelNumber() {
    return m_sharedInstance ? m_sharedInstance->m_curLevel + 1 : 1;
}

int LevelMenu::getLevelsWithStars() {
    if (LevelMenu* menu = sharedInstance()) {
        // The count in memory goes one past the table once the last level is completed, and the
        // limit keeps the search inside m_stars.
        const int last = std::min(menu->m_levelsCount, kLevelCount);
        return static_cast<int>(
            std::count_if(menu->m_stars, menu->m_stars + last, [](int s) { return s > 0; }));
    }
    const int last = std::min(HostCalls::getLevelsCount(), kLevelCount);
    int n = 0;
    for (int level = 1; level <= last; ++level)
        if (HostCalls::getIntegerValueForKey(starsKey(level)) > 0)
            ++n;
    return n;
}

// first is the index of the screen's first level, not a level number; the second test ends the sum
// at the last level.
int LevelMenu::getCurScreenPoints(int first) const {
    int sum = 0;
    for (int i = first; i < first + kScreenLevels && i < kLevelCount; ++i)
        sum += m_stars[i];
    return sum;
}

// The stored number is the one that counts. The menu's copy is brought up to date on the way, here
// and in addCheats.
int LevelMenu::getCheatsCount() {
    const int cheats = HostCalls::cheatsCount();
    if (m_sharedInstance)
        m_sharedInstance->m_cheats = cheats;
    return cheats;
}

void LevelMenu::addCheats(int n) {
    const int cheats = HostCalls::addCheatsGetTotal(n);
    if (m_sharedInstance)
        m_sharedInstance->m_cheats = cheats;
}

void LevelMenu::reduceCheats(int n) {
    addCheats(-n);
}

// --- windows ---------------------------------------------------------------------------------------

void LevelMenu::showCongratulation() {
    m_showCongratulation = false;
    congShowWindow(m_congWindow, 0);
}

void LevelMenu::showFullCongratulation() {
    m_showFullCongratulation = false;
    congShowWindow(m_fullCongWindow, 0);
}

void LevelMenu::congShowWindow(eng::Node* window, float delay) {
    MenuAnimation::fadeWindow(window, delay, 255);
}

// The cast makes a null or unrelated sender do nothing. animateBlocksOut uses this method
// directly, so closing windows on the way out makes no tap sound.
void LevelMenu::congBackPressed(eng::Ref* window) {
    if (auto* n = dynamic_cast<eng::Node*>(window))
        MenuAnimation::fadeWindow(n, 0, 0);
}

void LevelMenu::congOkPressed(eng::Ref* window) {
    playEffect(kTapSound);
    congBackPressed(window);
}

// The window stays open after sharing; a tap on the window itself closes it.
void LevelMenu::shareFacebookCompleteAll(eng::Ref*) {
    playEffect(kTapSound);
    GameApplication::postCompleteAllOnFacebookWall();
}

void LevelMenu::buyProLevelsPressed(eng::Ref*) {
    playEffect(kTapSound);
    const int missing = 45 - m_totalPoints;
    congBackPressed(m_requirementWindow);
    if (getCheatsCount() >= missing) {
        reduceCheats(missing);
        m_levelsCount += 1;
        HostCalls::setLevelsCount(m_levelsCount);
        showCongratulation();
    } else {
        m_shortageCount->setText(eng::format("%d", missing));
        congShowWindow(m_shortageWindow, 0);
    }
}

// --- the level table -------------------------------------------------------------------------------

// Outside any lambda: the sanitizer build miscompiles a table of member
// function pointers indexed inside one.
void LevelMenu::callLevelEntry(int index) {
    (this->*levelCallback[index])();
}

// Levels count from 1 here. If the table has no factory for a level, the running scene simply
// stays.
void LevelMenu::openLevelScene(int level) {
    // Every level has its scene in the table; tests may put stand-ins there.
    if (LevelScenes::Factory make = LevelScenes::factory(level))
        eng::SceneManager::instance().replaceScene(make());
}

// This and the methods below exist so that levelCallback can hold one member pointer per level.
// Their numbers count from 1 while the table's index counts from 0, so a level that moves must be
// changed in both places.
void LevelMenu::rememberPath() {
    openLevelScene(1);
}
void LevelMenu::watchThimbles() {
    openLevelScene(2);
}
void LevelMenu::removeSameBoxes() {
    openLevelScene(3);
}
void LevelMenu::colorBlocksCount() {
    openLevelScene(4);
}
void LevelMenu::boxRunning() {
    openLevelScene(5);
}
void LevelMenu::findNumber() {
    openLevelScene(6);
}
void LevelMenu::catchSquare() {
    openLevelScene(7);
}
void LevelMenu::choiseColorText() {
    openLevelScene(8);
}
void LevelMenu::buildTower() {
    openLevelScene(9);
}
void LevelMenu::calcEquation() {
    openLevelScene(10);
}
void LevelMenu::rememberSequence() {
    openLevelScene(11);
}
void LevelMenu::colorBlinking() {
    openLevelScene(12);
}
void LevelMenu::minDistance() {
    openLevelScene(13);
}
void LevelMenu::rememberPositions() {
    openLevelScene(14);
}
void LevelMenu::linesRunning() {
    openLevelScene(15);
}
void LevelMenu::pyramidBlinking() {
    openLevelScene(16);
}
void LevelMenu::upGradient() {
    openLevelScene(17);
}
void LevelMenu::pushSquare() {
    openLevelScene(18);
}
void LevelMenu::matchShape() {
    openLevelScene(19);
}
// Last in the table, at index 19, which is also where goToNextLevel stops counting.
void LevelMenu::oneBlockDisappear() {
    openLevelScene(20);
}
