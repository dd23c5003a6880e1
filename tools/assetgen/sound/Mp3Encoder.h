#pragma once
// Encodes a sound to MP3 with Debian's `lame`, run as a child process.
#include "Sound.h"

#include <string>

namespace gen {

class Mp3Encoder {
  public:
    // Writes `mp3Path`; on failure returns false and says why in `error`.
    static bool encode(const Sound& sound, const std::string& mp3Path, int kbps, std::string& error);
    static bool available();
};

} // namespace gen
