#pragma once
// A record that lives only as long as the process: the store the game uses
// until the host sets a lasting one, the fallback when the record file
// cannot be kept, and the store of tests that need no file.
#include "engine/KeyValueStore.h"
#include "engine/internal/StoredValue.h"

#include <map>
#include <string>

namespace eng {

class MemoryStore : public KeyValueStore {
  public:
    int getInt(const std::string& key, int defaultValue) override;
    bool getBool(const std::string& key, bool defaultValue) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setInt(const std::string& key, int value) override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) override;
    void flush() override {}
    bool startOver(std::string& keptAt, std::string&) override {
        keptAt.clear();
        clear();
        return true;
    }

    // Forgets every key (a new player).
    void clear() { m_values.clear(); }

  private:
    const StoredValue* find(const std::string& key) const;

    std::map<std::string, StoredValue, std::less<>> m_values;
};

} // namespace eng
