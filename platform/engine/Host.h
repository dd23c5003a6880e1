#pragma once
// What the game may ask of the platform outside drawing and sound: open a
// link, show a message box, share a line of text through the clipboard.
#include <string>

namespace eng {

class HostServices {
  public:
    virtual ~HostServices() = default;
    virtual void openLink(const std::string& url) = 0;
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    // "" when there is no clipboard or nothing text on it.
    virtual std::string clipboardText() { return {}; }
    virtual void setClipboardText(const std::string& /*text*/) {}
};

class Host {
  public:
    // nullptr restores the default, which only logs.
    static void setServices(HostServices* services);
    static HostServices& services();
    static void openLink(const std::string& url) { services().openLink(url); }
    static void messageBox(const std::string& text, const std::string& title) {
        services().messageBox(text, title);
    }
    static std::string clipboardText() { return services().clipboardText(); }
    static void setClipboardText(const std::string& text) { services().setClipboardText(text); }
};

} // namespace eng
