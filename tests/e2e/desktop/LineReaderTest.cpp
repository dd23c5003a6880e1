// The driver's input read line by line: a line past the limit comes as its
// first limit + 1 bytes (so it reads as too long) the moment it passes the
// limit, and the rest of it is skipped, however long it goes on.
#include <gtest/gtest.h>

#include <sstream>

#include "host/desktop/LineReader.h"

namespace {

TEST(LineReader, KeepsNoMoreOfALineThanItsLimitAndOne) {
    constexpr size_t kLimit = 1000;
    std::istringstream in("tap 1 2\n" + std::string(300 * kLimit, 'x') + "\nquit\n\n" +
                          std::string(2 * kLimit, 'y'));
    desktop::LineReader reader(in, kLimit);
    std::vector<std::string> lines;
    while (auto line = reader.next(true))
        lines.push_back(*line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "tap 1 2");
    EXPECT_EQ(lines[1], std::string(kLimit + 1, 'x'));
    EXPECT_EQ(lines[2], "quit");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], std::string(kLimit + 1, 'y'));
    EXPECT_TRUE(reader.ended());
}

TEST(LineReader, ALineOfExactlyTheLimitIsWhole) {
    std::istringstream in(std::string(10, 'a') + "\nb");
    desktop::LineReader reader(in, 10);
    EXPECT_EQ(reader.next(true), std::string(10, 'a'));
    EXPECT_EQ(reader.next(true), "b");
    EXPECT_FALSE(reader.next(true));
}

} // namespace
