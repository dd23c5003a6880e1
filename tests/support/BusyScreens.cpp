/*
 * Brings the game to one of five named screens and leaves it there, ready to be drawn. The
 * constructor starts a GameDriver and hands the name to reach(), which plays up to the wanted
 * moment with bots, scripted network answers and stepped frames. A step that does not work out
 * stores a reason through fail(), and reached() is true only while that reason is empty. The
 * ranking also needs a scripted social service, which is shared before the game starts and
 * withdrawn after the game is gone.
 */
#include "support/BusyScreens.h"

#include "Social/FriendList.h"
#include "engine/SceneManager.h"
#include "engine/TableView.h"
#include "social/SocialCodes.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"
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
} // namespace

const std::vector<std::string>& BusyScreen::names() {
    // These names are compared again in reach(), so a new screen needs an entry here and a branch
    // there.
    static const std::vector<std::string> all = {"main_menu", "level1_grid", "level5_flight", "result_bar",
                                                 "ranking_scroll"};
    return all;
}

BusyScreen::BusyScreen(const std::string& name) {
    if (name == "ranking_scroll") {
        m_network = std::make_unique<social::ScriptedSocial>();
        social::SocialService::setShared(m_network.get());
    }
    m_game = std::make_unique<GameDriver>(quietOptions());
    reach(name);
}

BusyScreen::~BusyScreen() {
    // The game goes first, while the service it may still call is in place. Then the shared
    // pointer is cleared, before the member it points to is destroyed.
    m_game.reset();
    if (m_network)
        social::SocialService::setShared(nullptr);
}

bool BusyScreen::fail(const std::string& why) {
    // The reason must not be empty, since reached() takes an empty one for success. Returning
    // false lets a caller leave with the reason in one statement.
    m_failure = why;
    return false;
}

bool BusyScreen::reach(const std::string& name) {
    GameDriver& game = *m_game;
    if (name == "main_menu") {
        // The launch scene has faded over; the wall's blocks are flickering in.
        game.advance(1.9);
        return true;
    }
    if (name == "level1_grid") {
        if (!openLevel(game, 1))
            return fail("level 1 did not open");
        RemPathBot bot(game);
        if (!bot.start())
            return fail("level 1 did not start");
        // Steps up to ten seconds of game time and stops on the first frame with six dots on show.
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
        game.advance(0.3);
        return true;
    }
    if (name == "result_bar") {
        if (!openLevel(game, 1))
            return fail("level 1 did not open");
        RemPathBot bot(game);
        if (!bot.playLevel())
            return fail("level 1 was not won");
        game.advance(0.4);
        return true;
    }
    if (name == "ranking_scroll") {
        game.advance(4);
        m_network->setSessionActive(true);
        eng::SceneManager::instance().replaceScene(FriendList::scene());
        // A frame has to pass before the new scene is the running one and can be searched.
        game.frames(1);
        auto* ranking = game.findType<FriendList>();
        if (!ranking)
            return fail("the ranking did not open");
        m_network->answerUserDetails(social::kUserDetailsFetched, social::SocialUser{"Robin", "Vale", "1"});
        std::vector<social::SocialFriend> friends;
        // The scores arrive unsorted: i = 7 gives 3 * 65536 + 256 + 2 = 196866, and i = 8 drops to
        // 2 * 256 + 3 = 515.
        for (int i = 0; i < 24; ++i)
            friends.push_back({std::to_string(100 + i), "Friend " + std::to_string(i + 1),
                               static_cast<uint64_t>((i % 4) * 65536 + (i % 3) * 256 + i % 5), ""});
        m_network->answerHighScores(social::kHighScoresFetched, friends);
        // Every photo comes back unreadable: the rows keep their icons.
        for (int answered = 0; answered < 24;) {
            // Each frame gives the list a chance to ask for its next photo. When no request is
            // waiting beyond those answered, the loop stops early.
            game.frames(1);
            if (m_network->count("getProfilePicture") <= answered)
                break;
            m_network->answerPhoto("");
            ++answered;
        }
        game.advance(5);
        eng::Rect table = GameDriver::screenRect(ranking->table());
        eng::Vec2 from(table.midX(), table.midY() - table.size.height / 4);
        // A finger halfway through a slow drag up the list.
        game.press(from);
        // Six steps of 25 lift the finger by 150. It is not released, so the list is held in the
        // middle of the drag.
        for (int i = 1; i <= 6; ++i)
            game.move(from + eng::Vec2(0, 25.0f * static_cast<float>(i)));
        return true;
    }
    return fail("no screen called " + name);
}

} // namespace test
