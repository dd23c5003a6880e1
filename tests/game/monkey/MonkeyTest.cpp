// The monkey: random taps (half of them on a button it can see), drags,
// back keys, trips to the background, idle spells and relaunches, over
// every screen the taps reach, on a fresh record, on a hostile record (wild
// values, text where numbers belong, a friends list with damaged photos)
// and on damaged resources. Sanitizers end the run at the first fault; at
// the end the record must be whole and no frame may have hung.
//
// A few simulated minutes per seed here; scripts/monkey SEED MINUTES runs
// one seed for long (ZINTARA_MONKEY_SEED, ZINTARA_MONKEY_MINUTES).
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "engine/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "support/GameDriver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

namespace fs = std::filesystem;

// The order matters: PrintTo uses the value as an index into its table of names, so a new ground
// needs its name at the same place there.
enum class Ground { FreshRecord, HostileRecord, DamagedResources };

struct MonkeyRun {
    Ground ground;
    uint64_t seed;
    double minutes;
};

void PrintTo(const MonkeyRun& r, std::ostream* os) {
    static const char* names[] = {"FreshRecord", "HostileRecord", "DamagedResources"};
    *os << names[static_cast<int>(r.ground)] << "/seed" << r.seed;
}

// A frame that takes this long on the wall clock is a hang (a lock waited
// on, a loop without end), whatever the machine; ordinary frames take
// milliseconds even under the sanitizers.
constexpr double kHungFrameSeconds = 5.0;

// Creates missing parent folders and writes the bytes by length in binary mode, so zero bytes and
// line ends reach the disk unchanged.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fills the record with extremes, negatives and text under keys whose values are otherwise
// numbers. It must run before the game opens the same store.
void hostileRecord(eng::KeyValueStore& r) {
    r.setInt("levelsCount", INT_MAX);
    // The moduli differ so that the levels get different mixtures. Level 3 has a save with round
    // -1 and stars at INT_MAX, level 12 has a save with round INT_MAX and stars at INT_MIN, and
    // level 1 has no save but still a round of -1.
    for (int level = 1; level <= 20; ++level) {
        r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, level), level % 2 ? INT_MAX : INT_MIN);
        r.setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, level), level % 3 == 0);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, level), level % 4 ? -1 : INT_MAX);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelFinishResult, level), INT_MIN);
        r.setString(HostCalls::levelKey(HostCalls::kLevelMistakeCount, level), "nan");
    }
    r.setInt("cheatsState", INT_MAX);
    r.setInt("awardEye", INT_MAX);
    r.setInt("awardStar", -1);
    r.setString("awardLight", "1e400");
    // One mark short of the 200 that a valid award string has, so the length check is met as well
    // as the content.
    r.setString("awardState", std::string(199, 'I'));
    r.setInt("fbInvite", INT_MIN);
    r.setString("fbName", std::string(1000, ';'));
    r.setBool("warningPresent", true);
}

void hostileProfile(const fs::path& dataDir) {
    writeFile(
        dataDir / "social" / "profile.json",
        R"({"player": {"firstName": "Robin", "lastName": "Vale", "id": "100000000000001", "score": 16777215},
  "friends": [{"id": "100000000000002", "name": "Ada Moss", "score": 66051, "photo": "photos/ada.jpg"},
              {"id": "100000000000003", "name": "Jon Pike", "photo": "photos/empty.png"},
              {"id": "100000000000004", "name": "\u0000\ud83d\ude00", "photo": "../../../etc/passwd"}],
  "invitees": ["100000000000004", "55", "100000000000005"]})");
    // The 9 bytes of JPEG that overran the built-in decoder, and an empty file.
    writeFile(dataDir / "social" / "photos" / "ada.jpg",
              std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) + "\xFF\xFF");
    writeFile(dataDir / "social" / "photos" / "empty.png", "");
}

// A copy of the built assets where every fifth file is cut short or overwritten.
fs::path damagedResources(const fs::path& root) {
    const fs::path from = fs::path(ZINTARA_RESOURCE_ROOT) / "iphonehd", to = root / "iphonehd";
    fs::create_directories(to);
    int n = 0;
    // Directory order is unspecified, so which files are damaged can differ between machines even
    // with the same seed.
    for (const auto& entry : fs::directory_iterator(from)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Files 0, 10, 20 and so on lose their second half; files 5, 15, 25 and so on keep their
        // length but have bytes changed. The rest are copied as they are.
        switch (n++ % 10) {
        case 0:
            bytes.resize(bytes.size() / 2);
            break;
        case 5:
            // The first third stays intact, so a reader can get past the start of the file before
            // it meets changed bytes. In a file of 300 bytes these are 100, 107, 114 up to 296.
            // XOR with a nonzero value changes each byte it touches.
            for (size_t i = bytes.size() / 3; i < bytes.size(); i += 7)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
            break;
        default:
            break;
        }
        writeFile(to / entry.path().filename(), bytes);
    }
    // Returns the parent of iphonehd, the same level that ZINTARA_RESOURCE_ROOT names.
    return root;
}

// Gives "ok" for a sound database, otherwise SQLite's findings run together. A file that cannot be
// opened gives an empty string, which also fails the comparison with "ok".
std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    // Read only and without the create flag, so a missing file is an error here and not a new,
    // empty database that would pass.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Needed after a failed open too, since SQLite normally hands out a handle even then; closing
    // a null one does nothing.
    sqlite3_close(db);
    return out;
}

class MonkeyTest : public testing::TestWithParam<MonkeyRun> {
  protected:
    // Starts the game, or restarts it on the same data folder, so the record carries over from
    // launch to launch. The game's seed is drawn from the monkey's own generator, which makes it
    // follow from the run's seed.
    void boot() {
        test::GameDriver::Options o;
        o.dataDir = m_data.str();
        o.seed = m_random();
        o.failOnMissingResource = false;
        o.resourceRoot = m_resources;
        // The old game has to go first: make_unique builds the new driver before the assignment
        // would destroy the old one, and two would exist at once.
        m_game.reset();
        m_game = std::make_unique<test::GameDriver>(o);
        ++m_launches;
    }

    // Plays one frame and times it on the wall clock. A failed ASSERT leaves only this method, so
    // act() carries on with its steps and the test's loop stops on HasFatalFailure().
    void frame() {
        auto start = std::chrono::steady_clock::now();
        m_game->frames(1);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_slowest = std::max(m_slowest, took);
        ASSERT_LT(took, kHungFrameSeconds) << "a frame hung in " << sceneName();
        m_screens.insert(sceneName());
    }

    std::string sceneName() const {
        eng::Scene* s = m_game->scene();
        if (!s || s->children().empty())
            return "(none)";
        // The scene's first child stands for the screen. typeid on the dereferenced pointer gives
        // its dynamic type, in whatever spelling the compiler uses.
        eng::Node* top = s->children().front().get();
        return typeid(*top).name();
    }

    // Reaches 20 units past the window on each side, so touches outside it occur too.
    eng::Vec2 somewhere() {
        eng::Size w = m_game->windowSize();
        std::uniform_real_distribution<float> x(-20, w.width + 20), y(-20, w.height + 20);
        return {x(m_random), y(m_random)};
    }

    // Most taps go to a button the monkey can see, so it gets around.
    eng::Vec2 target() {
        // Two draws in three look for a shown button; the third, or a screen without one, falls
        // through to a random point.
        if (m_random() % 3) {
            auto buttons = m_game->findAll([](eng::Node* n) {
                return dynamic_cast<TouchableSprite*>(n) && test::GameDriver::isShown(n);
            });
            if (!buttons.empty())
                return test::GameDriver::screenCentre(buttons[m_random() % buttons.size()]);
        }
        return somewhere();
    }

    void act() {
        // One draw picks the action, each bound being the sum of the shares so far: 55 in 100
        // taps, 10 drags, 3 two-finger touches, 4 back keys, 4 trips to the background, 1 relaunch
        // and 23 idle spells.
        const unsigned roll = m_random() % 100;
        if (roll < 55) {
            eng::Vec2 p = target();
            eng::SceneManager::instance().queueTouchBegan(0, p);
            frame();
            eng::SceneManager::instance().queueTouchEnded(0, p);
            frame();
        } else if (roll < 65) {
            eng::Vec2 from = target(), to = somewhere();
            eng::SceneManager::instance().queueTouchBegan(0, from);
            // Takes 2 to 13 steps. With 4 steps the moves go to 25, 50, 75 and 100 percent of the
            // way, so the last lands on the end point and shares its frame with the release.
            const int steps = 2 + static_cast<int>(m_random() % 12);
            for (int i = 1; i <= steps; ++i) {
                frame();
                eng::SceneManager::instance().queueTouchMoved(0, from + (to - from) * (float(i) / steps));
            }
            if (m_random() % 4 == 0)
                eng::SceneManager::instance().queueTouchCancelled(0, to);
            else
                eng::SceneManager::instance().queueTouchEnded(0, to);
            frame();
        } else if (roll < 68) {
            // Two fingers at once.
            eng::Vec2 a = target(), b = somewhere();
            eng::SceneManager::instance().queueTouchBegan(0, a);
            eng::SceneManager::instance().queueTouchBegan(1, b);
            frame();
            // The second finger lifts first, so the first is still down when that release is
            // queued.
            eng::SceneManager::instance().queueTouchEnded(1, b);
            eng::SceneManager::instance().queueTouchEnded(0, a);
            frame();
        } else if (roll < 72) {
            m_game->backKey();
            frame();
        } else if (roll < 76) {
            m_game->background();
            // Plays 0 to 29 frames in the background; zero means leaving and returning with no
            // frame between.
            for (int i = static_cast<int>(m_random() % 30); i > 0; --i)
                frame();
            m_game->foreground();
            frame();
        } else if (roll < 77) {
            boot(); // the player closes the game and starts it again
        } else {
            // Counts down to and including zero, so an idle spell is 1 to 120 frames and time
            // moves on even when the draw is 0.
            for (int i = static_cast<int>(m_random() % 120); i >= 0; --i)
                frame();
        }
    }

    // The folders are declared before the game, so on destruction the game goes first and does not
    // lose its files while it runs.
    test::TempDir m_data{"monkey"};
    test::TempDir m_resourceDir{"monkey-res"};
    std::string m_resources;
    std::mt19937_64 m_random;
    std::unique_ptr<test::GameDriver> m_game;
    std::set<std::string> m_screens;
    int m_launches = 0;
    double m_slowest = 0;
};

TEST_P(MonkeyTest, PlaysForMinutesWithoutAFault) {
    const MonkeyRun& run = GetParam();
    // Must come before boot(), which already draws a number from the generator.
    m_random.seed(run.seed);
    if (run.ground == Ground::DamagedResources)
        m_resources = damagedResources(m_resourceDir.path()).string();
    if (run.ground == Ground::HostileRecord) {
        {
            // The inner block ends this store's life before boot() lets the game open the same
            // data folder.
            auto store = eng::SqliteStore::open(m_data.str());
            hostileRecord(*store);
        }
        hostileProfile(m_data.path());
    }
    boot();
    const double end = run.minutes * 60;
    double played = 0;
    while (played < end && !HasFatalFailure()) {
        const double before = m_game->now();
        act();
        if (eng::SceneManager::instance().hasEnded())
            boot(); // the back key closed the game from the main menu
        // A relaunch replaces the driver, and its clock may then read less than before. If it went
        // from 90 to 0, the difference of -90 counts as 0 and does not take back time already
        // played.
        played += std::max(0.0, m_game->now() - before);
    }
    // The game is closed before the check, so the database is read as a finished session leaves
    // it.
    m_game.reset();
    EXPECT_EQ(integrity(m_data.path() / "player.sqlite"), "ok");
    RecordProperty("launches", m_launches);
    RecordProperty("screens", static_cast<int>(m_screens.size()));
    RecordProperty("slowest_frame_ms", static_cast<int>(m_slowest * 1000));
    std::string screens;
    for (const std::string& s : m_screens)
        screens += " " + s;
    std::printf("monkey: %.1f simulated minutes, %d launches, slowest frame %.0f ms, screens:%s\n",
                played / 60, m_launches, m_slowest * 1000, screens.c_str());
}

// With a seed in the environment, that one seed runs on the three grounds, for 10 minutes each
// unless told otherwise. Without it five fixed runs add up to 13 simulated minutes.
std::vector<MonkeyRun> runs() {
    if (const char* seed = std::getenv("ZINTARA_MONKEY_SEED")) {
        const char* minutes = std::getenv("ZINTARA_MONKEY_MINUTES");
        const double m = minutes ? std::atof(minutes) : 10;
        const uint64_t s = std::strtoull(seed, nullptr, 10);
        return {{Ground::FreshRecord, s, m}, {Ground::HostileRecord, s, m}, {Ground::DamagedResources, s, m}};
    }
    return {{Ground::FreshRecord, 1, 3},
            {Ground::FreshRecord, 2, 3},
            {Ground::HostileRecord, 3, 3},
            {Ground::HostileRecord, 4, 2},
            {Ground::DamagedResources, 5, 2}};
}

// GoogleTest accepts only letters, digits and underscores in these names, so "HostileRecord/seed3"
// becomes "HostileRecord_seed3".
INSTANTIATE_TEST_SUITE_P(Grounds, MonkeyTest, testing::ValuesIn(runs()), [](const auto& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    std::string s = name.str();
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
});

} // namespace
