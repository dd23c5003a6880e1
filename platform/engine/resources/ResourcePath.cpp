/*
 * Turns bare resource names into paths under the root and search folder, reads the files and
 * reports what goes wrong. readText() builds on readFile(), which builds on locate(), so a failure
 * is reported once, by the step that met it, and the callers above just pass the empty result on.
 * report() logs and lists a name the first time only, until clearMissing() forgets it.
 */
#include "engine/resources/ResourcePath.h"

#include "engine/Log.h"

#include <filesystem>
#include <fstream>

namespace eng {

namespace fs = std::filesystem;

ResourcePath& ResourcePath::shared() {
    static ResourcePath instance;
    return instance;
}

ResourcePath::ResourcePath(std::string root, std::string searchDir)
    : m_root(std::move(root)), m_searchDir(std::move(searchDir)) {}

void ResourcePath::setRoot(std::string root) {
    m_root = std::move(root);
}

void ResourcePath::setSearchDir(std::string dir) {
    m_searchDir = std::move(dir);
}

bool ResourcePath::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // With "<=" a trailing slash still gives a last, empty part: "a/" has size 2, and the pass
    // with start 2 refuses it. "a//b" fails the same way on its middle part.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string ResourcePath::fullPath(std::string_view name) const {
    if (!isSafeName(name))
        return {};
    // Without a root the path is relative to the working directory, unless the search folder is
    // absolute.
    fs::path path = m_root.empty() ? fs::path(m_searchDir) : fs::path(m_root) / m_searchDir;
    path /= fs::path(name);
    return path.string();
}

std::optional<std::string> ResourcePath::locate(std::string_view name, std::string_view kind) {
    if (!isSafeName(name)) {
        report("Refused resource name", name, kind);
        return std::nullopt;
    }
    std::string path = fullPath(name);
    std::error_code ec;
    // The error_code form does not throw; a folder, or a path that cannot be examined, counts as
    // missing too.
    if (!fs::is_regular_file(path, ec)) {
        report("Missing resource", name, kind);
        return std::nullopt;
    }
    return path;
}

std::optional<std::vector<unsigned char>> ResourcePath::readFile(std::string_view name,
                                                                 std::string_view kind) {
    std::optional<std::string> path = locate(name, kind);
    if (!path)
        return std::nullopt;
    // Opening at the end makes tellg() the file size. An empty file gives 0 and comes back as an
    // empty vector, not a failure; a failed open gives -1.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size < 0 || !in.seekg(0) || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        report("Unreadable resource", name, kind);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ResourcePath::readText(std::string_view name, std::string_view kind) {
    std::optional<std::vector<unsigned char>> bytes = readFile(name, kind);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void ResourcePath::reportUnreadable(std::string_view name, std::string_view kind, std::string_view reason) {
    report("Unreadable resource", name, kind, reason);
}

void ResourcePath::clearMissing() {
    // Both go together: clearing only the set would list a name twice, and clearing only the list
    // would keep repeated failures out of it.
    m_missing.clear();
    m_reported.clear();
}

void ResourcePath::report(std::string_view what, std::string_view name, std::string_view kind,
                          std::string_view reason) {
    std::string nameCopy(name);
    // The name alone is the key, so the same name asked for as another kind is not logged again,
    // though the handler below still runs.
    if (m_reported.insert(nameCopy).second) {
        std::string because = reason.empty() ? std::string() : ": " + std::string(reason);
        log("%.*s \"%s\" (%.*s%s)", static_cast<int>(what.size()), what.data(), nameCopy.c_str(),
            static_cast<int>(kind.size()), kind.data(), because.c_str());
        m_missing.push_back(nameCopy);
    }
    if (m_onMissing)
        m_onMissing(nameCopy, std::string(kind));
}

} // namespace eng
