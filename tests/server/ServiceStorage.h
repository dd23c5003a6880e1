#pragma once
// The two storages every service test runs on: a fresh SQLite file, or a
// fresh database of the throw-away PostgreSQL cluster (skipped, saying why,
// when PostgreSQL is not installed).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FriendsStore.h"
#include "TempDir.h"
#include "TempPostgres.h"

namespace test {

inline const std::string kStorages[] = {"sqlite", "postgresql"};

// A database address of the kind, or "" (the test is then skipped).
inline std::string freshDatabase(const std::string& kind, TempDir& dir) {
    if (kind == "sqlite")
        return "sqlite:" + dir.file("friends.db");
    if (TempPostgres* pg = TempPostgres::shared())
        return pg->newDatabase();
    return "";
}

inline std::unique_ptr<friends::FriendsStore> openStore(const std::string& url) {
    std::string why;
    auto db = friends::SqlDatabase::open(url, why);
    EXPECT_TRUE(db) << why;
    return db ? std::make_unique<friends::FriendsStore>(std::move(db)) : nullptr;
}

#define SKIP_WITHOUT_DATABASE(url)                                                                           \
    if ((url).empty())                                                                                       \
    GTEST_SKIP() << "PostgreSQL cases skipped: " << test::TempPostgres::unavailableReason()

} // namespace test
