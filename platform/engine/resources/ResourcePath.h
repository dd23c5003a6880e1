#pragma once
// Where the game's files live and how a missing one is reported.
//
//   auto& res = eng::ResourcePath::shared();
//   res.setRoot("/opt/zintara/Resources");   // the host does this once
//   res.setSearchDir("iphonehd");            // the game does this at launch
//   if (auto bytes = res.readFile("menu.png", "image")) { ... }
//
// Names are bare file names relative to <root>/<searchDir>. A name that is
// missing, unreadable or refused (absolute, or with a ".." part) is logged
// once per name and passed to the missing handler every time it is asked
// for, so tests can fail on any resource the game lacks.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourcePath {
  public:
    // name: the file name asked for; kind: what it was meant to be ("image").
    using MissingHandler = std::function<void(const std::string& name, const std::string& kind)>;

    // The process-wide instance the engine's nodes use.
    static ResourcePath& shared();

    ResourcePath() = default;
    explicit ResourcePath(std::string root, std::string searchDir = "iphonehd");

    void setRoot(std::string root);
    const std::string& root() const { return m_root; }
    void setSearchDir(std::string dir);
    const std::string& searchDir() const { return m_searchDir; }

    // A name is acceptable when it is relative and has no "..", empty or "." part.
    static bool isSafeName(std::string_view name);

    // <root>/<searchDir>/<name>, or "" for a refused name. Never logs.
    std::string fullPath(std::string_view name) const;
    // The full path of an existing regular file, or nothing (reported).
    std::optional<std::string> locate(std::string_view name, std::string_view kind);
    // The file's bytes, or nothing (reported).
    std::optional<std::vector<unsigned char>> readFile(std::string_view name, std::string_view kind);
    // The file as text, or nothing (reported).
    std::optional<std::string> readText(std::string_view name, std::string_view kind);
    // The file as text handed to parse(text, name), which yields an optional;
    // a file that does not parse is reported as unreadable.
    template <class Parse>
    auto readParsed(std::string_view name, std::string_view kind, Parse&& parse)
        -> decltype(parse(std::string_view(), name)) {
        std::optional<std::string> text = readText(name, kind);
        if (!text)
            return std::nullopt;
        auto parsed = parse(*text, name);
        if (!parsed)
            reportUnreadable(name, kind);
        return parsed;
    }

    // For decoders: the file was read but is not a usable `kind` (reported,
    // with the reason when one is given).
    void reportUnreadable(std::string_view name, std::string_view kind, std::string_view reason = {});

    // Called for every failed request, after the log line (if any).
    void setMissingHandler(MissingHandler handler) { m_onMissing = std::move(handler); }
    // Names that failed since the last clearMissing(), each once, in order.
    const std::vector<std::string>& missing() const { return m_missing; }
    // Forgets the failures, so each name is logged again the next time.
    void clearMissing();

  private:
    void report(std::string_view what, std::string_view name, std::string_view kind,
                std::string_view reason = {});

    std::string m_root;
    std::string m_searchDir = "iphonehd";
    MissingHandler m_onMissing;
    std::vector<std::string> m_missing;
    std::set<std::string, std::less<>> m_reported;
};

} // namespace eng
