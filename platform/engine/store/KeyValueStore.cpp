/*
 * Chooses the store that shared() hands out and holds stored integers to the ranges the game can
 * take. While no store is set, or after setShared(nullptr), one in-memory store serves the whole
 * process. withinLimits() goes through the patterns from setLimits() in order, and the first that
 * fits the key decides; a key that fits none keeps its value.
 */
#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng {

namespace {
KeyValueStore* g_shared = nullptr;

// Created on first use so nothing depends on static initialisation order.
MemoryStore& processStore() {
    static MemoryStore store;
    return store;
}

// The first "%d" stands for one or more digits: "level%d_stars" fits "level12_stars" but not
// "level_stars", since the size test demands at least one character in the hole.
bool matches(std::string_view pattern, std::string_view key) {
    size_t hole = pattern.find("%d");
    if (hole == std::string_view::npos)
        return pattern == key;
    std::string_view before = pattern.substr(0, hole), after = pattern.substr(hole + 2);
    if (key.size() <= before.size() + after.size() || !key.starts_with(before) || !key.ends_with(after))
        return false;
    std::string_view number = key.substr(before.size(), key.size() - before.size() - after.size());
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
} // namespace

KeyValueStore& KeyValueStore::shared() {
    return g_shared ? *g_shared : processStore();
}

void KeyValueStore::setShared(KeyValueStore* store) {
    g_shared = store;
}

void KeyValueStore::setLimits(std::vector<Limit> all) {
    m_limits = std::move(all);
    m_reportedLimits.clear();
}

int KeyValueStore::withinLimits(const std::string& key, int stored) {
    for (const Limit& limit : m_limits) {
        if (!matches(limit.pattern, key))
            continue;
        int value = std::clamp(stored, limit.lowest, limit.highest);
        // insert().second is true just the first time, so a key is logged once until setLimits()
        // clears the set.
        if (value != stored && m_reportedLimits.insert(key).second)
            log("Player record: \"%s\" holds %d, outside %d..%d that the game can hold; read as %d",
                key.c_str(), stored, limit.lowest, limit.highest, value);
        return value;
    }
    return stored;
}

} // namespace eng
