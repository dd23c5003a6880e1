#pragma once
// A fresh, empty folder "zintara-<kind>-<pid>-<n>" under the system's
// temporary directory, removed with everything in it when the TempDir goes.
// fresh() alone makes one that nobody removes.
//
//   test::TempDir dir("store");
//   auto store = eng::SqliteStore::open(dir.str());
#include <filesystem>
#include <string>

namespace test {

class TempDir {
  public:
    static std::filesystem::path fresh(const std::string& kind);

    explicit TempDir(const std::string& kind) : m_path(fresh(kind)) {}
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // The full path of a file in the folder.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

} // namespace test
