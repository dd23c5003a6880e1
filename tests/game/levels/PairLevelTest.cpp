// Level 3 through the game driver: dealing, turning, matching and the clock.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Levels/PairLevel.h"
#include "PairFixture.h"

namespace pairs {
namespace {

// Index of a face's colour in PairLevel::tileColors, 0 to 6, found by exact equality. A colour
// outside the table gives -1, which the dealing test turns into a failure with its ASSERT_GE.
int colourIndex(eng::Color3 c) {
    for (int i = 0; i < 7; ++i)
        if (PairLevel::tileColors[i] == c)
            return i;
    return -1;
}

// Plays all three rounds in one attempt. Each board is read through board(), which sees faces that
// are not yet turned, and is then cleared so that the next round is dealt.
TEST_F(PairTest, EveryRoundDealsEachFaceOnExactlyTwoTilesInACentredGrid) {
    struct Row {
        int columns, rows;
        float tile;
    };
    // Half the tiles gives the pairs to expect: 4 x 3 makes 6, 5 x 4 makes 10 and 7 x 4 makes 14.
    const Row table[3] = {{4, 3, 114}, {5, 4, 102}, {7, 4, 82}};
    open();
    ASSERT_TRUE(bot.startFromPanel());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const Row& row = table[round];
        const int pairs = row.columns * row.rows / 2;
        ASSERT_TRUE(bot.waitForBoard());
        const auto dealt = board();
        ASSERT_EQ(dealt.size(), static_cast<size_t>(row.columns * row.rows));

        // A face is a colour and a shape together, so the same shape in two colours counts as two
        // faces.
        std::map<std::pair<int, std::string>, int> faces;
        std::map<int, std::set<std::string>> shapesOfColour;
        // The sets drop equal coordinates, so their sizes match the columns and rows only if the
        // tiles line up exactly.
        std::set<float> xs, ys;
        for (const auto& [place, face] : dealt) {
            const int colour = colourIndex(face.colour);
            ASSERT_GE(colour, 0);
            ++faces[{colour, face.shape}];
            shapesOfColour[colour].insert(face.shape);
            xs.insert(place.x);
            ys.insert(place.y);
        }
        EXPECT_EQ(faces.size(), static_cast<size_t>(pairs));
        for (const auto& [face, count] : faces)
            EXPECT_EQ(count, 2) << face.first << " " << face.second;
        // The colours cycle over the pairs; pairs of one colour differ in shape.
        for (int c = 0; c < 7; ++c) {
            // Pairs are shared out over seven colours, the remainder going to the first ones. Ten
            // pairs give 10 / 7 = 1 shape each and one more for colours 0 to 2; six pairs leave
            // colour 6 with none, and fourteen give every colour two.
            const size_t expected = static_cast<size_t>(pairs / 7 + (c < pairs % 7 ? 1 : 0));
            EXPECT_EQ(shapesOfColour[c].size(), expected) << "colour " << c;
        }
        // Columns and rows at 1.1 tile sizes, centred on the window.
        ASSERT_EQ(xs.size(), static_cast<size_t>(row.columns));
        ASSERT_EQ(ys.size(), static_cast<size_t>(row.rows));
        // For round 1 this is 114 * 1.1 = 125.4, so the outer columns stand three pitches, 376.2,
        // apart.
        const float pitch = static_cast<float>(row.tile * 1.1);
        EXPECT_NEAR(*xs.rbegin() - *xs.begin(), pitch * static_cast<float>(row.columns - 1), 0.01);
        EXPECT_NEAR(*ys.rbegin() - *ys.begin(), pitch * static_cast<float>(row.rows - 1), 0.01);
        EXPECT_NEAR((*xs.rbegin() + *xs.begin()) / 2, 568, 0.01);
        EXPECT_NEAR((*ys.rbegin() + *ys.begin()) / 2, 320, 0.01);
        for (eng::Node* back : bot.backs()) {
            EXPECT_EQ(back->getColor(), eng::Color3(255, 0, 0));
            EXPECT_EQ(back->getContentSize().width, row.tile);
        }
        ASSERT_TRUE(bot.clearBoard());
    }
}

TEST_F(PairTest, TilesCannotBeTurnedWhileTheBoardIsCovered) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    // Stops as soon as tiles exist instead of using waitForBoard(), because the tap has to fall
    // while the cover is still on.
    ASSERT_TRUE(game.runUntil([&] { return !bot.backs().empty(); }, 6));
    ASSERT_TRUE(bot.boardCovered());
    const eng::Vec2 p = places().front();
    game.tap(p);
    game.advance(0.4);
    EXPECT_FALSE(faceShown(p));
    EXPECT_FALSE(game.played("card_flip_up.mp3"));
    // The same place is turned once the cover is gone, which shows that the cover, not the spot
    // tapped, stopped the first tap.
    ASSERT_TRUE(bot.waitForBoard());
    EXPECT_TRUE(bot.turn(p));
    EXPECT_TRUE(game.played("card_flip_up.mp3"));
}

TEST_F(PairTest, ADifferentPairTurnsBackAndAMatchingPairLeaves) {
    openAndStart();
    const auto [a, b] = twoTiles(false);
    ASSERT_TRUE(bot.turn(a));
    game.tap(b);
    const double second = game.now();
    ASSERT_TRUE(game.runUntil([&] { return game.played("card_flip_back.mp3"); }, 1));
    // 0.1 s to turn, 0.4 s to look.
    EXPECT_NEAR(lastTime("card_flip_back.mp3") - second, 0.5, 2 * kFrame);
    ASSERT_TRUE(bot.waitPairSettled(a, b, 0.3));
    EXPECT_FALSE(faceShown(a));
    EXPECT_FALSE(faceShown(b));
    // Round 1 deals 4 x 3 tiles, so a failed try must leave all twelve.
    EXPECT_EQ(places().size(), 12u);
    EXPECT_TRUE(bot.turn(a)) << "a tile turned back can be turned again";

    // Finds the partner of a, which is already open, so one more tap completes the try. If no
    // partner is found both places come back as a, and the ASSERT_NE below stops the test.
    const auto [c, d] = [&] {
        for (const auto& [p, f] : board())
            if (f == test::PairBot::faceOf(bot.faceAt(a)) && p != a)
                return std::make_pair(a, p);
        return std::make_pair(a, a);
    }();
    ASSERT_NE(c, d);
    game.tap(d);
    const double matched = game.now();
    ASSERT_TRUE(game.runUntil([&] { return game.played("card_match.mp3"); }, 1));
    EXPECT_NEAR(lastTime("card_match.mp3") - matched, 0.3, 2 * kFrame);
    EXPECT_EQ(places().size(), 10u) << "both tiles leave the board";
    // places() has already lost the pair, yet the face is still found at d. The node is fetched
    // now and read again after 1.3 s, when it must have faded out and narrowed to nothing.
    eng::Node* face = bot.faceAt(d);
    ASSERT_NE(face, nullptr);
    game.advance(1.3);
    EXPECT_EQ(face->getOpacity(), 0);
    EXPECT_EQ(face->getScaleX(), 0);
}

TEST_F(PairTest, AThirdTapWhileAPairIsComparedIsNotRemembered) {
    openAndStart();
    const auto [a, b] = twoTiles(false);
    // A matching pair away from a and b.
    std::pair<eng::Vec2, eng::Vec2> other;
    // The differing tiles a and b spoil two of the six pairs, so four pairs are left to choose
    // from; the loop keeps the last it meets.
    const auto dealt = board();
    for (size_t i = 0; i < dealt.size(); ++i)
        for (size_t j = i + 1; j < dealt.size(); ++j)
            if (dealt[i].second == dealt[j].second && dealt[i].first != a && dealt[i].first != b &&
                dealt[j].first != a && dealt[j].first != b)
                other = {dealt[i].first, dealt[j].first};
    ASSERT_TRUE(bot.turn(a));
    ASSERT_TRUE(bot.turn(b));
    game.tap(other.first);
    game.advance(0.2);
    EXPECT_FALSE(faceShown(other.first));
    ASSERT_TRUE(bot.waitPairSettled(a, b));
    // The next try starts afresh: the pair is found.
    ASSERT_TRUE(bot.turn(other.first));
    ASSERT_TRUE(bot.turn(other.second));
    EXPECT_TRUE(game.runUntil([&] { return game.played("card_match.mp3"); }, 1));
}

TEST_F(PairTest, TappingAnOpenTileAgainDoesNothing) {
    openAndStart();
    // A matching pair is needed here: when b makes the match at the end, it proves that a was
    // still held as the first tile of the try.
    const auto [a, b] = twoTiles(true);
    ASSERT_TRUE(bot.turn(a));
    game.tap(a);
    game.advance(0.4);
    EXPECT_EQ(game.audio().effectCount("card_flip_up.mp3"), 1);
    EXPECT_FALSE(game.played("card_match.mp3")) << "the tile did not pair with itself";
    ASSERT_TRUE(bot.turn(b));
    EXPECT_TRUE(game.runUntil([&] { return game.played("card_match.mp3"); }, 1));
}

TEST_F(PairTest, TheLastPairCompletesTheRoundAndStopsTheClock) {
    openAndStart();
    // Take all pairs but one, knowing the faces.
    while (places().size() > 2) {
        // Looked up afresh on each pass, since the pair just matched has left the board. Twelve
        // tiles take five passes to come down to two.
        const auto [a, b] = twoTiles(true);
        ASSERT_TRUE(bot.turn(a));
        ASSERT_TRUE(bot.turn(b));
        ASSERT_TRUE(bot.waitPairSettled(a, b));
    }
    const auto last = places();
    ASSERT_TRUE(bot.turn(last[0]));
    game.tap(last[1]);
    const double second = game.now() - kFrame; // the frame the finger lifted
    // Read right after the tap. The word comes over two seconds later, so a clock still running
    // would show another time by then.
    const std::string clock = bot.clockText();
    ASSERT_TRUE(game.runUntil([&] { return game.played("perfect.mp3"); }, 4));
    // Reported 0.1 + 0.2 s after the tap; the word follows 2.0 s later.
    EXPECT_NEAR(lastTime("perfect.mp3") - second, 0.3 + 2.0, 2 * kFrame);
    EXPECT_EQ(bot.clockText(), clock) << "the clock stopped with the last pair";
    EXPECT_EQ(resultWord(), "DONE!");
}

TEST_F(PairTest, ATileLiftedAfterTheTimeOutOnlySoundsAnError) {
    openAndStart();
    // Round 1 lasts 25 s, so a limit of 27 leaves a little to spare.
    ASSERT_TRUE(game.runUntil([&] { return bot.clockText() == "00:01"; }, 27));
    // A finger on a tile as the clock runs out, lifted once the round is over.
    const eng::Vec2 p = places().front();
    // Press and release are separate calls because the finger must go down before the time-out and
    // come up after it; a tap would put both on the same side.
    game.press(p);
    ASSERT_TRUE(game.runUntil([&] { return bot.clockText() == "00:00"; }, 2));
    game.advance(0.1);
    game.release(p);
    game.advance(0.3);
    EXPECT_TRUE(game.played("error.mp3"));
    EXPECT_FALSE(faceShown(p));
    EXPECT_FALSE(game.played("card_flip_up.mp3"));
}

TEST_F(PairTest, TheClockRunningOutFailsTheRoundAndTheReplayDealsANewBoard) {
    openAndStart();
    // Holds places and faces by value, so it can still be compared after the old board has been
    // replaced.
    const auto before = board();
    ASSERT_TRUE(game.runUntil([&] { return game.played("mistake.mp3"); }, 27));
    EXPECT_EQ(bot.clockText(), "00:00");
    EXPECT_EQ(resultWord(), "TIME OUT!");
    EXPECT_FALSE(game.played("perfect.mp3"));

    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    // The cover is awaited first, as a sign that the replay's board is being dealt, before waiting
    // for it to open.
    ASSERT_TRUE(game.runUntil([&] { return bot.boardCovered(); }, 5));
    ASSERT_TRUE(bot.waitForBoard());
    // The replay starts again from the full 25 s, of which no more than a second may have gone.
    EXPECT_GE(bot.secondsOnClock(), 24);
    EXPECT_NE(board(), before) << "a replay gets a newly dealt board";
    EXPECT_TRUE(bot.clearBoard());
}

} // namespace
} // namespace pairs
