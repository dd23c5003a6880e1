/*
 * Keeps the player's values in a map, with no file behind it. Setters replace what a key holds,
 * and getters look it up through find() and fall back to the caller's default when it is absent.
 */
#include "engine/store/MemoryStore.h"

namespace eng {

// The pointer leads into the map, so it must not be used after clear().
const StoredValue* MemoryStore::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

int MemoryStore::getInt(const std::string& key, int defaultValue) {
    const StoredValue* v = find(key);
    // A value with no integer form gives the default, not a clamped number.
    std::optional<int> stored = v ? v->asInt() : std::nullopt;
    return stored ? withinLimits(key, *stored) : defaultValue;
}

bool MemoryStore::getBool(const std::string& key, bool defaultValue) {
    const StoredValue* v = find(key);
    return v ? v->toBool(defaultValue) : defaultValue;
}

std::string MemoryStore::getString(const std::string& key, const std::string& defaultValue) {
    const StoredValue* v = find(key);
    return v ? v->toString(defaultValue) : defaultValue;
}

// Booleans are kept as 0/1 like the file record does, so both convert alike.
void MemoryStore::setInt(const std::string& key, int value) {
    m_values[key] = StoredValue::ofInteger(value);
}
void MemoryStore::setBool(const std::string& key, bool value) {
    m_values[key] = StoredValue::ofInteger(value ? 1 : 0);
}
void MemoryStore::setString(const std::string& key, const std::string& value) {
    m_values[key] = StoredValue::ofText(value);
}

bool MemoryStore::has(const std::string& key) {
    return find(key) != nullptr;
}

} // namespace eng
