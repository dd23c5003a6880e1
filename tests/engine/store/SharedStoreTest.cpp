// The process-wide store and where the record lives by default.
#include "engine/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(SharedStoreTest, InMemoryUntilTheHostSetsOne) {
    // Null selects the built-in store, whatever was set before this test.
    eng::KeyValueStore::setShared(nullptr);
    eng::KeyValueStore& builtIn = eng::KeyValueStore::shared();
    builtIn.setInt("cheatsState", 5);
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("cheatsState", 0), 5);

    eng::MemoryStore hostStore;
    eng::KeyValueStore::setShared(&hostStore);
    EXPECT_EQ(&eng::KeyValueStore::shared(), &hostStore);
    // Values in the built-in store are not carried over to the one the host sets.
    EXPECT_FALSE(eng::KeyValueStore::shared().has("cheatsState"));

    // Returns to the same built-in object with its values intact. It must happen before hostStore
    // goes out of scope, as it was handed over by address.
    eng::KeyValueStore::setShared(nullptr);
    EXPECT_EQ(&eng::KeyValueStore::shared(), &builtIn);
    EXPECT_EQ(builtIn.getInt("cheatsState", 0), 5);
    // The built-in store outlives this test, so the value is cleared or later tests in the process
    // would see it.
    static_cast<eng::MemoryStore&>(builtIn).clear();
}

// Sets or clears an environment variable for the scope, then restores it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change below, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

  private:
    // Held as a bare pointer, so the name must outlive this object, as a string literal does.
    const char* m_name;
    // Has no value if the variable was unset, which is not the same as set to an empty string.
    std::optional<std::string> m_old;
};

TEST(SharedStoreTest, DefaultDataDirFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/srv/data/zintara"},
        {nullptr, "/home/player/.local/share/zintara"},
        {"", "/home/player/.local/share/zintara"},
        {"relative/dir", "/home/player/.local/share/zintara"}, // not absolute: ignored
    };
    // A fixed HOME makes the fallback path the same whoever runs the test.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(eng::SqliteStore::defaultDataDir(), c.expected);
    }
}

} // namespace
