// The browser's record wrapper: what the game tells the record's store (the
// limits of each key, the merge rule) reaches the store that reads and
// writes, and every change is announced to the page.
#include "host/web/NotifyingStore.h"

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

TEST(NotifyingStore, PassesTheLimitsOnAndAnnouncesEveryChange) {
    eng::Log::setSink([](const std::string&) {});
    eng::MemoryStore inner;
    int changes = 0;
    web::NotifyingStore store(inner, [&] { ++changes; });
    store.setLimits({{"levels%d-stars-count", 0, 5}});
    store.setInt("levels3-stars-count", 9);
    EXPECT_EQ(store.getInt("levels3-stars-count", 0), 5);
    {
        eng::KeyValueStore::Batch batch(store);
        store.setBool("blackSkin", true);
    }
    EXPECT_EQ(changes, 3);
    eng::Log::setSink({});
}

} // namespace
