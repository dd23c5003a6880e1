#pragma once
// A throw-away resource root with its "iphonehd" folder, a ResourcePath
// pointing at it, and the log lines written while it lives.
#include "engine/Log.h"
#include "engine/resources/ResourcePath.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace restest {

class ResourceTestDir {
  public:
    ResourceTestDir() {
        m_root = test::TempDir::fresh("res");
        std::filesystem::create_directories(m_root / "iphonehd");
        res.setRoot(m_root.string());
        res.setSearchDir("iphonehd");
        eng::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~ResourceTestDir() {
        eng::Log::setSink({});
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ResourceTestDir(const ResourceTestDir&) = delete;
    ResourceTestDir& operator=(const ResourceTestDir&) = delete;

    // Writes a file into the search folder and returns its full path.
    std::string write(const std::string& name, std::string_view content) {
        std::filesystem::path p = m_root / "iphonehd" / name;
        std::ofstream(p, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return p.string();
    }
    std::string pathOf(const std::string& name) const { return (m_root / "iphonehd" / name).string(); }
    const std::filesystem::path& root() const { return m_root; }

    eng::ResourcePath res;
    std::vector<std::string> logLines;

  private:
    std::filesystem::path m_root;
};

} // namespace restest
