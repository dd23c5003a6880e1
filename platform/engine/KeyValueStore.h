#pragma once
// The player's record: typed values by key. Every setter is durable once
// flush() returns; the SQLite store commits each write on its own anyway.
#include <set>
#include <string>
#include <vector>

namespace eng {

class KeyValueStore {
  public:
    // The integers the game can hold for a key; "%d" in the pattern stands
    // for any whole number ("levels%d-stars-count").
    struct Limit {
        std::string pattern;
        int lowest = 0;
        int highest = 0;
    };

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

    // For this store: a stored integer outside its key's limit reads as the
    // nearest end, with one log line per key (a player may have edited the
    // record by hand). Defaults are not limited. A new store has no limits.
    void setLimits(std::vector<Limit> limits);

  protected:
    // For the stores: what a stored integer reads as.
    int withinLimits(const std::string& key, int stored);

  private:
    std::vector<Limit> m_limits;
    std::set<std::string> m_reportedLimits;
};

} // namespace eng
