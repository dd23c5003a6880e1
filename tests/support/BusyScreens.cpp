/*
 * Brings the game to a named screen in a busy, repeatable state and leaves it there. The
 * constructor builds a game driver, with a scripted network for the ranking names, and hands the
 * name to reach(), which goes on to the menus, the ranking, a level contract's bot or a staged
 * moment of one level. Each path waits for a condition with a time limit, then advances by a fixed
 * time so that the same moment is shown on each run. A step that does not come about leaves its
 * reason in m_failure.
 */
#include "support/BusyScreens.h"

#include <cstdio>

#include "HostCalls.h"
#include "Menus/HistoryMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/StatsMenu.h"
#include "Social/FriendList.h"
#include "engine/AttemptLog.h"
#include "engine/SceneManager.h"
#include "engine/TableView.h"
#include "social/SocialCodes.h"
#include "support/Journey.h"
#include "support/LevelContracts.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/LineRunBot.h"
#include "support/bots/RemPathBot.h"
#include "support/social/ScriptedSocial.h"

namespace test {

namespace {

GameDriver::Options quietOptions() {
    GameDriver::Options o;
    // Outside a test (the benchmark) a missing picture must not be a test failure.
    o.failOnMissingResource = false;
    return o;
}

// A player who has been at it a while: thirteen levels open with their
// stars, four awards, three attempts of each of the first eight levels.
void seasonedRecord(GameDriver& game) {
    const int stars[13] = {5, 3, 1, 4, 2, 5, 0, 3, 5, 4, 2, 5, 0};
    game.record().setInt("levelsCount", 13);
    for (int l = 1; l <= 13; ++l)
        game.record().setInt(HostCalls::levelKey(HostCalls::kLevelStars, l), stars[l - 1]);
    for (int l : {1, 6, 9, 12})
        HostCalls::setAwardForLevel(l);
    int64_t when = 1798000000;
    // Attempts are an hour apart in rising order, and within a level they improve. Level 1 gets
    // results 7, 5, 3 with 3, 4, 5 stars in 90, 80, 70 seconds; level 2 gets results 8, 6, 4 with
    // 2, 3, 4 stars.
    for (int l = 1; l <= 8; ++l)
        for (int attempt = 0; attempt < 3; ++attempt) {
            eng::Attempt a;
            a.level = l;
            a.finishedAt = when += 3600;
            a.result = 6 - 2 * attempt + l % 3;
            a.kind = "mistakes";
            a.stars = std::min(5, 2 + attempt + l % 2);
            a.secondsPlayed = 90 - 10 * attempt;
            eng::AttemptLog::shared().append(a);
        }
}

// Two digits, so level 1 is "level01" and cannot be confused with "level1_grid".
std::string levelName(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d", level);
    return name;
}

// Null when no contract has that name, which lets reach() go on to its other cases.
const levels::LevelContract* contractOf(const std::string& name) {
    for (const auto& row : levels::levelContracts())
        if (levelName(row.level) == name)
            return &row;
    return nullptr;
}

} // namespace

const std::vector<std::string>& BusyScreen::names() {
    static const std::vector<std::string> all = [] {
        // Seven named screens, then "level01" to "level20": 27 names in all.
        std::vector<std::string> n = {"main_menu", "level_menu", "statistics",  "history",
                                      "ranking",   "result",     "round_failed"};
        for (int l = 1; l <= 20; ++l)
            n.push_back(levelName(l));
        return n;
    }();
    return all;
}

// These names are not part of names(), but reach() accepts them in the same way.
const std::vector<std::string>& BusyScreen::earlierNames() {
    static const std::vector<std::string> all = {"main_menu_intro", "level1_grid", "level5_flight",
                                                 "result_bar", "ranking_scroll"};
    return all;
}

BusyScreen::BusyScreen(const std::string& name) {
    if (name == "ranking" || name == "ranking_scroll") {
        // The scripted service is put in place before the game is built, so whatever asks for the
        // shared one from the launch on gets this one.
        m_network = std::make_unique<social::ScriptedSocial>();
        social::SocialService::setShared(m_network.get());
    }
    m_game = std::make_unique<GameDriver>(quietOptions());
    // The launch scene is still fading in: the menus read the record later.
    // Only the first start shows the notice, so every screen is a returning player's.
    m_game->record().setBool("warningPresent", true);
    reach(name);
}

// The game goes first, while the service it may still use exists. The shared pointer is cleared
// next, before the m_network member is freed.
BusyScreen::~BusyScreen() {
    m_game.reset();
    if (m_network)
        social::SocialService::setShared(nullptr);
}

// Always returns false, so a caller can note the reason and leave in one statement. The
// constructor drops the result, and the text is what remains.
bool BusyScreen::fail(const std::string& why) {
    m_failure = why;
    return false;
}

bool BusyScreen::reach(const std::string& name) {
    GameDriver& game = *m_game;
    if (name == "main_menu" || name == "level_menu" || name == "statistics" || name == "history")
        return reachMenu(name);
    if (name == "ranking" || name == "ranking_scroll")
        return reachRanking();
    if (name == "main_menu_intro") {
        // The launch scene has faded over; the wall's blocks are flickering in.
        game.advance(1.9);
        return true;
    }
    // Any level with a contract is played by its own bot and left at the contract's pauseAt,
    // counted from the bot's start.
    if (const levels::LevelContract* level = contractOf(name)) {
        if (!openLevel(game, level->level))
            return fail(name + " did not open");
        auto bot = level->makeBot(game);
        if (!bot->start())
            return fail(name + " did not start");
        game.advance(level->pauseAt);
        return true;
    }
    // Both names win level 1 and differ only in the wait: 8 seconds show the finished result, 0.4
    // seconds catch the bar on its way.
    if (name == "result" || name == "result_bar") {
        if (!openLevel(game, 1))
            return fail("level 1 did not open");
        RemPathBot bot(game);
        if (!bot.playLevel())
            return fail("level 1 was not won");
        // The bar has run and the word of praise stands under it.
        game.advance(name == "result" ? 8 : 0.4);
        return true;
    }
    if (name == "round_failed") {
        if (!openLevel(game, 15))
            return fail("level 15 did not open");
        LineRunBot bot(game);
        if (!bot.start() || !bot.waitForRun())
            return fail("level 15's bars did not run");
        // The red bar stopped well short of its band, the green one left to run out.
        const float short_ = (bot.bandFar(LineRunBot::kRed) - bot.bandNear(LineRunBot::kRed)) / 2 + 60;
        // The distance is half the band's width plus 60. A band from 200 to 280 gives 40 + 60 =
        // 100, passed as -100 for the red bar.
        bot.stopBoth(-short_, 10000);
        if (!waitForRoundFailed(game, 12))
            return fail("level 15's round did not fail");
        game.advance(1);
        return true;
    }
    if (name == "level1_grid") {
        if (!openLevel(game, 1))
            return fail("level 1 did not open");
        RemPathBot bot(game);
        if (!bot.start())
            return fail("level 1 did not start");
        // Stops on the first frame with six dots showing, so the path is caught while it is being
        // shown. No further time is added, as that would move past this moment.
        if (!game.runUntil([&] { return bot.shownDots().size() >= 6; }, 10))
            return fail("no path shown");
        return true;
    }
    if (name == "level5_flight") {
        if (!openLevel(game, 5))
            return fail("level 5 did not open");
        BoxRunBot bot(game);
        if (!bot.start() || !bot.waitForFlight())
            return fail("the box did not fly");
        // Counted from the moment the flight is seen, so the box is caught in the air.
        game.advance(0.3);
        return true;
    }
    return fail("no screen called " + name);
}

// The menus as the menu screenshots show them: Play, Statistics and History
// pressed as a player presses them, each screen left to come in.
bool BusyScreen::reachMenu(const std::string& name) {
    GameDriver& game = *m_game;
    // The record is filled before any time passes, since the menus read it once the launch scene
    // gives way to them.
    seasonedRecord(game);
    if (!game.runUntil([] { return MainMenu::sharedInstance() && MainMenu::mainMenuIsVisible(); }, 6))
        return fail("no main menu");
    MainMenu* main = MainMenu::sharedInstance();
    // A visible menu can still have its buttons moving in, and a tap before they are pressable
    // could be lost.
    if (!game.runUntil([&] { return Journey::pressable(main->buttonLabel(2)); }, 4))
        return fail("the main menu's buttons never came in");
    if (name == "main_menu") {
        game.advance(2.5);
        return true;
    }
    if (name == "level_menu") {
        game.tapNode(main->buttonLabel(2));
        if (!game.runUntil(
                [] {
                    // The instance is tested first because this runs on each frame from the tap
                    // on, when the menu may not exist yet.
                    return LevelMenu::sharedInstance() &&
                           Journey::pressable(LevelMenu::sharedInstance()->commandButton(1));
                },
                5))
            return fail("the level menu did not come in");
        game.advance(1.5);
        return true;
    }
    // History is opened from the statistics, so both names take this way and part only once that
    // screen is in.
    game.tapNode(main->buttonLabel(3));
    if (!game.runUntil(
            [] {
                return StatsMenu::sharedInstance() &&
                       Journey::pressable(StatsMenu::sharedInstance()->menuButton());
            },
            5))
        return fail("the statistics did not come in");
    if (name == "statistics") {
        // The bar has grown and stopped.
        game.advance(3.5);
        return true;
    }
    // This needs no null check: the wait above has already found the statistics menu.
    game.tapNode(StatsMenu::sharedInstance()->historyButton());
    if (!game.runUntil(
            [] {
                return HistoryMenu::sharedInstance() &&
                       Journey::pressable(HistoryMenu::sharedInstance()->backButton());
            },
            5))
        return fail("the history did not come in");
    game.advance(1.5);
    return true;
}

bool BusyScreen::reachRanking() {
    GameDriver& game = *m_game;
    // The launch is given time to finish before its scene is replaced. The ranking is opened
    // directly, not through the menus, with the session already active when its scene is made.
    game.advance(4);
    m_network->setSessionActive(true);
    eng::SceneManager::instance().replaceScene(FriendList::scene());
    // One frame lets the scene change take effect, so that the search below can find the new list.
    game.frames(1);
    auto* ranking = game.findType<FriendList>();
    if (!ranking)
        return fail("the ranking did not open");
    m_network->answerUserDetails(social::kUserDetailsFetched, social::SocialUser{"Robin", "Vale", "1"});
    std::vector<social::SocialFriend> friends;
    // The scores are mixed from three remainders, so the list does not arrive sorted and no two
    // are equal. For i = 7 the friend is "Friend 8" with id 107 and score 3 * 65536 + 1 * 256 + 2
    // = 196866.
    for (int i = 0; i < 24; ++i)
        friends.push_back({std::to_string(100 + i), "Friend " + std::to_string(i + 1),
                           static_cast<uint64_t>((i % 4) * 65536 + (i % 3) * 256 + i % 5), ""});
    m_network->answerHighScores(social::kHighScoresFetched, friends);
    // Every photo comes back unreadable: the rows keep their icons.
    for (int answered = 0; answered < 24;) {
        // A photo is answered only if the list has asked for one more than were answered so far.
        // The first frame without a new request ends the loop, so a list that asks for fewer than
        // 24 does not hang it.
        game.frames(1);
        if (m_network->count("getProfilePicture") <= answered)
            break;
        m_network->answerPhoto("");
        ++answered;
    }
    game.advance(5);
    eng::Rect table = GameDriver::screenRect(ranking->table());
    // The drag starts a quarter of the table's height away from its middle, which leaves room for
    // the finger to travel inside the list.
    eng::Vec2 from(table.midX(), table.midY() - table.size.height / 4);
    // A finger halfway through a slow drag up the list.
    game.press(from);
    // Each position is measured from the starting point, so the finger goes 25, 50 and so on up to
    // 150. It is never lifted, which keeps the list in the middle of the drag.
    for (int i = 1; i <= 6; ++i)
        game.move(from + eng::Vec2(0, 25.0f * static_cast<float>(i)));
    return true;
}

} // namespace test
