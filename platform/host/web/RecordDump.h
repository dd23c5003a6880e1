#pragma once
// The whole player record as one JSON object, key → value (numbers as
// numbers, text as strings), read through a connection of its own. The page
// offers it to its tests and to a player who wants to see what is kept.
#include <string>

namespace web {

class RecordDump {
  public:
    // "{}" when the file holds no record (or cannot be read).
    static std::string json(const std::string& file);
};

} // namespace web
