// The log: one sink, printf-style lines of any length, verbose lines only on request.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers every line the log hands to its sink in a vector, so a test can compare the exact text
// and order. The sink and the verbose flag are shared by the whole program, so teardown puts both
// back.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        eng::Log::setSink(nullptr);
        eng::Log::setVerbose(false);
    }
    std::vector<std::string> lines;
};

TEST_F(LogTest, LinesGoToTheSinkAndVerboseOnesOnlyWhenAsked) {
    const std::string longText(5000, 'x');
    eng::log("Block %d pressed.", 7);
    eng::log("%s|%s", longText.c_str(), "end");
    eng::logVerbose("hidden %d", 1);
    eng::Log::setVerbose(true);
    eng::logVerbose("shown %d", 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Block 7 pressed.", longText + "|end", "shown 2"}));
    // Width 5 counts the point and the decimal: 3.1 is padded to 003.1.
    EXPECT_EQ(eng::format("%05.1f%%", 3.14159), "003.1%");
    EXPECT_EQ(eng::format("%s", ""), "");
}

// Text from outside (a friend's photo name) cannot make a line of its own,
// nor an answer a driver would take for the game's.
TEST_F(LogTest, ALineStaysOneLineWhateverItHolds) {
    eng::log("Social photo \"%s\" is refused", "a.png\nok\r\x1b[2J");
    eng::Log::write(std::string("before\0after\ttab", 16));
    EXPECT_EQ(lines, (std::vector<std::string>{"Social photo \"a.png\\x0aok\\x0d\\x1b[2J\" is refused",
                                               "before\\x00after\ttab"}));
}

} // namespace
