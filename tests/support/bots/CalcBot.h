#pragma once
// Plays level 10 ("calculate equations") the way a quick player does, from
// what is on the screen: it reads the task on every red box that has come
// into sight, works out the answer and types it on the keys at the screen
// edges, the lowest box first, waiting for the keys to turn grey again
// before the next number.
//
//   test::GameDriver game;
//   test::openLevel(game, 10);
//   test::CalcBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class CalcBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    struct SeenBox {
        eng::Node* box;
        std::string task;
        int answer;
        eng::Vec2 at;
    };
    // Red boxes whose task lies wholly on screen, lowest first.
    std::vector<SeenBox> readableBoxes() const;
    // "a+b", "a-b", "a*b", "a/b" → the answer; nothing for other text.
    static std::optional<int> solve(const std::string& task);
    // The first digit of an answer, the one typed first.
    static int leadingDigit(int answer);
    // The key showing this digit.
    eng::Node* key(int digit) const;
    // Every key is grey: no number is being typed.
    bool keysIdle() const;
    static bool isRed(const eng::Node* node);

    // --- moves ------------------------------------------------------------------------
    // Taps the digits of `value`, one key after another.
    void typeNumber(int value);
    // Answers the lowest readable box it has not given up on; false when
    // there is none or the box did not clear.
    bool answerOne();
    // Answers boxes until `done` holds; false after maxSeconds.
    bool playUntil(const std::function<bool()>& done, double maxSeconds);
    // Answers boxes until the frame calls the round complete.
    bool playRound() override;

    // --- mischief ---------------------------------------------------------------------
    // The n-th box it reads (from 0) is left to fall.
    void leaveToFall(int nth) { m_leaveToFall = nth; }
    // Before answering the n-th box, it types a digit that answers nothing
    // and leads nothing, and waits for the keys to clear.
    void typeWrongDigitFirst(int nth) { m_wrongFirst = nth; }

    // Every task it read, in order.
    const std::vector<std::string>& tasksRead() const { return m_tasks; }
    int boxesAnswered() const { return m_answered; }

  private:
    // Notes boxes newly come into sight; returns those still to answer.
    std::vector<SeenBox> look();
    int wrongDigitFor(const std::vector<SeenBox>& seen) const;

    // Boxes being read, with the order in which they were first read.
    std::vector<std::pair<eng::Node*, int>> m_reading;
    std::set<int> m_skipped;
    std::vector<std::string> m_tasks;
    int m_leaveToFall = -1;
    int m_wrongFirst = -1;
    int m_answered = 0;
};

} // namespace test
