#pragma once
// Host services in a browser: a link opens in a new tab, a message box is
// shown in the page (the page's Module.zintaraPage.messageBox, not a
// blocking alert), and both are logged. Text goes to the clipboard through
// the browser's clipboard; a page may not read it back at once, so the
// player pastes what they copied into the browser's own prompt instead.
#include "engine/Host.h"

namespace web {

class WebHostServices : public eng::HostServices {
  public:
    void openLink(const std::string& url) override;
    void messageBox(const std::string& text, const std::string& title) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
};

} // namespace web
