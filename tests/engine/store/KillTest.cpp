// The kill test: a child process writes the record through the store and
// reports every write the store has finished; the parent kills it with
// SIGKILL at a random moment (while opening, between writes, in the middle
// of one) and checks the file: SQLite's integrity check says ok and every
// reported write is there. A second child writes round saves and level ends
// by turns (a level's end with its attempt row): killed anywhere, inside one
// too, the file holds each whole or not at all. ZINTARA_KILL_TEST_COUNT
// sets how many kills (scripts/kill-test N runs it for long).
#include "support/TempDir.h"

#include "engine/Log.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSlots = 8;

std::string slotKey(long long seq) {
    return "slot" + std::to_string(seq % kSlots);
}

// Writes seq, seq + 1, ... into the slots, reporting each after the store returns.
[[noreturn]] void childWrites(const std::string& dir, long long seq, int reportFd) {
    eng::Log::setSink([](const std::string&) {});
    auto store = eng::SqliteStore::open(dir);
    for (;; ++seq) {
        store->setInt(slotKey(seq), static_cast<int>(seq));
        store->flush();
        if (write(reportFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq))
            _exit(3);
    }
}

// The keys of a round save, and of a level's end (with its attempt row);
// the save's flag belongs to both, as in the game.
const char* const kRoundSave[] = {"levels3-curRound", "levels3-finishResult", "levels3-mistakeCount",
                                  "levels3-skipped"};
const char* const kLevelEnd[] = {"levels3-stars-count", "levelsCount", "awardEye"};
constexpr const char* kSavePresent = "levels3-savePresent";

// Batch n is a round save when n is even, a level's end when it is odd: it
// sets each of its keys to n, and a level's end appends an attempt with result n.
[[noreturn]] void childWritesBatches(const std::string& dir, long long seq, int reportFd) {
    eng::Log::setSink([](const std::string&) {});
    auto store = eng::SqliteStore::open(dir);
    auto attempts = eng::SqliteAttemptLog::open(*store);
    for (;; ++seq) {
        {
            eng::KeyValueStore::Batch batch(*store);
            const int n = static_cast<int>(seq);
            if (seq % 2 == 0) {
                for (const char* key : kRoundSave)
                    store->setInt(key, n);
            } else {
                for (const char* key : kLevelEnd)
                    store->setInt(key, n);
                attempts->append({.level = 3, .finishedAt = seq, .result = n, .kind = "seconds"});
            }
            store->setInt(kSavePresent, n);
        }
        if (write(reportFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq))
            _exit(3);
    }
}

struct Stored {
    std::string integrity;
    std::map<std::string, long long> slots;
    long long attempts = 0;
    long long lastResult = -1;
};

Stored readRecord(const std::string& file) {
    Stored out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.slots[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "SELECT count(*), coalesce(max(result), -1) FROM attempts", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        out.attempts = sqlite3_column_int64(stmt, 0);
        out.lastResult = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Starts a writer at `next`, lets it report 0..max writes and kills it
// within the next 3 ms; the last write it reported, or `reported` if none.
long long killWriter(void (*writer)(const std::string&, long long, int), const std::string& dir,
                     long long next, long long reported, int max, std::mt19937& random) {
    int fds[2];
    if (pipe(fds) != 0)
        return reported;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writer(dir, next, fds[1]);
        _exit(4);
    }
    close(fds[1]);
    const int waitFor = static_cast<int>(random() % static_cast<unsigned>(max + 1));
    for (int got = 0; got < waitFor;) {
        long long seq = 0;
        if (read(fds[0], &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq))
            break;
        reported = seq;
        ++got;
    }
    usleep(static_cast<useconds_t>(random() % 3000));
    kill(child, SIGKILL);
    long long seq = 0;
    while (read(fds[0], &seq, sizeof seq) == static_cast<ssize_t>(sizeof seq))
        reported = seq;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    return reported;
}

TEST(KillTest, EveryReportedWriteSurvivesAKillAndTheFileStaysWhole) {
    const char* count = std::getenv("ZINTARA_KILL_TEST_COUNT");
    const int kills = count ? std::atoi(count) : 300;
    test::TempDir dir("kill");
    const std::string file = dir.file(eng::SqliteStore::kFileName);
    std::mt19937 random(20261224);
    long long next = 0;      // the first value the next child writes
    long long reported = -1; // the last write a child reported finished
    int midWrite = 0;

    for (int k = 0; k < kills; ++k) {
        // Let it finish 0..40 writes, then kill it within the next 3 ms.
        reported = killWriter(childWrites, dir.str(), next, reported, 40, random);
        ASSERT_FALSE(HasFailure()) << "after kill " << k;

        if (!std::filesystem::exists(file))
            continue; // killed before the record was created
        Stored s = readRecord(file);
        ASSERT_EQ(s.integrity, "ok") << "after kill " << k;
        // Each slot holds its last reported value, or the one write in flight.
        long long newest = reported;
        for (int slot = 0; slot < kSlots && reported >= 0; ++slot) {
            long long expected = reported - ((reported - slot) % kSlots + kSlots) % kSlots;
            if (expected < 0)
                continue;
            const std::string key = "slot" + std::to_string(slot);
            ASSERT_TRUE(s.slots.count(key)) << key << " lost after kill " << k;
            const long long got = s.slots[key];
            const bool inFlight = got == reported + 1 && (reported + 1) % kSlots == slot;
            ASSERT_TRUE(got == expected || inFlight)
                << key << " holds " << got << ", reported " << expected << ", after kill " << k;
            if (inFlight)
                ++midWrite;
            newest = std::max(newest, got);
        }
        // A write in flight that reached the file is known from now on: the
        // next writer starts after it, and it may itself be killed before its
        // first report, with its own write in flight one further on.
        reported = newest;
        next = newest + 1;
    }
    // The kills must have come at all moments, writes in flight included.
    RecordProperty("kills", kills);
    RecordProperty("writes_reported", static_cast<int>(reported + 1));
    RecordProperty("killed_mid_write_committed", midWrite);
    EXPECT_GT(reported, kills / 4) << "too few writes happened to say anything";
}

TEST(KillTest, ARoundSaveAndALevelsEndAreKeptWholeOrNotAtAll) {
    const char* count = std::getenv("ZINTARA_KILL_TEST_COUNT");
    const int kills = count ? std::atoi(count) : 100;
    test::TempDir dir("killbatch");
    const std::string file = dir.file(eng::SqliteStore::kFileName);
    std::mt19937 random(20270104);
    long long reported = -1; // the last batch a writer reported finished
    int midBatch = 0;
    for (int k = 0; k < kills; ++k) {
        reported = killWriter(childWritesBatches, dir.str(), reported + 1, reported, 20, random);
        if (!std::filesystem::exists(file))
            continue;
        Stored s = readRecord(file);
        ASSERT_EQ(s.integrity, "ok") << "after kill " << k;
        if (s.slots.empty() && reported < 0)
            continue;
        // Each kind's keys hold one batch of that kind, and the last attempt
        // the last level's end; the later of the two is the last batch
        // reported, or the one in flight, and the other came just before it.
        auto value = [&](const char* key) {
            const auto it = s.slots.find(key);
            return it == s.slots.end() ? -1LL : it->second;
        };
        auto sameBatch = [&](const auto& keys, const char* kind) {
            const long long n = value(keys[0]);
            for (const char* key : keys)
                EXPECT_EQ(value(key), n) << key << " torn from its " << kind << " after kill " << k;
            return n;
        };
        const long long save = sameBatch(kRoundSave, "round save");
        const long long end = sameBatch(kLevelEnd, "level's end");
        if (HasFailure())
            return;
        const long long batch = std::max(save, end);
        ASSERT_TRUE(save == -1 || save % 2 == 0) << "after kill " << k;
        ASSERT_TRUE(end == -1 || end % 2 == 1) << "after kill " << k;
        ASSERT_EQ(std::min(save, end), batch - 1) << "a batch lost after kill " << k;
        ASSERT_EQ(value(kSavePresent), batch) << "the save's flag torn after kill " << k;
        ASSERT_EQ(s.lastResult, end) << "the attempt torn from its level's end after kill " << k;
        ASSERT_EQ(s.attempts, (end + 1) / 2) << "after kill " << k;
        ASSERT_TRUE(batch == reported || batch == reported + 1)
            << "holds batch " << batch << ", reported " << reported << ", after kill " << k;
        if (batch == reported + 1)
            ++midBatch;
        reported = batch;
    }
    RecordProperty("kills", kills);
    RecordProperty("batches_reported", static_cast<int>(reported + 1));
    RecordProperty("killed_mid_batch_committed", midBatch);
    EXPECT_GT(reported, kills / 4) << "too few batches happened to say anything";
}

} // namespace
