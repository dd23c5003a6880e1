// Typed reads and writes behave the same in both stores: round trips,
// defaults for absent keys, and reads of a key stored with another type.
#include "support/TempDir.h"

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace {

using namespace std::string_literals;
using Value = std::variant<int, bool, std::string>;

// The types of stored and defaultValue may differ, which is how a row asks for a read across
// types. expected must hold the same type as defaultValue: variants of different types never
// compare equal, so int 1 would not match bool true.
struct Case {
    const char* key;
    std::optional<Value> stored; // nothing stored when empty
    Value defaultValue;          // its type picks the getter
    Value expected;
};

// One store takes all the rows in turn, so no key may appear twice: an absent row would find the
// earlier row's value. The s suffix keeps the nul inside "a\0b", where a bare literal would be cut
// to "a".
const Case kCases[] = {
    // round trips
    {"int", 42, 0, 42},
    {"negative int", -777, 0, -777},
    {"int max", INT_MAX, 0, INT_MAX},
    {"int min", INT_MIN, 0, INT_MIN},
    {"zero is not the default", 0, 5, 0},
    {"bool true", true, false, true},
    {"bool false", false, true, false},
    {"string", "hello"s, "x"s, "hello"s},
    {"empty string is not the default", ""s, "x"s, ""s},
    {"utf-8 string", "Zo\xc3\xab \xe2\x82\xac"s, ""s, "Zo\xc3\xab \xe2\x82\xac"s},
    {"sql in a string", "it's'); DROP TABLE record;--"s, ""s, "it's'); DROP TABLE record;--"s},
    {"embedded nul", "a\0b"s, ""s, "a\0b"s},
    {"award marks", std::string(199, 'l') + "I", ""s, std::string(199, 'l') + "I"},
    {"it's a key; with 'quotes'", 7, 0, 7},
    // absent keys
    {"absent int", std::nullopt, -777, -777},
    {"absent bool", std::nullopt, true, true},
    {"absent string", std::nullopt, "none"s, "none"s},
    // another type stored
    {"text number as int", "12"s, 0, 12},
    {"padded text as int", " 7 "s, 0, 7},
    {"text real as int", "3.9"s, 0, 3},
    {"huge text as int", "99999999999"s, 0, INT_MAX},
    {"word as int", "abc"s, -1, -1},
    {"empty text as int", ""s, 4, 4},
    {"int as string", -5, ""s, "-5"s},
    {"int as bool", 2, false, true},
    {"zero as bool", 0, true, false},
    {"bool as int", true, 0, 1},
    {"bool as string", true, ""s, "1"s},
    {"text true as bool", "True"s, false, true},
    {"text zero as bool", "0"s, true, false},
    {"word as bool", "maybe"s, true, true},
};

void store(eng::KeyValueStore& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v))
        s.setInt(key, *i);
    if (auto* b = std::get_if<bool>(&v))
        s.setBool(key, *b);
    if (auto* t = std::get_if<std::string>(&v))
        s.setString(key, *t);
}

// The default picks the getter, whatever was stored: {"int as string", -5, ""s, "-5"s} is written
// by setInt and read by getString.
Value fetch(eng::KeyValueStore& s, const std::string& key, const Value& def) {
    if (auto* i = std::get_if<int>(&def))
        return s.getInt(key, *i);
    if (auto* b = std::get_if<bool>(&def))
        return s.getBool(key, *b);
    return s.getString(key, std::get<std::string>(def));
}

class StoreValuesTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // Wrapped in a std::string to compare the text; two const char* would compare addresses.
        if (std::string(GetParam()) == "Memory")
            m_store = std::make_unique<eng::MemoryStore>();
        else
            m_store = eng::SqliteStore::open(m_dir.str());
    }

    // Declared before m_store and so destroyed after it: the store is gone before its folder is
    // removed.
    test::TempDir m_dir{"store"};
    std::unique_ptr<eng::KeyValueStore> m_store;
};

TEST_P(StoreValuesTest, ReadsWhatWasStored) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        // Asks whether the row has a value, not what it is, so a stored 0, false or "" is still
        // written.
        if (c.stored)
            store(*m_store, c.key, *c.stored);
        // Presence is checked apart from the read, since a read that returns the default looks the
        // same for an absent key and for text such as "abc" read as int.
        EXPECT_EQ(m_store->has(c.key), c.stored.has_value());
        EXPECT_EQ(fetch(*m_store, c.key, c.defaultValue), c.expected);
    }
}

TEST_P(StoreValuesTest, LastWriteWinsWhateverItsType) {
    m_store->setString("k", "x");
    m_store->setInt("k", 3);
    EXPECT_EQ(m_store->getString("k", ""), "3");
    m_store->setBool("k", false);
    // The default 9 tells a stored false, read as 0, from a lost key.
    EXPECT_EQ(m_store->getInt("k", 9), 0);
    m_store->setString("k", "12");
    EXPECT_EQ(m_store->getInt("k", 0), 12);
}

// The parameter becomes the end of the test's name, so it may hold letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Stores, StoreValuesTest, testing::Values("Memory", "Sqlite"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
