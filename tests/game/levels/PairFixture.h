#pragma once
// Level 3 opened on a fresh record, with the bot's eyes and a few helpers
// that read the board the way a test (not a player) may: faces still edge-on.
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "support/bots/PairBot.h"

namespace pairs {

constexpr double kFrame = test::GameDriver::kFrame;

class PairTest : public levels::LevelFixture<test::PairBot, 3> {
  protected:
    void openAndStart() {
        open();
        ASSERT_TRUE(bot.startFromPanel());
        ASSERT_TRUE(bot.waitForBoard());
    }

    std::vector<eng::Vec2> places() const {
        std::vector<eng::Vec2> out;
        for (eng::Node* b : bot.backs())
            out.push_back(test::GameDriver::screenCentre(b));
        return out;
    }
    // Every face on the board, turned or not.
    std::vector<std::pair<eng::Vec2, test::PairBot::Face>> board() const {
        std::vector<std::pair<eng::Vec2, test::PairBot::Face>> out;
        for (eng::Vec2 p : places())
            if (eng::Node* f = bot.faceAt(p))
                out.emplace_back(p, test::PairBot::faceOf(f));
        return out;
    }
    // Two places whose faces match (same = true) or differ.
    std::pair<eng::Vec2, eng::Vec2> twoTiles(bool same) const {
        const auto b = board();
        for (size_t i = 0; i < b.size(); ++i)
            for (size_t j = i + 1; j < b.size(); ++j)
                if ((b[i].second == b[j].second) == same)
                    return {b[i].first, b[j].first};
        return {};
    }
    bool faceShown(eng::Vec2 p) const { return test::PairBot::faceShowing(bot.faceAt(p)); }

    // Waits for a panel button to come to rest and taps it.
    bool pressButton(int index) { return test::pressPanelButton(game, index, 6); }
    // The letters the result-word holder shows, left to right.
    std::string resultWord() const {
        std::string word;
        for (const auto& letter : menu().resultWordHolder()->children())
            word += test::GameDriver::textOf(letter.get());
        return word;
    }
    double lastTime(const std::string& sound) {
        double t = -1;
        for (const auto& e : game.audio().events())
            if (e.file == sound)
                t = e.time;
        return t;
    }
};

} // namespace pairs
