// The record file itself, damaged any way: opening gives a usable record
// (the file kept, rebuilt, or moved aside), and reads and writes work, a
// batch of values with an attempt row too, and reach the file it keeps.
#include "FuzzInput.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // In memory where the machine has it: a file system per input is slow enough.
    static const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const fs::path dir = base / ("zintara-record-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::ofstream(dir / "player.sqlite", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = eng::SqliteStore::open(dir.string());
        (void)store->getInt("cheatsState", -777);
        (void)store->getString("awardState", "");
        store->setInt("levels1-stars-count", 5);
        if (store->getInt("levels1-stars-count", 0) != 5)
            std::abort();
        auto attempts = eng::SqliteAttemptLog::open(*store);
        const size_t before = attempts->all().size();
        {
            eng::KeyValueStore::Batch levelEnd(*store);
            store->setInt("levelsCount", 2);
            attempts->append({.level = 1, .result = 80, .kind = "seconds", .stars = 5});
            if (store->getInt("levelsCount", 0) != 2)
                std::abort();
        }
        if (store->getInt("levelsCount", 0) != 2 || attempts->all().size() != before + 1)
            std::abort();
        // A file the game keeps takes the writes (a table that refuses them is set aside).
        if (store->isPersistent() && store->pendingWrites() != 0)
            std::abort();
    }
    fs::remove_all(dir, ec);
    return 0;
}
