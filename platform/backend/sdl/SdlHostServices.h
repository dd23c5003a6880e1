#pragma once
// Links open in the desktop's browser; message boxes are real dialogs over
// the game's window.
#include "engine/Host.h"

struct SDL_Window;

namespace sdl {

class SdlHostServices : public eng::HostServices {
  public:
    // window: the dialog's parent (may be null).
    explicit SdlHostServices(SDL_Window* window) : m_window(window) {}

    void openLink(const std::string& url) override;
    void messageBox(const std::string& text, const std::string& title) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;

  private:
    SDL_Window* m_window;
};

} // namespace sdl
