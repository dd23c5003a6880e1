// The result screen: stars from the level result, the award, the message.
// Each case resumes a saved attempt at round 3 with most of its result
// already made, and plays the last round for the rest.
#include "LevelFlowStage.h"

#include "General/AnimatedSprite.h"
#include "General/LabelTTF.h"
#include "LevelFlow/Awards.h"

namespace levelflow {
namespace {

// The four ways a case reaches its result. The kind picks the level setup, what is saved before
// opening, and how the last round is played.
enum class Kind { Mistakes, Time, ClockedScore, Skipped };

// One row of the table: the final total to reach and what the result screen must then show. The
// total is split by the test between the saved attempt and the round played.
struct Rating {
    const char* name;
    Kind kind;
    int result;
    int stars;
    bool award;
    // A null message skips the message check, as the Score0 row does.
    const char* message; // its first line
    // GoogleTest finds this by argument lookup and prints the case's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const Rating& c, std::ostream* os) { *os << c.name; }
};

class RatingTest : public LevelFlowTest, public ::testing::WithParamInterface<Rating> {
  protected:
    // The order of the totals tells which way is better: they rise from 120 for time, where less
    // is better, and fall from 110 for a score, where more is better.
    static LevelSetup setupFor(Kind kind) {
        switch (kind) {
        case Kind::Time:
            return {.clock = std::array<int, 3>{25, 50, 85},
                    .ratings = Ratings{{{25, 20, 30, 2, 1}, {50, 40, 60, 2, 1}, {85, 60, 120, 2, 1}}},
                    .isTime = true,
                    .total = std::array<int, 5>{120, 125, 130, 135, 140}};
        // This level has a clock too, but isTime stays unset, so the result is the score and not
        // the seconds.
        case Kind::ClockedScore:
            return {.clock = std::array<int, 3>{15, 30, 60},
                    .ratings = Ratings{{{15, 16, 5, 2, 1}, {30, 32, 10, 2, 1}, {60, 62, 20, 2, 1}}},
                    .total = std::array<int, 5>{110, 105, 100, 95, 90}};
        // Mistakes and Skipped both run on the default setup.
        default:
            return {};
        }
    }
    int redBlocksShown() {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test. Sprites
        // without a frame are passed over before their name is read.
        for (auto* s : game.findAllOfType<AnimatedSprite>())
            if (s->frame() && s->frame()->name.rfind("flip_red_", 0) == 0 && test::GameDriver::isShown(s))
                ++n;
        return n;
    }
    int greyBlocksShown() {
        int n = 0;
        for (auto* s : game.findAllOfType<AnimatedSprite>())
            if (s->frame() && s->frame()->name.rfind("flip_grey_", 0) == 0 && test::GameDriver::isShown(s))
                ++n;
        return n;
    }
};

TEST_P(RatingTest, StarsAwardAndMessage) {
    const Rating& c = GetParam();
    // Saved data and cheats have to be in place before the level is opened below, since opening is
    // what picks up the attempt.
    switch (c.kind) {
    case Kind::Mistakes:
        // The whole count is saved, because the round played afterwards adds no mistake.
        saveAttempt(3, c.result);
        break;
    case Kind::Time:
        // Three seconds are left for round 3 to add: Time119 saves 116, and 116 + 3 = 119.
        saveAttempt(3, c.result - 3);
        break;
    case Kind::ClockedScore:
        // The last round scores up to 5, so Score111 saves 106. For Score0 the min keeps the saved
        // score at 0 instead of -5.
        saveAttempt(3, c.result - std::min(c.result, 5));
        break;
    case Kind::Skipped:
        // Nothing is saved here, so this case starts at round 1. Three cheats are exactly the
        // price of skipping the level, as the check for 0 left shows.
        HostCalls::addCheats(3);
        break;
    }
    open(setupFor(c.kind));
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    switch (c.kind) {
    case Kind::Mistakes:
        DropMenu::roundComplete(0);
        break;
    case Kind::Time:
        // Three whole seconds of round 3.
        ASSERT_TRUE(game.runUntil([&] { return game.findText("01:22"); }, 5));
        DropMenu::roundComplete(0);
        break;
    case Kind::ClockedScore:
        // The round's own score is set before the round is reported complete, so that it goes into
        // the total.
        DropMenu::setCurrentResult(std::min(c.result, 5));
        DropMenu::roundComplete(0);
        break;
    case Kind::Skipped:
        // A failed round is what brings up the skip offer, and the panel must be down before its
        // button can be tapped.
        DropMenu::mistake(0);
        ASSERT_TRUE(waitPanelDown());
        tapButton(DropMenu::kSkipButton);
        game.advance(1.5);
        game.tapNode(menu().skipLevelButton());
        EXPECT_EQ(cheats(), 0);
        break;
    }
    // The whole timeline: word, panel, five flips, marker and medal.
    game.advance(9);
    EXPECT_TRUE(menu().isPanelDown());
    EXPECT_EQ(menu().title()->text(), "LEVEL COMPLETE!");
    EXPECT_EQ(redBlocksShown(), c.stars);
    // Five blocks in all: those that are not red must be grey, so a block missing or still turning
    // fails here.
    EXPECT_EQ(greyBlocksShown(), 5 - c.stars);
    EXPECT_EQ(HostCalls::awardSavedForLevel(kLevel), c.award);
    EXPECT_EQ(HostCalls::awardsCount(awardMemory), c.award ? 1 : 0);
    EXPECT_EQ(HostCalls::isStatsBadgePresent(), c.award);
    if (c.message) {
        eng::Node* message = game.findText(c.message);
        ASSERT_TRUE(message) << "no message \"" << c.message << "\"";
        EXPECT_TRUE(test::GameDriver::isShown(message));
    }
    const char* caption = c.kind == Kind::Time           ? "TIME: %d sec."
                          : c.kind == Kind::ClockedScore ? "SCORE: %d"
                                                         : "MISTAKES: %d";
    // The mistake made to reach the skip offer must not show up in the result, which reads 0.
    int shownResult = c.kind == Kind::Skipped ? 0 : c.result;
    EXPECT_TRUE(game.findText(eng::format(caption, shownResult))) << eng::format(caption, shownResult);
    EXPECT_TRUE(game.findText(eng::format("%d", shownResult)));
    EXPECT_FALSE(savePresent());
    // One sound for each block: Time140, with one star, expects this one once and the other four
    // times.
    EXPECT_EQ(game.audio().effectCount("Complete_box1.mp3"), c.stars);
    EXPECT_EQ(game.audio().effectCount("empty.mp3"), 5 - c.stars);
    EXPECT_EQ(game.played("award.mp3"), c.award);
    if (c.award) {
        // The share button has come in beside its text.
        game.tapNode(game.findText("SHOW YOUR AWARD TO YOUR FRIENDS!"));
        // The tap is aimed at the text and not at the logo, so the text has to answer as well.
        EXPECT_TRUE(game.logged("Facebook logo pressed."));
    }
}

// In the table, one or two stars go with poor, three or four with normal, and five with
// outstanding unless the award is won.
constexpr const char* kPoor = "Your result is poor.";
constexpr const char* kNormal = "Your result is normal.";
constexpr const char* kOutstanding = "Outstanding! Great result!";
constexpr const char* kAwarded = "Your skills are awesome!";

// Rows sit on both sides of the award's edge: 120 seconds or 110 points still give five stars, but
// only 119 or 111 win the medal. The names become part of the test names, so they must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Results, RatingTest,
                         ::testing::Values(Rating{"Mistakes0", Kind::Mistakes, 0, 5, true, kAwarded},
                                           Rating{"Mistakes1", Kind::Mistakes, 1, 5, false, kOutstanding},
                                           Rating{"Mistakes2", Kind::Mistakes, 2, 4, false, kNormal},
                                           Rating{"Mistakes3", Kind::Mistakes, 3, 3, false, kNormal},
                                           Rating{"Mistakes4", Kind::Mistakes, 4, 2, false, kPoor},
                                           Rating{"Mistakes5", Kind::Mistakes, 5, 1, false, kPoor},
                                           Rating{"Mistakes9", Kind::Mistakes, 9, 1, false, kPoor},
                                           Rating{"Time119", Kind::Time, 119, 5, true, kAwarded},
                                           Rating{"Time120", Kind::Time, 120, 5, false, kOutstanding},
                                           Rating{"Time140", Kind::Time, 140, 1, false, kPoor},
                                           Rating{"Time155", Kind::Time, 155, 1, false, kPoor},
                                           Rating{"Score0", Kind::ClockedScore, 0, 0, false, nullptr},
                                           Rating{"Score91", Kind::ClockedScore, 91, 2, false, kPoor},
                                           Rating{"Score110", Kind::ClockedScore, 110, 5, false,
                                                  kOutstanding},
                                           Rating{"Score111", Kind::ClockedScore, 111, 5, true, kAwarded},
                                           Rating{"Skipped", Kind::Skipped, 0, 5, false, kOutstanding}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each award message beside the share button that comes in after the medal.
class ShareButtonTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShareButtonTest, SitsBesideItsTextAndCoversNoMessage) {
    open({}, GetParam());
    ASSERT_TRUE(waitPanelDown());
    playCleanAttempt();
    game.advance(10);
    ASSERT_TRUE(game.played("facebook.mp3"));
    TouchableSprite* button = nullptr;
    // The button is known only by its texture, so all touchable sprites are searched.
    for (auto* t : game.findAllOfType<TouchableSprite>())
        if (t->getNormalTextureName() == "facebook_logo.png")
            button = t;
    ASSERT_TRUE(button && test::GameDriver::isShown(button));
    const eng::Rect b = test::GameDriver::screenRect(button);
    const eng::Rect share = test::GameDriver::screenRect(game.findText("SHOW YOUR AWARD TO YOUR FRIENDS!"));
    EXPECT_GT(b.minX(), share.maxX());
    EXPECT_LT(b.minX() - share.maxX(), 250) << "beside its text";
    EXPECT_LT(b.maxX(), test::GameDriver::screenRect(menu().panel()).maxX());
    // No line of the message under it.
    int lines = 0;
    for (auto* t : game.findAllOfType<eng::TextLabel>()) {
        // Only visible, non-empty lines that are direct children of a LabelTTF count as message
        // text.
        if (t->parent() == nullptr || dynamic_cast<LabelTTF*>(t->parent()) == nullptr ||
            !test::GameDriver::isShown(t) || t->text().empty())
            continue;
        const eng::Rect r = test::GameDriver::screenRect(t);
        // Keeps to the band from the bottom of the share text to 200 above its top; y grows
        // upwards.
        if (r.maxY() < share.minY() || r.minY() > share.maxY() + 200)
            continue;
        ++lines;
        // Two rectangles are apart when one lies wholly left, right, below or above the other.
        const bool apart =
            r.maxX() < b.minX() || r.minX() > b.maxX() || r.maxY() < b.minY() || r.minY() > b.maxY();
        EXPECT_TRUE(apart) << "\"" << t->text() << "\" under the share button";
    }
    // Without this, a filter that matched nothing would let the loop pass unchecked.
    EXPECT_GE(lines, 2) << "the message's lines were found";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShareButtonTest, ::testing::Values(2, 6, 10, 14, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

using AwardTest = LevelFlowTest;

TEST_F(AwardTest, WonAgainIsCountedOnce) {
    // Marks the level's award as already held without raising the award count, so the count
    // checked at the end stays 0 unless the new win is wrongly added.
    HostCalls::setAwardForLevel(kLevel);
    game.record().setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, kLevel), true);
    game.record().setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, kLevel), 3);
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    DropMenu::roundComplete(0);
    game.advance(9);
    EXPECT_EQ(curAward, awardMemory);
    EXPECT_TRUE(game.played("award.mp3")) << "the medal still comes in";
    EXPECT_EQ(HostCalls::awardsCount(awardMemory), 0);
    EXPECT_FALSE(HostCalls::isStatsBadgePresent());
}

} // namespace
} // namespace levelflow
