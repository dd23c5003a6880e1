/*
 * Reads the sums on red boxes and types their answers on the keys shown. In each step answerOne
 * calls look(), which numbers newly read boxes and leaves out those not to be answered, and then
 * types the answer for the lowest one once all keys are grey. Those running numbers, kept in
 * m_reading beside the box pointers, are what m_leaveToFall, m_wrongFirst and m_skipped refer to.
 * playUntil repeats the step and lets a frame pass whenever nothing was cleared.
 */
#include "support/bots/CalcBot.h"

#include <algorithm>
#include <cstdio>

#include "General/TouchableSprite.h"
#include "engine/BitmapLabel.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGrey{160, 160, 160};
} // namespace

int CalcBot::leadingDigit(int answer) {
    // Drops the last digit until one is left: 105 becomes 10, then 1. A negative answer is
    // returned unchanged.
    while (answer >= 10)
        answer /= 10;
    return answer;
}

bool CalcBot::isRed(const eng::Node* node) {
    return node->getColor() == kRed;
}

std::optional<int> CalcBot::solve(const std::string& task) {
    int a = 0, b = 0;
    char op = 0;
    int used = 0;
    // %n stores how many characters were read and is not part of sscanf's result, so 3 means two
    // numbers and an operator. Comparing it with the length rejects trailing text: "3+4=" fills
    // all three fields, but only 3 of its 4 characters were used.
    if (std::sscanf(task.c_str(), "%d%c%d%n", &a, &op, &b, &used) != 3 ||
        used != static_cast<int>(task.size()))
        return std::nullopt;
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    case '/':
        // Integer division drops the remainder, so "7/2" gives 3.
        return b != 0 ? std::optional<int>(a / b) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::vector<CalcBot::SeenBox> CalcBot::readableBoxes() const {
    const eng::Size win = m_game.windowSize();
    std::vector<SeenBox> out;
    for (eng::Node* n :
         m_game.findAll([](eng::Node* n) { return dynamic_cast<eng::BitmapLabel*>(n) != nullptr; })) {
        eng::Node* box = n->parent();
        // A label whose parent is a TouchableSprite belongs to a key, and keys can be red too, so
        // colour alone would not tell them from boxes.
        if (!box || dynamic_cast<TouchableSprite*>(box) || !isRed(box) || box->getOpacity() != 255)
            continue;
        if (!GameDriver::isShown(n) || n->displayedOpacity() != 255)
            continue;
        const eng::Rect r = GameDriver::screenRect(n);
        if (r.minY() < 0 || r.maxY() > win.height || r.minX() < 0 || r.maxX() > win.width)
            continue;
        const std::string task = GameDriver::textOf(n);
        if (auto answer = solve(task))
            out.push_back({box, task, *answer, GameDriver::screenCentre(box)});
    }
    std::sort(out.begin(), out.end(), [](const SeenBox& a, const SeenBox& b) { return a.at.y < b.at.y; });
    return out;
}

eng::Node* CalcBot::key(int digit) const {
    const std::string text = std::to_string(digit);
    // The digit is matched on the label, but the key is its parent, which carries the texture and
    // colour.
    eng::Node* label = m_game.find([&](eng::Node* n) {
        auto* key = dynamic_cast<TouchableSprite*>(n->parent());
        return key && GameDriver::textOf(n) == text && GameDriver::isShown(key) &&
               key->getNormalTextureName() == "whitebox_102x102_s.png";
    });
    return label ? label->parent() : nullptr;
}

bool CalcBot::keysIdle() const {
    for (int d = 0; d <= 9; ++d) {
        const eng::Node* k = key(d);
        if (!k || k->getColor() != kGrey)
            return false;
    }
    return true;
}

void CalcBot::typeNumber(int value) {
    for (char c : std::to_string(value))
        if (eng::Node* k = key(c - '0'))
            m_game.tap(GameDriver::screenCentre(k));
}

std::vector<CalcBot::SeenBox> CalcBot::look() {
    std::vector<SeenBox> seen = readableBoxes();
    // Forget boxes that cleared, failed or were taken back.
    std::erase_if(m_reading, [&](const std::pair<eng::Node*, int>& r) {
        return !GameDriver::isShown(r.first) || !isRed(r.first) || r.first->getOpacity() != 255;
    });
    std::vector<SeenBox> todo;
    for (const SeenBox& s : seen) {
        auto it = std::find_if(m_reading.begin(), m_reading.end(), [&](auto& r) { return r.first == s.box; });
        int nth = 0;
        if (it == m_reading.end()) {
            // The number is the task's index in m_tasks. That list only grows, so a number is not
            // given out twice, even after its box has been forgotten.
            nth = static_cast<int>(m_tasks.size());
            m_tasks.push_back(s.task);
            m_reading.emplace_back(s.box, nth);
        } else {
            nth = it->second;
        }
        if (nth == m_leaveToFall || m_skipped.count(nth))
            continue;
        todo.push_back(s);
    }
    return todo;
}

int CalcBot::wrongDigitFor(const std::vector<SeenBox>& seen) const {
    // With answers 12, 95 and 8 in sight, the leading digits are 1, 9 and 8, so the search down
    // from 9 returns 7. It gives -1 when all ten digits lead some answer.
    for (int d = 9; d >= 0; --d) {
        bool used = false;
        for (const SeenBox& s : seen)
            used = used || leadingDigit(s.answer) == d;
        if (!used)
            return d;
    }
    return -1;
}

bool CalcBot::answerOne() {
    std::vector<SeenBox> todo = look();
    if (todo.empty())
        return false;
    const SeenBox target = todo.front();
    auto it =
        std::find_if(m_reading.begin(), m_reading.end(), [&](auto& r) { return r.first == target.box; });
    const int nth = it->second;

    if (!m_game.runUntil([&] { return keysIdle(); }, 2))
        return false;
    if (nth == m_wrongFirst) {
        // Cleared before typing, so the wrong digit is tried only once.
        m_wrongFirst = -1;
        const int wrong = wrongDigitFor(readableBoxes());
        if (wrong >= 0)
            typeNumber(wrong);
        if (!m_game.runUntil([&] { return keysIdle(); }, 2))
            return false;
    }
    typeNumber(target.answer);
    // Any change away from red within half a second counts as cleared. Otherwise the number goes
    // into m_skipped, which is not emptied, and look() no longer offers that box.
    const bool cleared = m_game.runUntil([&] { return !isRed(target.box); }, 0.5);
    if (cleared)
        ++m_answered;
    else
        m_skipped.insert(nth);
    return cleared;
}

bool CalcBot::playUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = m_game.now() + maxSeconds;
    while (!done()) {
        if (m_game.now() > end)
            return false;
        if (!answerOne())
            m_game.frames(1);
    }
    return true;
}

bool CalcBot::playRound() {
    // Comparing with the count at the start keeps rounds won earlier from ending this one at once.
    const int before = roundsWon();
    return playUntil([&] { return roundsWon() > before; }, 200);
}

} // namespace test
