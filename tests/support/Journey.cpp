/*
 * Plays through the game by tapping its own buttons and handing each level to a bot. Steps wait in
 * game time until the screen or button they need is there, and a wait that runs out ends the step
 * with false and a message in m_failure. One of the start methods has to succeed first, because
 * playFrom takes its first level as already open. It ends on a result screen, which is where
 * toStatistics begins.
 */
#include "support/Journey.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/StatsMenu.h"
#include "engine/Log.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
// Game seconds run after each win, the last one included, before the result's buttons are used.
constexpr double kResultAnimation = 9;
}

// Returns false so that callers can write return fail(...). The message stays until the next
// failure; a later success does not clear it.
bool Journey::fail(const std::string& why) {
    m_failure = why;
    return false;
}

// Null counts as not pressable, so a lookup's result can be passed straight in. Opacity must be
// the full 255: a button halfway through a fade, at 128, is still waited for.
bool Journey::pressable(const TouchableSprite* b) {
    return b && b->isEnabled() && b->getOpacity() == 255 && TouchableSprite::ancestorsVisible(b) &&
           b->isRunning();
}

// Sets no failure message, so the caller has to name the step that failed. True means the tap was
// sent, not that the button's action has finished.
bool Journey::press(TouchableSprite* button, double maxSeconds) {
    if (!button || !m_game.runUntil([&] { return pressable(button); }, maxSeconds))
        return false;
    m_game.tapNode(button);
    return true;
}

bool Journey::startFresh(int level) {
    if (!m_game.runUntil([] { return MainMenu::sharedInstance() && MainMenu::mainMenuIsVisible(); }, 6))
        return fail("no main menu");
    MainMenu* main = MainMenu::sharedInstance();
    TouchableSprite* notice = main->warningWindow();
    if (!notice || !m_game.runUntil([&] { return GameDriver::isShown(notice); }, 4))
        return fail("the first start showed no notice");
    // OK is taken to be the window's last child. If that child is no TouchableSprite, the cast
    // gives null and press returns false.
    if (!press(dynamic_cast<TouchableSprite*>(notice->children().back().get())))
        return fail("the notice's OK could not be pressed");
    m_game.advance(0.6);
    return openFromLevelMenu(level);
}

bool Journey::startReturning(int level) {
    if (!m_game.runUntil([] { return MainMenu::sharedInstance() && MainMenu::mainMenuIsVisible(); }, 6))
        return fail("no main menu");
    return openFromLevelMenu(level);
}

bool Journey::openFromLevelMenu(int level) {
    MainMenu* main = MainMenu::sharedInstance();
    if (!press(main->buttonLabel(2)))
        return fail("Play could not be pressed");
    // The menu is looked up anew on each check because it may not exist when the wait begins, and
    // its button has to be pressable before the wait ends.
    if (!m_game.runUntil(
            [] {
                return LevelMenu::sharedInstance() &&
                       pressable(LevelMenu::sharedInstance()->commandButton(1));
            },
            6))
        return fail("the level menu did not come");
    // Level 12 with currentScreen() at 0 takes a tap on command button 2 first; at 10 or more that
    // tap is skipped.
    LevelMenu* menu = LevelMenu::sharedInstance();
    // The pro levels are on the second screen.
    if (level > 10 && menu->currentScreen() < 10 && !press(menu->commandButton(2)))
        return fail("the pro screen could not be reached");
    if (!press(menu->numberButton(level)))
        return fail(eng::format("level %d's block could not be pressed", level));
    return waitLevelOpen(level);
}

// Both checks matter: after Next the DropMenu of the level just won may still be there, and only
// the level number tells the new level from it.
bool Journey::waitLevelOpen(int level) {
    if (!m_game.runUntil([&] { return DropMenu::sharedInstance() && LevelMenu::getLevelNumber() == level; },
                         6))
        return fail(eng::format("level %d did not open", level));
    m_game.frames(1);
    return true;
}

bool Journey::playFrom(int from, int to, int round) {
    for (int level = from; level <= to; ++level) {
        std::unique_ptr<LevelBot> bot = m_bots(level, m_game);
        if (!bot)
            return fail(eng::format("no bot for level %d", level));
        // Only the first level can resume, and start() must succeed before finish() runs. Round 2
        // gives finish(2) and round 3 gives finish(1).
        const bool won =
            level == from && round > 1 ? bot->start() && bot->finish(4 - round) : bot->playLevel();
        if (!won)
            return fail(eng::format("the bot did not win level %d", level));
        m_game.advance(kResultAnimation);
        if (level == to)
            break;
        DropMenu* frame = DropMenu::sharedInstance();
        if (!frame || !press(frame->button(DropMenu::kNextButton)))
            return fail(eng::format("Next on level %d's result could not be pressed", level));
        if (level == 10) {
            // Next after the beginner levels: the level menu's pro screen
            // with its congratulation; OK, then level 11's block.
            if (!m_game.runUntil(
                    [] { return LevelMenu::sharedInstance() && LevelMenu::sharedInstance()->isShowing(); },
                    8))
                return fail("the level menu did not come after level 10");
            LevelMenu* menu = LevelMenu::sharedInstance();
            TouchableSprite* window = menu->congratulationWindow();
            // press looks at the OK button's own opacity, not the window's, so the window's fade
            // is waited for here.
            if (!window || !m_game.runUntil(
                               [&] { return GameDriver::isShown(window) && window->getOpacity() == 255; }, 6))
                return fail("no congratulation after the beginner levels");
            if (!press(dynamic_cast<TouchableSprite*>(window->children().back().get())))
                return fail("the congratulation's OK could not be pressed");
            if (!press(menu->numberButton(11), 8))
                return fail("level 11's block could not be pressed");
        }
        // waitLevelOpen has already stored the message. After level 10 this waits for level 11,
        // opened from its block instead of by Next.
        if (!waitLevelOpen(level + 1))
            return false;
    }
    return true;
}

bool Journey::toStatistics() {
    DropMenu* frame = DropMenu::sharedInstance();
    if (!frame || !press(frame->button(DropMenu::kMenuButton)))
        return fail("Menu on the result could not be pressed");
    if (!m_game.runUntil(
            [] {
                return LevelMenu::sharedInstance() &&
                       pressable(LevelMenu::sharedInstance()->commandButton(1));
            },
            8))
        return fail("the level menu did not come back");
    return true;
}

} // namespace test
