#include <gtest/gtest.h>

#include "support/GameDriver.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/RemPathBot.h"

namespace rempath {

TEST(RemPathBotTest, Smoke) {
    test::GameDriver game;
    ASSERT_TRUE(test::openLevel(game, 1));
    test::RemPathBot bot(game);
    ASSERT_TRUE(bot.startWithTriangle());
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(bot.watchDemonstration()) << r;
        game.frames(1);
        bot.slide();
        ASSERT_TRUE(bot.waitRoundWon()) << r;
    }
    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 20));
    game.advance(12);
    game.screenshot("/tmp/l13/result.png");
    printf("\nstars %d levels %d\n", game.record().getInt("levels1-stars-count", -1), game.record().getInt("levelsCount", -1));
    for (auto& l : game.logLines()) if (l.find("Block") == std::string::npos && l.find("Wrong") == std::string::npos && l.find("touch at") == std::string::npos) printf("%s | ", l.c_str());
}

} // namespace rempath
