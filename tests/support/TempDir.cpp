/*
 * Builds folder names from the process id and a counter, and deletes a TempDir's folder with it.
 */
#include "support/TempDir.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace test {

std::filesystem::path TempDir::fresh(const std::string& kind) {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zintara-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier run may have left this name behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace test
