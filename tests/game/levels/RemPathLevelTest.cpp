// Level 1 through the game driver: the path, the demonstration, and how the
// answer phase judges taps and slides.
#include <algorithm>
#include <cmath>
#include <set>

#include "Levels/RemPathLevel.h"
#include "RemPathFixture.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace rempath {
namespace {

using Cell = RemPathLevel::Cell;

// --- the path ------------------------------------------------------------------------

TEST(RemPathWalkTest, EveryPathIsASelfAvoidingOrthogonalWalkInsideTheGrid) {
    // An empty sink silences the log while hundreds of paths are drawn; the empty function set at
    // the end takes it out again.
    eng::Log::setSink([](const std::string&) {});
    for (int length : RemPathLevel::diffIncrease)
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            // Each draw starts from a known seed, so a failure can be repeated from the seed in
            // its message.
            eng::Random::fixSeed(seed);
            const std::vector<Cell> path = RemPathLevel::drawPath(length);
            ASSERT_EQ(path.size(), static_cast<size_t>(length)) << "seed " << seed;
            // Cells met so far in this path; insert reports false in second when the pair is
            // already there, which is how a revisit shows.
            std::set<std::pair<int, int>> seen;
            for (size_t i = 0; i < path.size(); ++i) {
                const Cell c = path[i];
                // Nine columns by four rows. The fixture's freeNeighbour works on six rows, so a
                // finger can stray onto rows that a drawn path may not use.
                ASSERT_TRUE(c.gx >= 0 && c.gx < 9 && c.gy >= 0 && c.gy < 4)
                    << "seed " << seed << " cell " << i;
                ASSERT_TRUE(seen.insert({c.gx, c.gy}).second) << "seed " << seed << " revisits cell " << i;
                if (i > 0) {
                    // The column and row differences add up to 1 for a step to a side neighbour. A
                    // diagonal step would give 2 and a pause on the same cell 0.
                    ASSERT_EQ(std::abs(c.gx - path[i - 1].gx) + std::abs(c.gy - path[i - 1].gy), 1)
                        << "seed " << seed << " step " << i;
                }
            }
        }
    eng::Random::unfixSeed();
    eng::Log::setSink({});
}

// --- the demonstration ---------------------------------------------------------------------

TEST_F(RemPathTest, DemonstrationsFollowTheTimetableOfEachRound) {
    // What one round should show; the times are seconds since its demonstration began (t0 below).
    struct Row {
        int cells, dots;
        double endLights, dotsFade, answerOpens;
    };
    // The columns hang together: dots are 3 * (cells - 2), dot i appears at 1.0 + 0.1 * i, and the
    // end box lights where one more dot would have come. For 10 cells that is 24 dots, the last at
    // 3.3 s and the end box at 3.4 s. The fade follows 1.8 s after that (5.2 s) and the answer
    // phase another 0.5 s later (5.7 s). Change one column and the others have to follow.
    const Row table[3] = {{10, 24, 3.4, 5.2, 5.7}, {15, 39, 4.9, 6.7, 7.2}, {19, 51, 6.1, 7.9, 8.4}};
    // Two frames of tolerance, as events are seen only at frame steps.
    const double slack = 2 * kFrame;

    open();
    ASSERT_TRUE(bot.startWithTriangle());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const Row& row = table[round];
        ASSERT_TRUE(bot.watchDemonstration());
        const auto& seen = bot.seen();
        // The arrow shows 0.5 s into the demonstration.
        const double t0 = seen.arrowTime - 0.5;

        EXPECT_EQ(seen.cells.size(), static_cast<size_t>(row.cells));
        // Asserted, not just expected, so that the timing loop below runs over a trail of the
        // right length.
        ASSERT_EQ(seen.dots.size(), static_cast<size_t>(row.dots));
        for (size_t i = 0; i < seen.dotTimes.size(); ++i)
            EXPECT_NEAR(seen.dotTimes[i] - t0, 1.0 + 0.1 * static_cast<double>(i), slack) << "dot " << i;
        EXPECT_NEAR(seen.endLitTime - t0, row.endLights, slack);
        EXPECT_NEAR(seen.fadeTime - t0, row.dotsFade, slack);
        EXPECT_NEAR(seen.goneTime - t0, row.answerOpens, slack);
        // A blip with every dot, a beep as the end box lights.
        int blips = 0, beeps = 0;
        // The list of sounds also holds those of earlier rounds, so only events between t0 and the
        // end of this demonstration count.
        for (const auto& e : game.audio().events()) {
            if (e.time < t0 || e.time > seen.goneTime)
                continue;
            blips += e.file == "red_dot.mp3";
            if (e.file == "beep1.mp3") {
                ++beeps;
                EXPECT_NEAR(e.time, seen.endLitTime, 1.5 * kFrame);
            }
        }
        EXPECT_EQ(blips, row.dots);
        EXPECT_EQ(beeps, 1);

        // The shown path runs cell by cell, 106 units a step, and the arrow points along its first step.
        for (size_t i = 1; i < seen.cells.size(); ++i)
            EXPECT_NEAR((seen.cells[i] - seen.cells[i - 1]).length(), kPitch, 3) << "step " << i;
        // Screen y grows upwards, so a negative y here is a step down. A step is about 106 units
        // along one axis and about 0 along the other, so 50 tells the four directions apart.
        const eng::Vec2 first = seen.cells[1] - seen.cells[0];
        // Right gives -180, left 0, down -90 and up -270. Up is what remains once the other three
        // are ruled out.
        const float expected = first.x > 50 ? -180 : first.x < -50 ? 0 : first.y < -50 ? -90 : -270;
        EXPECT_EQ(seen.arrowRotation, expected);

        game.frames(1);
        // The round has to be won here, or the next pass of the loop would have no new
        // demonstration to watch.
        bot.slide();
        ASSERT_TRUE(bot.waitRoundWon());
    }
}

TEST_F(RemPathTest, RoundOneShowsTheHintAsTheAnswerPhaseBegins) {
    open();
    eng::Node* hint = game.findText("REPEAT PATH!");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getOpacity(), 255) << "opaque until the first demonstration";
    ASSERT_TRUE(bot.startWithTriangle());
    ASSERT_TRUE(bot.watchDemonstration());
    // It fades in as the dots fade out.
    EXPECT_EQ(hint->getOpacity(), 255);
    // The hint is still opaque 0.5 s into the answer phase and has gone by 3.7 s (0.5 + 3.2), so
    // its fade out lies between the two.
    game.advance(0.5);
    EXPECT_EQ(hint->getOpacity(), 255);
    game.advance(3.2);
    EXPECT_EQ(hint->getOpacity(), 0);
}

// --- the answer phase ---------------------------------------------------------------------

TEST(RemPathCasesTest, TappingTheStartCellIsOptional) {
    // Both orders need an untouched level, so the loop builds its own driver and bot for each
    // instead of using the fixture.
    for (bool startFirst : {true, false}) {
        SCOPED_TRACE(startFirst ? "start cell first" : "cell 1 first");
        test::GameDriver fresh;
        test::RemPathBot eyes(fresh);
        ASSERT_TRUE(test::openLevel(fresh, 1));
        ASSERT_TRUE(eyes.startWithTriangle());
        ASSERT_TRUE(eyes.watchDemonstration());
        fresh.frames(1);
        if (startFirst) {
            eyes.tapCell(0);
            fresh.advance(0.5);
            EXPECT_EQ(eyes.shownTraceBox(), nullptr) << "the start cell shows nothing";
            EXPECT_FALSE(fresh.played("error.mp3"));
        }
        eyes.tapCell(1);
        // Gives the trace box time to settle on cell 1 before its centre is compared exactly.
        fresh.advance(0.4);
        ASSERT_NE(eyes.shownTraceBox(), nullptr);
        EXPECT_EQ(test::GameDriver::screenCentre(eyes.shownTraceBox()), eyes.seen().cells[1]);
        // The rest by taps, one cell at a time.
        for (size_t i = 2; i < eyes.seen().cells.size(); ++i) {
            eyes.tapCell(static_cast<int>(i));
            fresh.frames(3);
        }
        EXPECT_TRUE(eyes.waitRoundWon());
        EXPECT_FALSE(fresh.played("error.mp3"));
    }
}

TEST_F(RemPathTest, RetappingAPassedCellDoesNothing) {
    openAndWatch();
    // The start cell is left out, which the test above shows to be allowed; the trace then stands
    // on cell 3.
    for (int i : {1, 2, 3}) {
        bot.tapCell(i);
        game.frames(3);
    }
    // Backwards over cells already passed. The trace box must stay on cell 3, as the check on its
    // centre shows, and the next cell expected is still 4.
    bot.tapCell(2);
    bot.tapCell(1);
    game.advance(0.5);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(bot.shownWrongBox(), nullptr);
    ASSERT_NE(bot.shownTraceBox(), nullptr);
    EXPECT_EQ(test::GameDriver::screenCentre(bot.shownTraceBox()), cells()[3]);
    // The player goes on from where the trace is.
    for (size_t i = 4; i < cells().size(); ++i) {
        bot.tapCell(static_cast<int>(i));
        game.frames(3);
    }
    EXPECT_TRUE(bot.waitRoundWon());
}

TEST_F(RemPathTest, ACellBeyondTheNextIsAMistakeOnThatCell) {
    openAndWatch();
    bot.tapCell(1);
    game.frames(3);
    // Cell 2 is due, so cell 3 is a mistake even though it belongs to the path.
    bot.tapCell(3);
    game.frames(2);
    EXPECT_TRUE(game.played("error.mp3"));
    EXPECT_TRUE(failedAt(cells()[3]));
    // Everything is locked: the next cell no longer answers.
    const int presses = game.countLogged("Block 2 pressed.");
    bot.tapCell(2);
    game.frames(3);
    EXPECT_EQ(game.countLogged("Block 2 pressed."), presses);
    EXPECT_TRUE(waitAtRest(menu().button(DropMenu::kRestartButton)));
}

TEST_F(RemPathTest, ASlideThatLeavesThePathIsAMistakeAtTheFingersCell) {
    openAndWatch();
    // Slide along the first cells until one has a neighbour off the path.
    int at = 2;
    eng::Vec2 off;
    // Stops at the first cell from 2 on with an unused grid cell beside it, and leaves that
    // neighbour's centre in off. Where the path winds closely, a cell may have none.
    while (!freeNeighbour(cells()[static_cast<size_t>(at)], off)) {
        ++at;
        // Keeps at below the last cell, so the slide cannot reach the end of the path before it
        // strays.
        ASSERT_LT(at + 1, static_cast<int>(cells().size())) << "no cell of the path has a free neighbour";
    }
    // Four moves a cell, and the finger stays down (false) so that the moves below carry on the
    // same touch.
    bot.slide(0, at, 4, false);
    const eng::Vec2 from = cells()[static_cast<size_t>(at)];
    for (int s = 1; s <= 4; ++s)
        game.move(from + (off - from) * (static_cast<float>(s) / 4));
    game.release(off);
    EXPECT_TRUE(game.played("error.mp3"));
    // The wrong box is placed by grid column and row, so the expected spot is worked out from the
    // cell around off rather than taken from the finger's own position.
    EXPECT_TRUE(failedAt(markFor(off)));
    EXPECT_TRUE(game.logged("Block Moved!"));
}

TEST(RemPathCasesTest, TouchesLeftOfOrAboveTheGridMarkACellOutsideIt) {
    // The expected marks are written out because markFor cannot give them: its cast rounds towards
    // zero, so a touch 30 units left of the grid (-30 / 106) would land in column 0. The level is
    // expected to use column -1, whose centre is kGridLeft + 51 - 106 = kGridLeft - 55. In the
    // same way row -1 lies at kGridTop - 51 + 106 = kGridTop + 55.
    struct Case {
        const char* name;
        eng::Vec2 touch;
        eng::Vec2 mark;
    };
    // Left of the grid in its fourth row; above it over its second column.
    const Case cases[] = {
        {"left", {kGridLeft - 30, kGridTop - 3 * kPitch - 20}, {kGridLeft - 55, kGridTop - 51 - 3 * kPitch}},
        {"above", {kGridLeft + kPitch + 30, kGridTop + 2}, {kGridLeft + 51 + kPitch, kGridTop + 55}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameDriver fresh;
        test::RemPathBot eyes(fresh);
        ASSERT_TRUE(test::openLevel(fresh, 1));
        ASSERT_TRUE(eyes.startWithTriangle());
        ASSERT_TRUE(eyes.watchDemonstration());
        fresh.frames(1);
        fresh.tap(c.touch);
        ASSERT_TRUE(fresh.runUntil([&] { return eyes.shownWrongBox() != nullptr; }, 1));
        EXPECT_EQ(test::GameDriver::screenCentre(eyes.shownWrongBox()), c.mark);
        EXPECT_TRUE(fresh.logged("Wrong block pressed."));
        EXPECT_TRUE(fresh.played("error.mp3"));
    }
}

TEST_F(RemPathTest, TheRoundCompletesOnlyOnceTheTrailIsBackUpToTheLastInnerCell) {
    openAndWatch();
    // As fast as a finger goes: one move a cell.
    bot.slide(0, -1, 1);
    const double reached = game.now();
    // The demonstration's dot count, which the answer's trail must reach again before the round
    // may complete.
    const size_t trail = bot.seen().dots.size();
    EXPECT_TRUE(test::RemPathBot::isRed(bot.endBox()));
    EXPECT_LT(bot.shownDots().size(), trail / 2) << "the trail lags behind the finger";

    // Negative means the whole trail has not been seen yet.
    double complete = -1;
    ASSERT_TRUE(game.runUntil(
        [&] {
            // The condition runs as the game advances, so it also serves as a probe: it notes the
            // first moment the full trail is up and goes on waiting for the sound.
            if (complete < 0 && bot.shownDots().size() == trail)
                complete = game.now();
            return game.played("perfect.mp3");
        },
        10));
    // Fails too if the full trail was never seen, since complete is then still -1.
    ASSERT_GT(complete, reached);
    double perfect = 0;
    for (const auto& e : game.audio().events())
        if (e.file == "perfect.mp3")
            perfect = e.time;
    // The report (1.7 s before its sound) comes after the whole trail is shown.
    EXPECT_GE(perfect - 1.7, complete - kFrame / 2);
    EXPECT_FALSE(game.played("error.mp3"));
}

TEST_F(RemPathTest, EveryTouchLeavesATapMarkerThatFadesAndGoes) {
    openAndWatch();
    const eng::Vec2 at{300, 100};
    game.press(at);
    // Searches the scene afresh on each call, so the last check can find the marker gone without
    // touching the old pointer.
    auto markers = [&] {
        return game.findAll([](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && s->frame() && s->frame()->name == "universal_tap.png";
        });
    };
    ASSERT_EQ(markers().size(), 1u);
    eng::Node* marker = markers()[0];
    EXPECT_EQ(test::GameDriver::screenCentre(marker), at);
    EXPECT_EQ(marker->getBlendFunc(), eng::BlendFunc::additive());
    game.release(at);
    game.advance(0.3);
    EXPECT_LT(marker->getOpacity(), 255);
    // Now 0.55 s after the release, by when the marker must have left the scene and not merely
    // turned transparent.
    game.advance(0.25);
    EXPECT_TRUE(markers().empty());
    EXPECT_TRUE(game.logged("RemPathLevel touch at (300, 100)."));
}

// --- pause, resume and replay ---------------------------------------------------------------

TEST_F(RemPathTest, RestartFromThePauseMenuReplaysTheWholeDemonstration) {
    open();
    ASSERT_TRUE(bot.startWithTriangle());
    // Into the demonstration: a few dots have been drawn.
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().size() >= 4; }, 10));
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitAtRest(menu().button(DropMenu::kRestartButton)));
    EXPECT_TRUE(game.logged("Pause RemPathLevel"));
    // The beeps so far are subtracted later, which leaves those of the replay alone.
    const int beeps = game.audio().effectCount("beep1.mp3");
    game.tapNode(menu().button(DropMenu::kRestartButton));

    ASSERT_TRUE(bot.watchDemonstration());
    // All 24 dots of round one, so the replay starts over instead of drawing just the rest.
    EXPECT_EQ(bot.seen().dots.size(), 24u);
    EXPECT_EQ(game.audio().effectCount("beep1.mp3") - beeps, 1) << "the end box lights again with its beep";
    // The arrow shows at 0.5 s and the end box lights at 3.4 s, so 2.9 s apart, as in an
    // undisturbed demonstration.
    EXPECT_NEAR(bot.seen().endLitTime - bot.seen().arrowTime, 3.4 - 0.5, 2 * kFrame);
    game.frames(1);
    bot.slide();
    EXPECT_TRUE(bot.waitRoundWon());
}

TEST_F(RemPathTest, PausingTheDemonstrationHoldsItUntilResumed) {
    open();
    ASSERT_TRUE(bot.startWithTriangle());
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().size() >= 4; }, 10));
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitAtRest(menu().button(DropMenu::kPlayButton)));
    // Read once the panel is at rest, because dots may still have been added while it was coming
    // down.
    const size_t held = bot.shownDots().size();
    // At 0.1 s a dot, three seconds would be enough for the rest of the trail if the pause did not
    // hold.
    game.advance(3);
    EXPECT_EQ(bot.shownDots().size(), held) << "no dot is drawn while paused";
    game.tapNode(menu().button(DropMenu::kPlayButton));
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume RemPathLevel"); }, 3));
    // The rest of the trail follows at its usual pace and the round can be won.
    const double resumed = game.now();
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().size() == 24; }, 5));
    // With 6 dots held, for example, the other 18 should take about 1.8 s.
    EXPECT_NEAR(game.now() - resumed, 0.1 * static_cast<double>(24 - held), 0.15);
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().empty(); }, 5));
    // The bot saw only part of the drawing: read the path again from a replay after a mistake.
    game.frames(1);
    // Left of the grid, so it is a mistake whatever path was drawn, and the mistake brings up
    // Restart.
    game.tap({kGridLeft - 30, 200});
    ASSERT_TRUE(game.runUntil([&] { return bot.shownWrongBox() != nullptr; }, 1));
    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    // Fills in the bot's record of the path again, which the slide below follows.
    ASSERT_TRUE(bot.watchDemonstration());
    game.frames(1);
    bot.slide();
    EXPECT_TRUE(bot.waitRoundWon());
}

} // namespace
} // namespace rempath
