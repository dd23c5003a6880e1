#pragma once
// A key-value store that says when it changed: the page keeps the record
// file in memory and writes it back to the browser's storage shortly after
// each change, so every write goes through here first.
//
//   NotifyingStore store(*sqlite, [] { askThePageToWriteBack(); });
#include <functional>

#include "engine/AttemptLog.h"
#include "engine/KeyValueStore.h"

namespace web {

class NotifyingStore : public eng::KeyValueStore {
  public:
    NotifyingStore(eng::KeyValueStore& inner, std::function<void()> changed)
        : m_inner(inner), m_changed(std::move(changed)) {}

    int getInt(const std::string& key, int defaultValue) override {
        return m_inner.getInt(key, defaultValue);
    }
    bool getBool(const std::string& key, bool defaultValue) override {
        return m_inner.getBool(key, defaultValue);
    }
    std::string getString(const std::string& key, const std::string& defaultValue) override {
        return m_inner.getString(key, defaultValue);
    }
    void setInt(const std::string& key, int value) override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) override { return m_inner.has(key); }
    void flush() override;
    // The store that reads and writes applies them.
    void setLimits(std::vector<Limit> limits) override { m_inner.setLimits(std::move(limits)); }
    void setMerge(Merge merge) override { m_inner.setMerge(std::move(merge)); }
    void beginBatch() override { m_inner.beginBatch(); }
    void endBatch() override {
        m_inner.endBatch();
        m_changed();
    }
    bool startOver(std::string& keptAt, std::string& error) override {
        const bool done = m_inner.startOver(keptAt, error);
        m_changed();
        return done;
    }

  private:
    eng::KeyValueStore& m_inner;
    std::function<void()> m_changed;
};

// The attempt history and the workouts beside the record, with the same
// notice after a row.
class NotifyingAttemptLog : public eng::AttemptLog {
  public:
    NotifyingAttemptLog(eng::AttemptLog& inner, std::function<void()> changed)
        : m_inner(inner), m_changed(std::move(changed)) {}

    void append(const eng::Attempt& attempt) override {
        m_inner.append(attempt);
        m_changed();
    }
    std::vector<eng::Attempt> all() override { return m_inner.all(); }
    std::vector<eng::WorkoutRow> workouts() override { return m_inner.workouts(); }
    void planWorkout(const std::string& day, const std::vector<int>& levels) override {
        m_inner.planWorkout(day, levels);
        m_changed();
    }
    void finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) override {
        m_inner.finishWorkoutLevel(day, level, finishedAt);
        m_changed();
    }
    void forgetAll() override {
        m_inner.forgetAll();
        m_changed();
    }

  private:
    eng::AttemptLog& m_inner;
    std::function<void()> m_changed;
};

} // namespace web
