#pragma once
// Writes particle emitter settings as the property list the engine reads.
#include <string>

namespace gen {

class ParticleWriter {
  public:
    // A short burst of red square bits flung up and falling back.
    static std::string redBurst(const std::string& texture);
};

} // namespace gen
