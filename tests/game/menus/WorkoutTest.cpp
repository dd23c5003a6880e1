// Today's workout: the choice from the attempts, the streak, and the workout
// played from the main menu through Next to its done screen.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "History/Calendar.h"
#include "History/LevelHistory.h"
#include "History/Workout.h"
#include "LevelTable.h"
#include "MenuStage.h"
#include "Menus/WorkoutMenu.h"
#include "engine/AttemptLog.h"
#include "support/bots/FrameMoves.h"

namespace menus {
namespace {

using test::GameDriver;

// For a look: <build>/screenshots/.
std::string shotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    // Creates the folder on the first shot; when it is already there the call does nothing, so
    // tests can ask for paths in any order.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A Monday, at noon where the tests run.
const int kDay = *Calendar::parse("2027-01-04");

// The player's clock, for as long as the test runs.
struct Clock {
    // Noon leaves twelve hours on either side, so a test that doesn't set the clock itself stays
    // well inside kDay.
    int64_t now = Calendar::moment(kDay, 12, 0);
    Clock() {
        // The callback reads now through this object, so a later at() takes effect at the next
        // question about the time, with no second setClock.
        Calendar::setClock([this] { return now; });
    }
    ~Clock() {
        // The callback points into this object, so it has to be gone before the object is.
        Calendar::setClock({});
        // Ends a workout the test left in progress, so that the next test's levels don't start out
        // as part of it.
        Workout::setPlaying(0);
    }
    void at(int day, int hour, int minute) { now = Calendar::moment(day, hour, minute); }
};

// An attempt finished at noon of the given day. Tests vary only level, day and stars, so any
// difference in the choice comes from those three.
eng::Attempt played(int level, int day, int stars) {
    return eng::Attempt{
        .level = level, .finishedAt = Calendar::moment(day, 12, 0), .kind = "mistakes", .stars = stars};
}

// The stored rows of one day's workout, one for each level. A finishedAt of 0 stands for a level
// not finished yet; with done set, each is finished at 18:00 of its own day.
std::vector<eng::WorkoutRow> workoutOn(int day, std::vector<int> levels, bool done = false) {
    std::vector<eng::WorkoutRow> rows;
    for (int l : levels)
        rows.push_back({Calendar::text(day), l, done ? Calendar::moment(day, 18, 0) : 0});
    return rows;
}

// A set keeps each family once, so its size is the number of different families: levels 1, 11 and
// 4 give 2.
std::set<LevelFamily> families(const std::vector<int>& levels) {
    std::set<LevelFamily> out;
    for (int l : levels)
        out.insert(levelRow(l).family);
    return out;
}

// --- families ----------------------------------------------------------------------------

TEST(LevelFamilies, EveryLevelBelongsToOneFamily) {
    // A list's position is the number of its family in LevelFamily, so reordering the enum breaks
    // this test. Together the four lists name each level from 1 to 20 exactly once.
    const std::vector<int> expected[4] = {
        {1, 11, 14, 20}, {2, 3, 6, 8, 19}, {4, 10, 12}, {5, 7, 9, 13, 15, 16, 17, 18}};
    for (int f = 0; f < 4; ++f)
        for (int level : expected[f])
            EXPECT_EQ(levelRow(level).family, static_cast<LevelFamily>(f)) << "level " << level;
    EXPECT_STREQ(familyName(levelRow(10).family), "counting");
    EXPECT_STREQ(levelRow(14).name, "Remember positions");
}

// --- the choice ----------------------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    // Levels open from the bottom up: a value of 10 means levels 1 to 10 can be chosen.
    int unlocked;
    std::vector<eng::Attempt> attempts;
    // Workouts of earlier days, as the log would hold them. They matter because yesterday's levels
    // are passed over while there are others to take.
    std::vector<eng::WorkoutRow> workouts;
    // All of these are in it; none of those.
    std::vector<int> includes;
    std::vector<int> excludes;
    // GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
    // bytes of the struct.
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// Every open level played yesterday with five stars, but for `except`.
std::vector<eng::Attempt> wellPlayed(int open, std::vector<int> except = {}) {
    // These levels have the weakest claim to a place, being fresh and at full stars, so the levels
    // in except, or those added with other attempts, should stand out in the choice.
    std::vector<eng::Attempt> rows;
    for (int l = 1; l <= open; ++l)
        if (std::find(except.begin(), except.end(), l) == except.end())
            rows.push_back(played(l, kDay - 1, 5));
    return rows;
}

// Takes the first list by value, so the caller's list stays as it was while the copy grows.
std::vector<eng::Attempt> plus(std::vector<eng::Attempt> a, const std::vector<eng::Attempt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The rules that hold for each record: three levels or as many as are open, all different, all
// open, and two families at least. The case then adds its own levels to find or to miss.
TEST_P(ChoiceTest, ThreeOpenLevelsFromTwoFamilies) {
    const ChoiceCase& c = GetParam();
    const std::vector<int> chosen = Workout::choose(kDay, c.attempts, c.unlocked, c.workouts);
    // With one or two open levels the workout is that short: min(3, 2) asks for 2. A wrong size
    // stops the test here.
    ASSERT_EQ(chosen.size(), static_cast<size_t>(std::min(3, c.unlocked)));
    EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()).size(), chosen.size()) << "three different levels";
    for (int l : chosen)
        EXPECT_TRUE(l >= 1 && l <= c.unlocked) << "level " << l << " is not open";
    // Levels 1 and 2 belong to different families, so two open levels are already enough to mix;
    // with level 1 alone there is nothing to mix.
    if (c.unlocked >= 2) {
        EXPECT_GE(families(chosen).size(), 2u);
    }
    for (int l : c.includes)
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), l), chosen.end()) << "level " << l << " left out";
    for (int l : c.excludes)
        EXPECT_EQ(std::find(chosen.begin(), chosen.end(), l), chosen.end()) << "level " << l << " chosen";

    // Fixed for the day: what is played that day changes nothing.
    std::vector<eng::Attempt> later = c.attempts;
    // Five stars on kDay itself would push these levels to the back if today's attempts were
    // weighed. The same answer shows that only earlier days count.
    for (int l : chosen)
        later.push_back(played(l, kDay, 5));
    EXPECT_EQ(Workout::choose(kDay, later, c.unlocked, c.workouts), chosen);
}

// The last argument turns each case's name into the test's name, so the names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"NewPlayer", 1, {}, {}, {1}, {}},
        ChoiceCase{"TwoOpenLevels", 2, {played(1, kDay - 3, 2)}, {}, {1, 2}, {}},
        // Level 10 never played, level 3 poor, the rest fine.
        ChoiceCase{"HalfTheLadder",
                   10,
                   plus(wellPlayed(9, {3}), {played(3, kDay - 1, 1)}),
                   {},
                   {10, 3},
                   {11, 12, 20}},
        // Level 7 untouched for three weeks, level 12 poor.
        ChoiceCase{"TheWholeLadder",
                   20,
                   plus(wellPlayed(20, {7, 12}), {played(7, kDay - 21, 5), played(12, kDay - 2, 0)}),
                   {},
                   {7, 12},
                   {}},
        // The memory levels are far behind: the workout still mixes families.
        ChoiceCase{"OneFamilyBehind",
                   20,
                   plus(wellPlayed(20, {1, 11, 14, 20}), {played(1, kDay - 5, 0), played(11, kDay - 5, 0),
                                                          played(14, kDay - 5, 0), played(20, kDay - 5, 0)}),
                   {},
                   {},
                   {}},
        // Never played, but yesterday's: others stand in.
        ChoiceCase{"YesterdaysThree",
                   20,
                   wellPlayed(20, {5, 6, 11}),
                   workoutOn(kDay - 1, {5, 6, 11}),
                   {},
                   {5, 6, 11}},
        // Three open levels: yesterday's three again, there is no other.
        ChoiceCase{
            "YesterdaysThreeAreAllThereIs", 3, {}, workoutOn(kDay - 1, {1, 2, 3}, true), {1, 2, 3}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkoutChoice, OneFamilyBehindGivesItTwoPlacesAndAnotherFamilyTheThird) {
    const auto attempts =
        plus(wellPlayed(20, {1, 11, 14, 20}), {played(1, kDay - 5, 0), played(11, kDay - 5, 0),
                                               played(14, kDay - 5, 0), played(20, kDay - 5, 0)});
    // All four memory levels have no stars and are five days old, while the other sixteen are
    // fresh with five stars. By need alone memory would take all three places; the family rule
    // holds it to two.
    const std::vector<int> chosen = Workout::choose(kDay, attempts, 20, {});
    const auto memory = std::count_if(chosen.begin(), chosen.end(),
                                      [](int l) { return levelRow(l).family == LevelFamily::Memory; });
    EXPECT_EQ(memory, 2);
}

TEST(WorkoutChoice, AWeekOnAFullRecordUsesEightLevelsAtLeast) {
    // The whole ladder, played now and then over the last weeks.
    std::vector<eng::Attempt> history;
    // Spreads the levels over 3 to 21 days ago, with 3 stars for odd levels and 0 for even ones.
    // Level 1 lands 3 + 7 = 10 days back; level 2 lands 3 + 14 = 17 days back with none.
    for (int l = 1; l <= 20; ++l)
        history.push_back(played(l, kDay - 3 - (l * 7) % 19, (l * 3) % 6));
    // Runs the week twice, since the variety must not depend on the player: once each workout is
    // played with four stars, once it is ignored and only the kept workouts change from day to
    // day.
    for (bool playsThem : {true, false}) {
        // A new log for each run, so the workouts kept in the first don't steer the second.
        eng::MemoryAttemptLog log;
        for (const auto& a : history)
            log.append(a);
        std::set<int> used;
        std::vector<int> before;
        for (int d = 0; d < 7; ++d) {
            // The last argument keeps the choice in the log. The next day needs it there to know
            // which levels to pass over, above all in the run where nothing is played.
            const Workout::Day day = Workout::of(log, kDay + d, 20, true);
            ASSERT_EQ(day.levels.size(), 3u);
            std::vector<int> levels;
            for (const auto& l : day.levels) {
                levels.push_back(l.level);
                used.insert(l.level);
                // On the first day the list is empty and this passes for any level; from the
                // second day on it holds the day before.
                EXPECT_EQ(std::find(before.begin(), before.end(), l.level), before.end())
                    << "level " << l.level << " again the next day";
                if (playsThem)
                    log.append(played(l.level, kDay + d, 4));
            }
            // Asked again that day: the same levels.
            std::vector<int> again;
            for (const auto& l : Workout::of(log, kDay + d, 20, true).levels)
                again.push_back(l.level);
            // In the first run the levels have been played by now, so this also shows that
            // attempts of the same day leave a kept workout alone.
            EXPECT_EQ(again, levels);
            before = levels;
        }
        // Swapping between two sets of three would already satisfy the rule about yesterday with
        // six levels, so eight asks for real variety over the week's 21 places.
        EXPECT_GE(used.size(), 8u) << (playsThem ? "played" : "not played");
    }
}

TEST(WorkoutChoice, KeptOnFirstLookSoLevelsOpenedLaterThatDayChangeNothing) {
    eng::MemoryAttemptLog log;
    // With one open level the workout is that level alone, and this call writes it to the log.
    const Workout::Day first = Workout::of(log, kDay, 1, true);
    ASSERT_EQ(first.levels.size(), 1u);
    // Five open levels would give three, as the unkept look below shows, but the row kept by the
    // first look decides.
    const Workout::Day later = Workout::of(log, kDay, 5, true);
    ASSERT_EQ(later.levels.size(), 1u);
    EXPECT_EQ(later.levels[0].level, 1);
    // Not kept: only read, as the terminal report does.
    eng::MemoryAttemptLog other;
    // A separate log, because the first one already holds a workout for this day and would answer
    // with it.
    EXPECT_EQ(Workout::of(other, kDay, 5, false).levels.size(), 3u);
    EXPECT_TRUE(other.workouts().empty());
}

TEST(WorkoutChoice, EachLevelSaysWhyItWasChosen) {
    eng::MemoryAttemptLog log;
    log.append(played(1, kDay - 9, 2));
    log.append(played(2, kDay - 1, 3));
    // Three open levels fill all three places, so each is in the workout and has a reason to
    // check. A level left out would read as an empty string from the map and fail below.
    const Workout::Day day = Workout::of(log, kDay, 3, false);
    std::map<int, std::string> why;
    for (const auto& l : day.levels)
        why[l.level] = l.reason;
    EXPECT_EQ(why[1], "LAST PLAYED 9 DAYS AGO, 2 STARS");
    EXPECT_EQ(why[2], "LAST PLAYED YESTERDAY, 3 STARS");
    EXPECT_EQ(why[3], "NOT PLAYED YET");
}

// --- the streak ----------------------------------------------------------------------------

struct StreakCase {
    const char* name;
    // Counted back from today: 0 is today, 1 is yesterday.
    std::vector<int> doneDaysAgo;
    int streak;
    friend void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.name; }
};

class StreakTest : public ::testing::TestWithParam<StreakCase> {};

// Today not being done yet doesn't end a streak, so counting may start from yesterday. With 1, 2
// and 3 days ago done it gives 3; with only 2 and 3 it gives 0, as both today and yesterday are
// missing.
TEST_P(StreakTest, DaysInARowEndingTodayOrYesterday) {
    std::set<int> done;
    for (int ago : GetParam().doneDaysAgo)
        done.insert(kDay - ago);
    EXPECT_EQ(Workout::streak(done, kDay), GetParam().streak);
}

// In the last case the gap five days ago cuts off the day before it: 0 to 4 count as five, and 6
// is out of reach.
INSTANTIATE_TEST_SUITE_P(Cases, StreakTest,
                         ::testing::Values(StreakCase{"NothingDone", {}, 0}, StreakCase{"TodayOnly", {0}, 1},
                                           StreakCase{"EndingYesterdayStillCounts", {1, 2, 3}, 3},
                                           StreakCase{"TodayAfterAMissingDay", {0, 2, 3}, 1},
                                           StreakCase{"TwoDaysAgoIsBroken", {2, 3}, 0},
                                           StreakCase{"TodayAndTheFourBefore", {0, 1, 2, 3, 4, 6}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkoutStreak, ADayCountsOnlyWithEveryLevelFinished) {
    auto rows = workoutOn(kDay - 1, {1, 2, 3}, true);
    auto half = workoutOn(kDay - 2, {4, 5, 6}, true);
    // Two of three finished: the whole day drops out, although it has finished rows.
    half[1].finishedAt = 0;
    rows.insert(rows.end(), half.begin(), half.end());
    // A workout of a single level, as a new player has; it is done once that one level is.
    auto early = workoutOn(kDay - 3, {7}, true);
    rows.insert(rows.end(), early.begin(), early.end());
    EXPECT_EQ(Workout::doneDays(rows), (std::set<int>{kDay - 3, kDay - 1}));
    // Yesterday counts, the half day before it stops the count, and the done day three days ago no
    // longer helps.
    EXPECT_EQ(Workout::streak(Workout::doneDays(rows), kDay), 1);
}

// --- in the game ----------------------------------------------------------------------------

// A level that is its level frame alone, counting the rounds it was asked to set up.
class WorkoutStandIn : public eng::Layer {
  public:
    // Starts at 0 with each scene, so playAttempt can count from one for each level. opened runs
    // on through the whole test and is set back by the fixture.
    static inline int rounds = 0;
    static inline int opened = 0;
    static eng::RefPtr<eng::Scene> scene() {
        rounds = 0;
        ++opened;
        auto s = eng::Scene::create();
        eng::RefPtr<WorkoutStandIn> level(new WorkoutStandIn());
        // The constructor doesn't build the layer, so init has to run before the level goes into
        // the scene.
        level->init();
        s->addChild(level);
        return s;
    }
    bool init() override {
        eng::Layer::init();
        auto round = [] { ++rounds; };
        auto none = [] {};
        // The same counter is given for two of the callbacks, so a call to either raises rounds;
        // the other three do nothing.
        addChild(DropMenu::create("Stand-in level.", round, round, none, none, none), 5);
        return true;
    }
};

class WorkoutGameTest : public MenuTest {
  protected:
    WorkoutGameTest() {
        WorkoutStandIn::opened = 0;
        for (int l = 1; l <= 20; ++l)
            m_saved.emplace_back(l, LevelScenes::replace(l, &WorkoutStandIn::scene));
    }
    ~WorkoutGameTest() override {
        // The game stops first, so that no level scene is running while the real factories are put
        // back.
        stop();
        for (auto& [l, f] : m_saved)
            LevelScenes::replace(l, f);
    }
    WorkoutMenu* workout() const { return WorkoutMenu::sharedInstance(); }
    // Starts from the main menu and ends with the workout screen up and its back button ready. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void openWorkout() {
        waitMainMenu();
        press(main()->buttonLabel(MainMenu::kWorkoutButton));
        ASSERT_TRUE(game->runUntil([&] { return workout() && pressable(workout()->backButton()); }, 4));
        game->advance(1.5);
    }
    // Three rounds without a mistake, up to the result screen's buttons.
    void playAttempt() {
        ASSERT_TRUE(test::startFromPanel(*game));
        for (int round = 1; round <= 3; ++round) {
            // Waits until the level has been asked for this round; reporting a result earlier
            // would run ahead of the frame.
            ASSERT_TRUE(game->runUntil([&] { return WorkoutStandIn::rounds >= round; }, 8))
                << "round " << round;
            // Each round goes through go, two frames for the game to take it in, and then
            // roundComplete, with the mistake count left alone.
            DropMenu::go(0, false);
            game->frames(2);
            DropMenu::roundComplete(0);
        }
        ASSERT_TRUE(game->runUntil([&] { return test::resultShown(*game); }, 10));
        game->advance(8);
    }
    // The ladder climbed, yesterday's levels all fine but 4, 9 and 20 never
    // played: the workout screen open on those three, in its order.
    std::vector<int> openClimbedLadder() {
        // The record has to be filled before the main menu comes up, so the log and levelsCount
        // are written in the start callback. The three unplayed levels are of three families, so
        // the family rule has no reason to replace one.
        startReturning([](eng::KeyValueStore& r) {
            r.setInt("levelsCount", 20);
            for (const auto& a : wellPlayed(20, {4, 9, 20}))
                eng::AttemptLog::shared().append(a);
        });
        openWorkout();
        std::vector<int> levels;
        for (const auto& l : workout()->day().levels)
            levels.push_back(l.level);
        // Compared as a set, because the order is the choice's own affair; callers get it as the
        // screen shows it. EXPECT rather than ASSERT, which GoogleTest allows only in functions
        // that return nothing.
        EXPECT_EQ(std::set<int>(levels.begin(), levels.end()), (std::set<int>{4, 9, 20}));
        return levels;
    }
    bool nextShown() const {
        // Between levels there may be no level frame at all; that counts as Next not shown.
        DropMenu* m = DropMenu::sharedInstance();
        return m && GameDriver::isShown(m->button(DropMenu::kNextButton));
    }

    // As a member it is destroyed after the destructor's body, so stop() still runs on the test's
    // time.
    Clock clock;

  private:
    std::vector<std::pair<int, LevelScenes::Factory>> m_saved;
};

TEST_F(WorkoutGameTest, PlayedFromTheMainMenuThroughNextToItsDoneScreen) {
    const std::vector<int> levels = openClimbedLadder();
    ASSERT_EQ(levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The space ends the number: a search for level 2 would not be satisfied by 20.
        EXPECT_NE(workout()->rowText(i).find(eng::format("%d ", levels[i])), std::string::npos);
        EXPECT_FALSE(workout()->markShown(i));
    }
    EXPECT_NE(workout()->rowText(0).find("NOT PLAYED YET"), std::string::npos);
    EXPECT_EQ(workout()->streakText(), "0 DAYS IN A ROW");
    EXPECT_TRUE(workout()->filledDays().empty());
    EXPECT_TRUE(game->screenshot(shotPath("workout_today.png")));

    // Play: the first level; Next leads on to the workout's next, even after level 20.
    press(workout()->playButton());
    // opened must reach i + 1 before going on, because a level frame alone could still be the one
    // of the level before.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            game->runUntil([&] { return DropMenu::sharedInstance() && WorkoutStandIn::opened == i + 1; }, 4))
            << "level " << levels[i] << " did not open";
        EXPECT_EQ(LevelMenu::getLevelNumber(), levels[i]);
        playAttempt();
        EXPECT_TRUE(nextShown()) << "no Next after level " << levels[i];
        // The attempt is in the record as soon as the result shows, before Next is pressed.
        EXPECT_EQ(Workout::today().doneCount(), i + 1);
        ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kNextButton));
    }

    // After the third: the done screen, with the streak.
    ASSERT_TRUE(
        game->runUntil([&] { return workout()->isShowingDone() && pressable(workout()->backButton()); }, 6));
    // Still three: the last Next led to the done screen and opened no further level.
    EXPECT_EQ(WorkoutStandIn::opened, 3);
    EXPECT_EQ(workout()->doneStreakText(), "1 DAY IN A ROW");
    EXPECT_TRUE(game->findText("WORKOUT DONE!"));
    game->advance(1);
    EXPECT_TRUE(game->screenshot(shotPath("workout_done.png")));
    press(workout()->backButton());
    waitMainMenu();

    // The workout screen now marks all three and fills today in.
    openWorkout();
    // The screen is opened afresh here, so the marks come from the record and not from the state
    // the first visit left.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(workout()->markShown(i));
    EXPECT_EQ(workout()->filledDays(), std::vector<int>{kDay});
    EXPECT_FALSE(GameDriver::isShown(workout()->playButton()));
    EXPECT_TRUE(game->findText("DONE FOR TODAY"));
    EXPECT_TRUE(game->screenshot(shotPath("workout_all_done.png")));
    // The back key returns to the main menu.
    game->backKey();
    waitMainMenu();
}

TEST_F(WorkoutGameTest, MenuInAWorkoutLevelLeadsBackToItAndTheLadderKeepsItsOwnNext) {
    const std::vector<int> levels = openClimbedLadder();
    ASSERT_EQ(levels.size(), 3u);

    // Menu at the first level's result: the workout screen, its first level marked.
    press(workout()->playButton());
    ASSERT_TRUE(game->runUntil([&] { return DropMenu::sharedInstance() && WorkoutStandIn::opened == 1; }, 4));
    playAttempt();
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kMenuButton));
    ASSERT_TRUE(
        game->runUntil([&] { return workout()->isShowing() && pressable(workout()->backButton()); }, 6));
    // One of three levels is finished, so this is the ordinary workout screen and not the done
    // screen.
    EXPECT_FALSE(workout()->isShowingDone());
    EXPECT_TRUE(workout()->markShown(0));
    EXPECT_FALSE(workout()->markShown(1));
    press(workout()->backButton());

    // Another of them chosen on the ladder instead: it counts for the
    // workout, and its Next climbs the ladder.
    const int ladder = levels[1] < 20 ? levels[1] : levels[2];
    openLevelMenu();
    openLevel(ladder);
    playAttempt();
    EXPECT_EQ(Workout::today().doneCount(), 2);
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kNextButton));
    // The third scene: the workout's first level, the level from the ladder and now the one above
    // it, 5 or 10, neither of which is in the workout.
    ASSERT_TRUE(game->runUntil([&] { return WorkoutStandIn::opened == 3; }, 6));
    EXPECT_EQ(LevelMenu::getLevelNumber(), ladder + 1);
    EXPECT_FALSE(workout()->isShowing());
}

TEST_F(WorkoutGameTest, LevelTwentyFromTheLadderStillEndsWithoutNext) {
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 20); });
    openLevelMenu();
    levels()->openLevel(levels()->numberButton(20));
    ASSERT_TRUE(game->runUntil([] { return DropMenu::sharedInstance() != nullptr; }, 3));
    EXPECT_EQ(LevelMenu::getLevelNumber(), 20);
    playAttempt();
    // The counterpart of the test from the main menu, where Next does show after 20: there the
    // workout supplies the next level, here the ladder has none left.
    EXPECT_FALSE(nextShown());
}

TEST_F(WorkoutGameTest, TheStreakAcrossMidnightAndAMissingDayAndARestart) {
    // Holds the record's files across both starts, so it has to outlive them.
    KeptDataDir dir;
    clock.at(kDay, 23, 50);
    startReturning([](eng::KeyValueStore& r) { r.setInt("levelsCount", 2); }, dir.str());
    waitMainMenu();
    // Two open levels make a workout of levels 1 and 2 each day, since there are no others to
    // trade them for.
    ASSERT_EQ(Workout::today().levels.size(), 2u);

    // Records a result without playing the level. No finishing time is given, so the day it counts
    // for follows from the clock the test has set.
    auto finish = [](int level) {
        LevelHistory::recordFinished(eng::Attempt{.level = level, .kind = "mistakes", .stars = 3});
    };
    // One level before midnight and one after: neither day is done.
    clock.at(kDay, 23, 59);
    finish(1);
    clock.at(kDay + 1, 0, 1);
    finish(2);
    Workout::Day day = Workout::today();
    EXPECT_EQ(day.day, kDay + 1);
    // Level 2 counts for the new day, while level 1 stays with the day before. Each day has one of
    // its two levels, hence no streak.
    EXPECT_EQ(day.doneCount(), 1);
    EXPECT_EQ(day.streak, 0);
    // Level 1 again, now on the new day: both of its levels are finished and the streak begins.
    finish(1);
    EXPECT_EQ(Workout::today().streak, 1);

    // The next day's workout done at 23:59, and the streak still holds just after midnight.
    clock.at(kDay + 2, 23, 58);
    // Nothing has asked for this day's workout yet, so recording an attempt must be enough to
    // bring it into the record.
    finish(1);
    finish(2);
    clock.at(kDay + 3, 0, 1);
    day = Workout::today();
    // The new day starts with nothing finished, and the two done days before it still count.
    EXPECT_EQ(day.doneCount(), 0);
    EXPECT_EQ(day.streak, 2);

    // A day missed: gone.
    clock.at(kDay + 4, 9, 0);
    // Nothing was finished on kDay + 3, so neither today nor yesterday is done.
    EXPECT_EQ(Workout::today().streak, 0);
    finish(2);
    finish(1);
    EXPECT_EQ(Workout::today().streak, 1);

    // It lives in the record: another start reads the same days back.
    stop();
    // No callback this time: what the second start knows can come only from the files in dir.
    startReturning({}, dir.str());
    waitMainMenu();
    day = Workout::today();
    EXPECT_EQ(day.streak, 1);
    // kDay is missing because only level 1 was finished on it, and kDay + 3 because nothing was.
    EXPECT_EQ(day.doneDays, (std::set<int>{kDay + 1, kDay + 2, kDay + 4}));
    // The game is stopped before the file is opened from outside, so the query doesn't compete
    // with it.
    stop();

    // And sqlite3 reads it: day, level, finished_at.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "player.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // 2027-01-05 is kDay + 1, the day finished in two steps after midnight, so both of its rows
    // must carry a time.
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "SELECT count(*) FROM workout WHERE day = '2027-01-05' AND finished_at IS NOT NULL", -1,
                  &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
} // namespace menus
