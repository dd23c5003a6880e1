/*
 * Shows the settings screen inside the main menu: three switches, a back button and a progress
 * reset that asks first. The elements are built once, transparent and locked; blocksIn() re-reads
 * the switches, fades the wall in and unlocks it, and animateBlocksOut() locks and fades it before
 * the main menu returns. The switch values live behind HostCalls, and no copy is kept here. One
 * window serves as both question and report, with openWindow() choosing its texts and buttons.
 * m_showing and m_windowOpen steer the back key, and m_showing also guards the unlock after the
 * window has closed.
 */
#include "Menus/SettingsMenu.h"

#include "General/LabelTTF.h"
#include "HostCalls.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/MenuWindow.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using eng::Color3;
using eng::RefPtr;
using eng::Vec2;

SettingsMenu* SettingsMenu::m_sharedInstance = nullptr;

namespace {
constexpr int kBlockPriority = TouchPriority::kWidget;
constexpr int kOnBlockPriority = kBlockPriority - 1;
// The confirmation lies over every block, its buttons over it.
constexpr int kWindowPriority = TouchPriority::kWindow;
constexpr int kOnWindowPriority = kWindowPriority - 1;
constexpr const char* kTapSound = "menu_tap.mp3";

constexpr Color3 kRed{255, 0, 0};
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kInk{64, 64, 64};
constexpr Color3 kOffGrey{185, 185, 185};
constexpr Color3 kCancelGrey{150, 150, 150};

// g has to lie in 0 to 255, because the cast wraps larger numbers: 260 would come out as 4.
Color3 grey(int g) {
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v};
}

struct Row {
    const char* name;
    float y;
    int grey;
};
// The row index is cast to Switch to read and store a setting, so the rows must stand in the order
// of the Switch values. A swapped row would carry another switch's name.
constexpr Row kRows[SettingsMenu::kSwitchCount] = {
    {"SOUNDS", 128, 201}, {"MUSIC", 0, 219}, {"COLOUR-SAFE COLOURS", -128, 209}};

// The grey blocks that fill the wall around the rows, as on the other screens.
struct Filler {
    const char* image;
    Vec2 offset;
    int grey;
};
// Offsets are block centres, measured from the middle of the screen on a grid of 128. In the top
// row a single block at 0 reaches to 64, the double one at 192 spans 64 to 320, and the single one
// at 384 goes on from there. Moving or resizing one block therefore means adjusting its
// neighbours.
constexpr Filler kFillers[] = {
    {"box_1x1_s.png", {0, 256}, 196},      {"box_2x1_s.png", {192, 256}, 168},
    {"box_1x1_s.png", {384, 256}, 201},    {"box_1x1_s.png", {128, 128}, 212},
    {"box_2x1_s.png", {320, 128}, 196},    {"box_1x1_s.png", {384, 0}, 192},
    {"box_1x1_s.png", {384, -128}, 214},   {"box_1x1_s.png", {-128, -256}, 196},
    {"box_2x1_s.png", {64, -256}, 219},    {"box1x4h_grey-1.png", {-509, -64}, 219},
    {"box1x4h_grey-2.png", {509, 64}, 219}};

constexpr const char* kColourSafeNote = "With colour-safe colours,\n"
                                        "levels 2, 3, 4, 12 and 15\n"
                                        "show red and blue where\n"
                                        "they showed red and green\n"
                                        "(level 3: purple), and say\n"
                                        "so. Level 8 asks for colour\n"
                                        "names and stays as it is.";
constexpr const char* kConfirmCaption = "RESET PROGRESS?";
constexpr const char* kConfirmText = "EVERY STAR, AWARD AND UNLOCKED LEVEL GOES,\n"
                                     "WITH THE SAVED ROUNDS, THE WORKOUT STREAK\n"
                                     "AND THE HISTORY OF YOUR ATTEMPTS.\n"
                                     "CHEATS GO BACK TO 1. YOUR SETTINGS STAY.\n"
                                     "THE OLD RECORD IS KEPT BESIDE THE NEW ONE,\n"
                                     "SO A SLIP CAN BE UNDONE BY HAND.";

void playTap() {
    eng::Audio::device().playEffect(kTapSound, false);
}

// Labels start transparent like their blocks, since blocksIn() flickers in a block's children
// separately, after the block has settled.
RefPtr<eng::TextLabel> text(const char* s, const char* font, float size, Color3 colour, Vec2 anchor,
                            eng::TextAlign align = eng::TextAlign::Center) {
    auto l = eng::TextLabel::create(s, font, size, align);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    l->setOpacity(0);
    return l;
}

// Asks HostCalls on every call, so a switch shows the stored setting. The default case stands for
// colour-safe colours; another switch would need its own case here and in switchPressed().
bool isOn(SettingsMenu::Switch s) {
    switch (s) {
    case SettingsMenu::kSounds:
        return HostCalls::effectsOn();
    case SettingsMenu::kMusic:
        return HostCalls::musicOn();
    default:
        return HostCalls::colourSafe();
    }
}
} // namespace

// --- creation -------------------------------------------------------------------------------

SettingsMenu* SettingsMenu::sharedInstance() {
    return MainMenu::sharedScreen(m_sharedInstance, 3);
}

RefPtr<SettingsMenu> SettingsMenu::create() {
    return eng::makeRef<SettingsMenu>();
}

SettingsMenu::~SettingsMenu() {
    // Clears the pointer only if it still refers to this object, so that destroying an older
    // screen cannot unregister a newer one.
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool SettingsMenu::init() {
    if (!eng::Layer::init())
        return false;
    initSceneGraphic();
    return true;
}

// Every block goes through here, so that m_blocks holds the whole wall for the two animations.
// m_centre must be set before the first call. The result may be cast to TouchableSprite only when
// touchable was true.
eng::Sprite* SettingsMenu::addBlock(const char* image, Vec2 offset, Color3 colour, bool touchable) {
    RefPtr<eng::Sprite> b;
    if (touchable)
        b = TouchableSprite::createWithFile(image, 0, 0, 0, true, true, kBlockPriority, true);
    else
        b = eng::Sprite::create(image);
    b->setPosition(m_centre + offset);
    b->setColor(colour);
    b->setOpacity(0);
    m_blocks.push_back(b.get());
    addChild(b);
    return b.get();
}

void SettingsMenu::initSceneGraphic() {
    // sharedScreen() reads this pointer again after create(). If it stayed null, each call would
    // build and add one more screen.
    m_sharedInstance = this;
    const eng::Size win = eng::SceneManager::instance().windowSize();
    m_centre = Vec2(win.width / 2, win.height / 2);

    eng::Sprite* header = addBlock("box_1x3w_s.png", {-256, 256}, grey(214), false);
    const eng::Size hs = header->getContentSize();
    auto title = text("SETTINGS", "imagine_font.ttf", 44, kRed, {0.5f, 0.5f});
    title->setPosition(hs.width / 2, hs.height / 2);
    header->addChild(title);

    for (int i = 0; i < kSwitchCount; ++i) {
        eng::Sprite* row = addBlock("box_1x3w_s.png", {-256, kRows[i].y}, grey(kRows[i].grey), false);
        const eng::Size rs = row->getContentSize();
        auto name = text(kRows[i].name, "imagine_font.ttf", 26, kInk, {0, 0.5f}, eng::TextAlign::Left);
        name->setPosition(30, rs.height / 2);
        row->addChild(name);

        // The colour and the word OFF are only starting values; blocksIn() calls showSwitch() for
        // each row before anything becomes visible.
        auto s = static_cast<TouchableSprite*>(addBlock("box_1x1_s.png", {0, kRows[i].y}, kOffGrey, true));
        s->setIsButton(true);
        s->setEndedAction(this, &SettingsMenu::switchPressed, s);
        const eng::Size ss = s->getContentSize();
        auto state = text("OFF", "imagine_font.ttf", 34, kInk, {0.5f, 0.5f});
        state->setPosition(ss.width / 2, ss.height / 2);
        s->addChild(state);
        m_switches[i] = s;
        m_switchTexts[i] = state.get();
    }

    eng::Sprite* note = addBlock("box2x2_s.png", {192, -64}, grey(229), false);
    {
        // The body is placed by its first line, so half the text's height is added to the block's
        // middle. For a block 256 high and a text 150 high that gives 128 + 75 - 10 = 193.
        const eng::Size ns = note->getContentSize();
        auto body = LabelTTF::create(kColourSafeNote, "avant_garde_book.ttf", 17, 4);
        body->setColor(kInk);
        // Hanging from its first line, centred on the block.
        body->setPosition(ns.width / 2, ns.height / 2 + body->getHeight() / 2 - 10);
        body->setOpacity(0);
        note->addChild(body);
    }

    for (const Filler& f : kFillers)
        addBlock(f.image, f.offset, grey(f.grey), false);
    addBlock("edge_up_down.png", {0, 341}, grey(165), false);
    addBlock("edge_up_down.png", {0, -341}, grey(214), false);

    m_reset = static_cast<TouchableSprite*>(addBlock("box_2x1_s.png", {320, -256}, kRed, true));
    m_reset->setIsButton(true);
    m_reset->setEndedAction(this, &SettingsMenu::resetPressed, m_reset);
    {
        const eng::Size rs = m_reset->getContentSize();
        auto caption = text("RESET\nPROGRESS", "imagine_font.ttf", 28, kWhite, {0.5f, 0.5f});
        caption->setPosition(rs.width / 2, rs.height / 2);
        m_reset->addChild(caption);
    }

    // Back: the red block with its label on top, as the statistics screen's Menu.
    eng::Sprite* backBlock = addBlock("box_2x1_s.png", {-320, -256}, kRed, false);
    // The label takes the touches, but the block is passed as the sender, because
    // animateBlocksOut() looks for the sender in m_blocks. The label is added to the layer and not
    // to the block, so going through the block's children misses it and both animations handle it
    // by name.
    m_backCopy = backBlock;
    auto back = TouchableSprite::createWithFile("t_back0.png", 0, 0, 0, true, false, kOnBlockPriority, true);
    back->setLitFileTexture("t_back1.png");
    back->setIsButton(true);
    back->setPosition(backBlock->getPosition());
    back->setOpacity(0);
    back->setEndedAction(this, &SettingsMenu::backPressed, backBlock);
    m_back = back.get();
    addChild(back);

    buildWindow();
    // Comes last because it goes through m_back, m_reset and every switch, which must exist by
    // now. The screen stays locked until blocksIn() releases it.
    lockButtons();
}

void SettingsMenu::buildWindow() {
    auto window = MenuWindow::create(m_centre + Vec2(0, -5), kWindowPriority,
                                     {.caption = kConfirmCaption,
                                      .captionSize = 40,
                                      .captionBelowTop = 85,
                                      .body = kConfirmText,
                                      .bodySize = 22,
                                      .lineGap = 6,
                                      .bodyAboveMiddle = 95});
    window->setVisible(false);
    m_window = window.get();
    // At this point the window holds just the caption and the body, which are told apart by their
    // type. The pointers are kept so that openWindow() can replace the texts.
    for (auto& c : window->children()) {
        if (auto* caption = dynamic_cast<eng::TextLabel*>(c.get()))
            m_windowCaption = caption;
        if (auto* body = dynamic_cast<LabelTTF*>(c.get()))
            m_windowText = body;
    }
    const float w = window->getContentSize().width;
    // The plate lies just under the label addButton returns.
    auto plateOf = [this] { return m_window->children()[m_window->children().size() - 2].get(); };
    // plateOf() has to run right after each button is added. After this first one the children are
    // caption, body, plate and label, so index 4 - 2 = 2 is the plate; one button later the same
    // call would find the next plate.
    m_confirm = MenuWindow::addButton(m_window, "t_small_reset", kRed, {w / 2 - 130, 78}, kOnWindowPriority);
    m_confirm->setEndedAction(this, &SettingsMenu::confirmResetPressed, m_confirm);
    m_plates[0] = plateOf();
    m_cancel =
        MenuWindow::addButton(m_window, "t_small_cancel", kCancelGrey, {w / 2 + 130, 78}, kOnWindowPriority);
    m_cancel->setEndedAction(this, &SettingsMenu::cancelResetPressed, m_cancel);
    m_plates[1] = plateOf();
    // Sits in the same row as the other two buttons, centred between them. openWindow() shows
    // either that pair or this one.
    m_done = MenuWindow::addOkButton(m_window, 78, kOnWindowPriority);
    m_done->setEndedAction(this, &SettingsMenu::donePressed, m_done);
    m_plates[2] = plateOf();
    // Over the blocks, and over the level menu and statistics screen's layers.
    addChild(window, 5);
}

// --- what it shows --------------------------------------------------------------------------

std::string SettingsMenu::switchText(Switch s) const {
    return m_switchTexts[s]->text();
}

std::string SettingsMenu::windowCaption() const {
    return m_windowCaption ? m_windowCaption->text() : "";
}

std::string SettingsMenu::windowText() const {
    // The body label keeps each line as a child label, so the text is put together again with a
    // break before each line once there is something in front of it.
    std::string out;
    for (auto& line : m_windowText->children())
        if (auto* l = dynamic_cast<eng::TextLabel*>(line.get()))
            out += (out.empty() ? "" : "\n") + l->text();
    return out;
}

void SettingsMenu::showSwitch(Switch s) {
    const bool on = isOn(s);
    m_switches[s]->setColor(on ? kRed : kOffGrey);
    m_switchTexts[s]->setText(on ? "ON" : "OFF");
    m_switchTexts[s]->setColor(on ? kWhite : kInk);
}

// --- in and out -----------------------------------------------------------------------------

void SettingsMenu::animateBlocksIn() {
    // The first call builds the screen. Without a main menu the pointer is null and nothing
    // happens.
    if (SettingsMenu* s = sharedInstance())
        s->blocksIn();
}

void SettingsMenu::blocksIn() {
    m_showing = true;
    for (int i = 0; i < kSwitchCount; ++i)
        showSwitch(static_cast<Switch>(i));
    // A block's children wait until the block has come to rest, plus up to half a second. If a
    // block settles after 0.8 s, its text starts between 0.8 and 1.3 s, before the random wait of
    // its own flicker.
    for (eng::Sprite* b : m_blocks) {
        const double settle = MenuAnimation::flickerIn(b).settle();
        for (auto& child : b->children())
            MenuAnimation::flickerIn(child.get(), settle + 0.5 * MenuAnimation::random01());
        if (b == m_backCopy)
            MenuAnimation::flickerIn(m_back, settle + 0.5 * MenuAnimation::random01());
    }
    // Runs on the layer itself, so the stopAllActions() in animateBlocksOut() also cancels an
    // unlock that is still pending.
    runAction(eng::delayedCall(0.5, [this] { unlockButtons(); }));
}

void SettingsMenu::animateBlocksOut(eng::Ref* sender) {
    // Cleared first: from here on the back key is no longer taken by this screen, and a window
    // that finishes closing leaves the buttons locked.
    m_showing = false;
    MainMenu::playToLevelMusic();
    lockButtons();
    stopAllActions();
    for (eng::Sprite* b : m_blocks) {
        b->stopAllActions();
        // The pressed block is held for 0.6 s and fades for 0.5 s, its children for 0.7 s and 0.4
        // s, so both are gone at 1.1 s.
        if (b == sender) {
            MenuAnimation::holdAndFadeOut(b, 0.6, 0.5);
            for (auto& child : b->children())
                MenuAnimation::holdAndFadeOut(child.get(), 0.7, 0.4);
        } else {
            // The texts leave in one fade that starts 0.2 s before the block's wait is over. With
            // a wait of 0.9 s and a last fade of 0.1 s, the text is gone at 0.8 s.
            const MenuAnimation::Steps s = MenuAnimation::flickerOut(b);
            for (auto& child : b->children())
                MenuAnimation::run(child.get(), [s] {
                    return eng::Sequence::create(
                        {eng::Delay::create(s.wait - 0.2), eng::FadeTo::create(s.fades[2], 0)});
                });
        }
        if (b == m_backCopy) {
            m_back->stopAllActions();
            MenuAnimation::holdAndFadeOut(m_back, b == sender ? 0.7 : 0.0, 0.4);
        }
    }
}

// Covers the wall's buttons only. The window's three buttons are switched off and on by
// closeWindow().
void SettingsMenu::lockButtons() {
    m_back->setStatus(false);
    m_reset->setStatus(false);
    for (TouchableSprite* s : m_switches)
        s->setStatus(false);
}

void SettingsMenu::unlockButtons() {
    m_back->setStatus(true);
    m_reset->setStatus(true);
    for (TouchableSprite* s : m_switches)
        s->setStatus(true);
}

// --- buttons --------------------------------------------------------------------------------

bool SettingsMenu::backKeyPressed() {
    // Reads the pointer directly instead of calling sharedInstance(), so that a key press never
    // builds the screen. The result is true whenever this screen is showing, even if its buttons
    // are locked and nothing happens, so the caller can tell that the key was taken.
    SettingsMenu* s = m_sharedInstance;
    if (!s || !s->m_showing)
        return false;
    if (s->m_windowOpen) {
        // The key never resets anything: it cancels, or closes the report.
        TouchableSprite* answer = s->m_cancel->isPressable() ? s->m_cancel : s->m_done;
        if (answer->isPressable())
            answer == s->m_cancel ? s->cancelResetPressed(answer) : s->donePressed(answer);
        return true;
    }
    if (s->m_back->isPressable())
        s->backPressed(s->m_backCopy);
    return true;
}

void SettingsMenu::backPressed(eng::Ref* sender) {
    playTap();
    eng::log("SettingsMenu: back pressed");
    animateBlocksOut(sender);
    // Must follow animateBlocksOut(), whose stopAllActions() would drop this call. The main menu
    // starts to come in at 0.8 s, while the pressed block still has 0.3 s of its fade left.
    runAction(eng::delayedCall(0.8, [] { MainMenu::animateBlocksIn(); }));
}

void SettingsMenu::switchPressed(eng::Ref* sender) {
    for (int i = 0; i < kSwitchCount; ++i) {
        if (m_switches[i] != sender)
            continue;
        const auto s = static_cast<Switch>(i);
        // The new value is the opposite of the stored one, not of what the block shows.
        // showSwitch() then reads the setting back, so the block shows what HostCalls reports.
        const bool on = !isOn(s);
        switch (s) {
        case kSounds:
            HostCalls::setEffectsOn(on);
            break;
        case kMusic:
            HostCalls::setMusicOn(on);
            break;
        default:
            HostCalls::setColourSafe(on);
            break;
        }
        eng::log("SettingsMenu: %s %s", kRows[i].name, on ? "on" : "off");
        // Heard only when sounds are on, so switching them on is heard at once.
        playTap();
        showSwitch(s);
    }
}

void SettingsMenu::resetPressed(eng::Ref*) {
    playTap();
    eng::log("SettingsMenu: reset pressed");
    // Only asks; progress is not touched before confirmResetPressed().
    openWindow(kConfirmCaption, kConfirmText, true);
}

void SettingsMenu::openWindow(const std::string& caption, const std::string& body, bool asking) {
    // Also called while the window is already open, when the question turns into the report.
    // Locking again does no harm, and the texts and buttons are exchanged in place. The wall stays
    // locked until closeWindow() has finished.
    lockButtons();
    m_windowOpen = true;
    m_windowCaption->setText(caption);
    m_windowText->setString(body);
    m_window->setVisible(true);
    // Each button shows with its plate.
    const bool shown[3] = {asking, asking, !asking};
    TouchableSprite* buttons[3] = {m_confirm, m_cancel, m_done};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setVisible(shown[i]);
        m_plates[i]->setVisible(shown[i]);
    }
    // The fade reaches every child, the hidden buttons too, so visibility alone decides which
    // buttons are seen.
    MenuAnimation::fadeWindow(m_window, 0, 255);
}

void SettingsMenu::closeWindow() {
    m_windowOpen = false;
    // Switched off before the fade, so that a second tap on a fading button does not run its
    // action again.
    for (TouchableSprite* b : {m_confirm, m_cancel, m_done})
        b->setStatus(false);
    MenuAnimation::fadeWindow(m_window, 0, 0);
    // Has to come after fadeWindow(), which stops the window's running actions and would take this
    // one with it. The 0.5 s match the length of the fade. The window's buttons are switched on
    // again here for the next opening, and the wall is unlocked only if the screen is still
    // showing.
    m_window->runAction(eng::delayedCall(0.5, [this] {
        m_window->setVisible(false);
        for (TouchableSprite* b : {m_confirm, m_cancel, m_done})
            b->setStatus(true);
        if (m_showing)
            unlockButtons();
    }));
}

void SettingsMenu::cancelResetPressed(eng::Ref*) {
    playTap();
    eng::log("SettingsMenu: reset cancelled");
    closeWindow();
}

void SettingsMenu::confirmResetPressed(eng::Ref*) {
    playTap();
    std::string kept, error;
    // On failure the open window changes from the question to the report, and the steps below are
    // skipped: the badge and the level menu stay as they were.
    if (!HostCalls::resetProgress(kept, error)) {
        openWindow("NOT RESET", "THE OLD RECORD COULD NOT BE KEPT,\nSO NOTHING WAS CHANGED:\n" + error,
                   false);
        return;
    }
    HostCalls::applySoundSwitches();
    MainMenu::setStatsBadgeVisible(false);
    // The level menu read the old progress when it was built: it is built
    // afresh on its next use.
    if (MainMenu* main = MainMenu::sharedInstance()) {
        for (auto& child : main->children())
            if (auto* levels = dynamic_cast<LevelMenu*>(child.get())) {
                // Holds the menu until the removal is complete, since the parent's child list may
                // have the last reference. The loop must end right after it, because the removal
                // changes the list being walked.
                RefPtr<eng::Node> gone(levels);
                levels->removeFromParent(true);
                break;
            }
    }
    std::string where = "YOU START AGAIN FROM LEVEL 1 WITH 1 CHEAT.";
    if (!kept.empty()) {
        // Shows the file name without its folders: for "a/b/old" the last slash is at 3 and the
        // text from 4 on is "old". A path without a slash is shown whole, and with an empty path
        // the sentence is left out.
        const size_t slash = kept.find_last_of('/');
        where += "\nTHE OLD RECORD IS KEPT AS\n" + kept.substr(slash == std::string::npos ? 0 : slash + 1) +
                 "\nIN YOUR DATA FOLDER.";
    }
    openWindow("PROGRESS RESET", where, false);
}

void SettingsMenu::donePressed(eng::Ref*) {
    playTap();
    closeWindow();
}
