// The whole game, start to finish, as a new player meets it: the first
// start and its notice, Play, all twenty levels won by their bots with five
// stars and their awards (each reached by Next from the one before), the
// completion shared from the level menu, the statistics screen, the friends
// ranking, and every key of the record as it stands at the end. Then the
// same journey left at level 12, round 2, and taken up again after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/StatsMenu.h"
#include "Social/FriendList.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "support/GameDriver.h"
#include "support/Journey.h"
#include "support/LevelContracts.h"
#include "support/TempDir.h"
#include "support/bots/FrameMoves.h"

namespace journey {
namespace {

namespace fs = std::filesystem;
using test::GameDriver;

constexpr const char* kProfile = R"({
  "player": { "firstName": "Robin", "lastName": "Vale", "id": "100000000000001" },
  "friends": [ { "id": "100000000000002", "name": "Ada Moss", "score": 66051 } ],
  "invitees": []
})";
constexpr int kFullScore = 6 * 65536 + 8 * 256 + 6;

std::unique_ptr<test::LevelBot> botFor(int level, GameDriver& game) {
    for (const auto& row : levels::levelContracts())
        if (row.level == level)
            return row.makeBot(game);
    return nullptr;
}

class WholeGameJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        if (levels::levelContracts().size() != 20)
            GTEST_SKIP() << "not every level has its bot yet";
        fs::create_directories(dir.path() / "social");
        std::ofstream(dir.path() / "social/profile.json") << kProfile;
    }
    void boot() {
        game.reset();
        GameDriver::Options o;
        o.dataDir = dir.str();
        game.emplace(o);
    }
    std::string outbox() const {
        std::ifstream in(dir.path() / "social/outbox.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int intKey(const std::string& key) { return game->record().getInt(key, -999); }
    bool boolKey(const std::string& key) { return game->record().getBool(key, false); }
    static std::string perLevel(const char* format, int level) { return HostCalls::levelKey(format, level); }

    // After level 20's result: Menu, the full congratulation's share, the
    // statistics screen, the friends ranking.
    void finishTheGame(test::Journey& j) {
        ASSERT_TRUE(j.toStatistics()) << j.failure();
        LevelMenu* menu = LevelMenu::sharedInstance();
        TouchableSprite* window = menu->fullCongratulationWindow();
        ASSERT_TRUE(
            game->runUntil([&] { return GameDriver::isShown(window) && window->getOpacity() == 255; }, 6))
            << "no congratulation after all twenty levels";
        TouchableSprite* share = nullptr;
        for (const auto& child : window->children())
            if (auto* b = dynamic_cast<TouchableSprite*>(child.get()))
                share = b;
        ASSERT_TRUE(j.press(share));
        ASSERT_TRUE(game->runUntil(
            [&] { return outbox().find("Zintara needs STRONG brain") != std::string::npos; }, 6))
            << outbox();
        game->tapNode(window);
        game->advance(1);

        // Both screens of the level menu complete: five stars and the award
        // mark on every level.
        for (int level = 1; level <= 20; ++level)
            EXPECT_EQ(menu->starsOf(level), 5) << "level " << level;
        for (int screen : {menu->currentScreen(), 10 - menu->currentScreen()}) {
            if (screen != menu->currentScreen()) {
                // Next on the beginner screen, Back on the pro one.
                ASSERT_TRUE(j.press(menu->commandButton(screen == 10 ? 2 : 3)));
                ASSERT_TRUE(game->runUntil([&] { return menu->currentScreen() == screen; }, 4));
                game->advance(2);
            }
            for (int level = screen + 1; level <= screen + 10; ++level)
                EXPECT_TRUE(GameDriver::isShown(menu->awardMark(level))) << "level " << level;
        }

        // Menu on the level menu, then Statistics.
        ASSERT_TRUE(j.press(menu->commandButton(1)));
        ASSERT_TRUE(game->runUntil([] { return MainMenu::mainMenuIsVisible(); }, 6));
        ASSERT_TRUE(j.press(MainMenu::sharedInstance()->buttonLabel(3)));
        StatsMenu* stats = nullptr;
        ASSERT_TRUE(game->runUntil(
            [&] {
                return (stats = StatsMenu::sharedInstance()) && test::Journey::pressable(stats->menuButton());
            },
            6));
        game->advance(4);
        EXPECT_FALSE(boolKey("statsBadge")) << "the new awards have been seen";
        EXPECT_EQ(stats->percentageLabel()->text(), "100%");
        EXPECT_EQ(stats->awardsLabel(1)->text(), "6 Of 6 AWARDS");
        EXPECT_EQ(stats->awardsLabel(2)->text(), "8 Of 8 AWARDS");
        EXPECT_EQ(stats->awardsLabel(3)->text(), "6 Of 6 AWARDS");

        // The ranking: the player's own packed score against the friend's.
        ASSERT_TRUE(j.press(stats->rankButton()));
        FriendList* ranking = nullptr;
        ASSERT_TRUE(game->runUntil(
            [&] {
                ranking = game->findType<FriendList>();
                return ranking && ranking->friends() && FriendList::isReady();
            },
            8));
        bool own = false;
        for (const auto& f : *ranking->friends())
            own = own || (f.id == "100000000000001" && f.score == kFullScore);
        EXPECT_TRUE(own) << "the player's own score is not in the ranking";
    }

    void expectFinalRecord() {
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE(eng::format("level %d", level));
            EXPECT_EQ(intKey(perLevel(HostCalls::kLevelStars, level)), 5);
            EXPECT_FALSE(boolKey(perLevel(HostCalls::kLevelSavePresent, level)));
            // The last save was made after round 2.
            EXPECT_EQ(intKey(perLevel(HostCalls::kLevelCurRound, level)), 3);
            EXPECT_GE(intKey(perLevel(HostCalls::kLevelFinishResult, level)), 0);
            EXPECT_EQ(intKey(perLevel(HostCalls::kLevelMistakeCount, level)), 0);
            EXPECT_FALSE(boolKey(perLevel(HostCalls::kLevelSkipped, level)));
        }
        EXPECT_EQ(game->record().getString("awardState", ""), std::string(20, 'I') + std::string(180, 'l'));
        EXPECT_EQ(intKey("awardEye"), 6);
        EXPECT_EQ(intKey("awardStar"), 8);
        EXPECT_EQ(intKey("awardLight"), 6);
        EXPECT_EQ(intKey("levelsCount"), 20);
        // The first cheat of a new player, never spent.
        EXPECT_EQ(intKey("cheatsState"), 1);
        // Nobody was invited (the keys read as their defaults).
        EXPECT_EQ(game->record().getInt("fbInvite", 0), 0);
        EXPECT_EQ(game->record().getString("fbName", ""), "");
        EXPECT_FALSE(boolKey("fbLink"));
        EXPECT_FALSE(boolKey("blackSkin"));
        // Seen on the statistics screen.
        EXPECT_FALSE(boolKey("statsBadge"));
        EXPECT_TRUE(boolKey("warningPresent"));
    }

    test::TempDir dir{"journey"};
    std::optional<GameDriver> game;
};

TEST_F(WholeGameJourney, TwentyLevelsWonInOneJourney) {
    boot();
    test::Journey j(*game, botFor);
    ASSERT_TRUE(j.startFresh(1)) << j.failure();
    ASSERT_TRUE(j.playFrom(1, 20)) << j.failure();
    finishTheGame(j);
    expectFinalRecord();
}

TEST_F(WholeGameJourney, LeftInLevelTwelveAndTakenUpAgain) {
    boot();
    {
        test::Journey j(*game, botFor);
        ASSERT_TRUE(j.startFresh(1)) << j.failure();
        ASSERT_TRUE(j.playFrom(1, 11)) << j.failure();
        // Level 12: round 1 won, then the program ends in round 2.
        DropMenu* frame = DropMenu::sharedInstance();
        ASSERT_TRUE(j.press(frame->button(DropMenu::kNextButton)));
        ASSERT_TRUE(game->runUntil(
            [] { return DropMenu::sharedInstance() && LevelMenu::getLevelNumber() == 12; }, 8));
        game->frames(1);
        auto bot = botFor(12, *game);
        ASSERT_TRUE(bot->start());
        const int won = bot->roundsWon();
        ASSERT_TRUE(bot->playRound());
        ASSERT_TRUE(bot->waitForRoundWon(won));
        ASSERT_TRUE(game->runUntil([&] { return boolKey(perLevel(HostCalls::kLevelSavePresent, 12)); }, 4));
        game->advance(3); // into round 2
    }
    boot();
    test::Journey j(*game, botFor);
    ASSERT_TRUE(j.startReturning(12)) << j.failure();
    ASSERT_TRUE(game->runUntil(
        [&] {
            const eng::Node* title = game->findText("LEVEL 12 : ROUND 2");
            return title && GameDriver::isShown(title);
        },
        6));
    ASSERT_TRUE(j.playFrom(12, 20, 2)) << j.failure();
    finishTheGame(j);
    expectFinalRecord();
}

} // namespace
} // namespace journey
