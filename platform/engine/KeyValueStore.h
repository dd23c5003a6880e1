#pragma once
// The player's record: typed values by key. Every setter is durable once
// flush() returns; the SQLite store commits each write on its own anyway.
#include <string>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual bool getBool(const std::string& key, bool defaultValue) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool has(const std::string& key) = 0;
    virtual void flush() = 0;

    // The store the game uses; set by the host at start-up (an in-memory one
    // until then).
    static KeyValueStore& shared();
    static void setShared(KeyValueStore* store);
};

} // namespace eng
