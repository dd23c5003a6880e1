// What every level owes the player, whatever its rules: its bot wins it with
// five stars and the award; the pause menu freezes it; Restart from the pause
// menu replays the round; leaving after round 1 or 2 and opening the level
// again goes on with the next round.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "LevelTable.h"
#include "Levels/LevelLayer.h"
#include "Levels/TapMarker.h"
#include "Menus/LevelScenes.h"
#include "engine/AttemptLog.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "support/LevelContracts.h"
#include "support/TempDir.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace levels {
namespace {

using test::GameDriver;

// Seconds given to the result sequence after the last round before a test reads what it left in
// the record.
constexpr double kResultAnimation = 8;

// What a node looks like on screen, for the pause snapshot.
struct Look {
    eng::Rect rect;
    float rotation;
    uint8_t opacity;
    eng::Color3 colour;
    bool visible;
    std::string text;
    const void* frame;
    // Equality is exact, floats included, so even a tiny drift of a node counts as movement;
    // sprite frames are compared by address, not by content.
    bool operator==(const Look&) const = default;
};

// Walks the tree below the node and files each descendant under its address; the node passed in is
// not recorded itself. Skipping a child skips its whole subtree too, because the recursion comes
// after the check.
void collect(eng::Node* node, std::map<eng::Node*, Look>& out) {
    for (const auto& child : node->children()) {
        eng::Node* n = child.get();
        // The frame runs its own panel; tap marks fade on their own.
        if (dynamic_cast<DropMenu*>(n) || dynamic_cast<TapMarker*>(n))
            continue;
        auto* sprite = dynamic_cast<eng::Sprite*>(n);
        out[n] = Look{GameDriver::screenRect(n),
                      n->getRotation(),
                      n->getOpacity(),
                      n->getColor(),
                      n->isVisible(),
                      GameDriver::textOf(n),
                      sprite ? sprite->frame() : nullptr};
        collect(n, out);
    }
}

// Without a running scene the map is empty, which a caller has to rule out before comparing two
// snapshots.
std::map<eng::Node*, Look> snapshot(const GameDriver& game) {
    std::map<eng::Node*, Look> looks;
    // The level's layer is its scene's one child.
    if (eng::Scene* scene = game.scene())
        for (const auto& layer : scene->children())
            collect(layer.get(), looks);
    return looks;
}

class LevelContractTest : public ::testing::TestWithParam<LevelContract> {
  protected:
    std::optional<GameDriver> game;
    // Declared after the driver so that it is destroyed first: the bot is built on a reference to
    // it.
    std::unique_ptr<test::LevelBot> bot;

    // Starts a new game, and may be called again within a test to act out a relaunch. The old bot
    // goes before the driver it refers to, and the old driver before the new one is made. Passing
    // the same directory twice lets the second game find the first one's save.
    void boot(const std::string& dataDir = {}) {
        bot.reset();
        game.reset();
        GameDriver::Options o;
        o.dataDir = dataDir;
        game.emplace(o);
        bot = GetParam().makeBot(*game);
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    void open() { ASSERT_TRUE(test::openLevel(*game, GetParam().level)); }
    // The round a reopened level would go on with, or 0 when no save is marked present. After
    // round 1 is won it becomes 2.
    int savedRound() {
        const int level = GetParam().level;
        if (!game->record().getBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, level), false))
            return 0;
        return game->record().getInt(HostCalls::levelKey(HostCalls::kLevelCurRound, level), 0);
    }
    std::string roundTitle(int round) const {
        return eng::format("LEVEL %d : ROUND %d", GetParam().level, round);
    }
};

TEST_P(LevelContractTest, BotWinsFiveStarsAndTheAwardOnce) {
    const LevelContract& c = GetParam();
    boot();
    open();
    // The bot's start returns as the panel starts up over round 1.
    ASSERT_TRUE(bot->start());
    const double started = game->now();
    for (int round = 1; round <= 3; ++round)
        ASSERT_TRUE(bot->playRound()) << "round " << round;
    ASSERT_TRUE(game->runUntil([&] { return game->logged("Level Complete."); }, 10));
    const double played = game->now() - started;
    ASSERT_TRUE(game->runUntil([&] { return test::resultShown(*game); }, 10));
    game->advance(kResultAnimation);
    const auto attempts = eng::AttemptLog::shared().all();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_NEAR(attempts[0].secondsPlayed, played, 2.0) << "seconds played, round 1's start to the result";
    EXPECT_EQ(game->record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, c.level), -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(c.level));
    EXPECT_EQ(HostCalls::awardsCount(c.awardKind), 1);
    EXPECT_EQ(game->audio().effectCount("award.mp3"), 1);
    EXPECT_EQ(bot->roundsWon(), 3);
    EXPECT_EQ(savedRound(), 0) << "a finished level keeps no save";
}

// What the attempt came to ("History: level N finished, mistakes 0, 5 stars,
// award") and how many mistakes the player heard.
std::string outcome(GameDriver& game) {
    std::string line;
    for (const std::string& l : game.logLines())
        if (l.rfind("History: level", 0) == 0)
            line = l;
    return line + eng::format(" / %d error sounds", game.audio().effectCount("error.mp3"));
}

TEST_P(LevelContractTest, TwoFingersOnEveryAnswerCountAsOne) {
    boot();
    open();
    ASSERT_TRUE(bot->playLevel());
    game->advance(kResultAnimation);
    const std::string oneFinger = outcome(*game);

    // The same game with a second finger on every touch of the bot, in the
    // same frame: a second answer judged would change the result, or sound.
    boot();
    open();
    game->setTwinFinger(true);
    ASSERT_TRUE(bot->playLevel());
    game->advance(kResultAnimation);
    EXPECT_EQ(outcome(*game), oneFinger);
    EXPECT_EQ(bot->roundsWon(), 3);
}

TEST_P(LevelContractTest, PauseMenuFreezesEveryNodeOfTheLevel) {
    boot();
    open();
    ASSERT_TRUE(bot->start());
    game->advance(GetParam().pauseAt);
    ASSERT_TRUE(test::pullPanelDown(*game));
    // The pause reaches the level a frame after the panel starts down, and
    // the last eased steps of what was moving settle before the panel rests.
    const auto before = snapshot(*game);
    // Two empty snapshots would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    game->advance(3.0);
    const auto after = snapshot(*game);
    // Equal sizes, together with finding each earlier node again below, mean that both snapshots
    // hold exactly the same nodes.
    ASSERT_EQ(before.size(), after.size()) << "nodes came or went under the pause menu";
    for (const auto& [node, look] : before) {
        auto it = after.find(node);
        // Must stay ahead of the cast below: the pointer comes from the earlier snapshot, and only
        // its presence in the later one shows that the node still exists.
        ASSERT_NE(it, after.end());
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        EXPECT_EQ(it->second, look) << "a node of the level changed under the pause menu ("
                                    << (sprite && sprite->frame() ? sprite->frame()->name
                                                                  : "text '" + look.text + "'")
                                    << " at " << look.rect.origin.x << ", " << look.rect.origin.y << ")";
    }
}

TEST_P(LevelContractTest, RestartFromThePauseMenuReplaysTheRoundAndTheBotStillWins) {
    boot();
    open();
    ASSERT_TRUE(bot->start());
    game->advance(GetParam().pauseAt);
    ASSERT_TRUE(test::pullPanelDown(*game));
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kRestartButton));
    // The abandoned attempt at round 1 counts for nothing, so all three rounds are still to be
    // won.
    ASSERT_TRUE(bot->finish(3));
    game->advance(kResultAnimation);
    EXPECT_EQ(bot->roundsWon(), 3);
}

TEST_P(LevelContractTest, LeavingAfterRoundsOneAndTwoReopensTheNextRound) {
    const LevelContract& c = GetParam();
    for (int played = 1; played <= 2; ++played) {
        SCOPED_TRACE(eng::format("after %d round(s)", played));
        // Each pass gets its own directory, so the save of the first pass can't leak into the
        // second.
        test::TempDir dir("contract");
        boot(dir.str());
        open();
        ASSERT_TRUE(bot->start());
        for (int r = 1; r <= played; ++r) {
            // Taken before the round is played, as the count that the wait below measures the new
            // win against.
            const int won = bot->roundsWon();
            ASSERT_TRUE(bot->playRound()) << "round " << r;
            ASSERT_TRUE(bot->waitForRoundWon(won));
        }
        // The save has to be in the record before the game is torn down, or the relaunch would
        // have nothing to resume. With one round played it must name round 2.
        ASSERT_TRUE(game->runUntil([&] { return savedRound() == played + 1; }, 5));
        // The player quits mid-level and starts the game again.
        boot(dir.str());
        EXPECT_EQ(savedRound(), played + 1);
        open();
        ASSERT_TRUE(game->runUntil(
            [&] {
                const eng::Node* title = game->findText(roundTitle(played + 1));
                return title && GameDriver::isShown(title);
            },
            5))
            << "the panel should name round " << played + 1;
        ASSERT_TRUE(bot->start());
        // The relaunch also made a new bot whose count starts afresh, so after one round played
        // earlier it wins two here, not three.
        ASSERT_TRUE(bot->finish(3 - played));
        game->advance(kResultAnimation);
        EXPECT_EQ(bot->roundsWon(), 3 - played);
        // The default of -1 stands for no result stored, so this asks only that the resumed
        // attempt was rated, not how well.
        EXPECT_GE(game->record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, c.level), -1), 0);
        // The fixture's members outlive this pass but the directory doesn't, so the game is shut
        // down before its data directory goes away.
        bot.reset();
        game.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContractTest, ::testing::ValuesIn(levelContracts()),
                         [](const auto& info) {
                             // Gives names such as L05_BoxRun, which is why a row's name may hold
                             // only letters, digits and underscores.
                             return eng::format("L%02d_%s", info.param.level, info.param.name);
                         });

} // namespace
} // namespace levels

namespace levels {
namespace {

// The level table names the class that plays each level: the scene made for
// a level number is that class's.
TEST(LevelTable, EachRowsSceneIsPlayedByTheClassItNames) {
    test::GameDriver game;
    ASSERT_EQ(kLevelCount, static_cast<int>(levelContracts().size()));
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        auto scene = LevelScenes::factory(level)();
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->children().empty());
        auto* layer = dynamic_cast<LevelLayer*>(scene->children().front().get());
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->name(), levelRow(level).className);
        EXPECT_EQ(levelRow(level).award, levelContracts()[static_cast<size_t>(level - 1)].awardKind);
    }
}

} // namespace
} // namespace levels
