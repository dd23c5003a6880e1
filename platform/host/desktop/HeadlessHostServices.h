#pragma once
// Host services with nobody to show them to (no window, or a script
// running): each request is one log line.
#include "engine/Host.h"

namespace desktop {

class HeadlessHostServices : public eng::HostServices {
  public:
    void openLink(const std::string& url) override;
    void messageBox(const std::string& text, const std::string& title) override;
};

} // namespace desktop
