/*
 * Hands host requests straight to SDL; a link or dialog that fails is only logged, so the caller
 * gets no sign of it.
 */
#include "backend/sdl/SdlHostServices.h"

#include <SDL.h>

#include "engine/Log.h"

namespace sdl {

void SdlHostServices::openLink(const std::string& url) {
    eng::log("Open link: %s", url.c_str());
    if (SDL_OpenURL(url.c_str()) != 0)
        eng::log("Cannot open the link: %s", SDL_GetError());
}

void SdlHostServices::messageBox(const std::string& text, const std::string& title) {
    eng::log("Message box \"%s\": %s", title.c_str(), text.c_str());
    // Blocks the calling thread until the dialog is closed.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), m_window) != 0)
        eng::log("Cannot show the message box: %s", SDL_GetError());
}

std::string SdlHostServices::clipboardText() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocated this buffer, so SDL frees it, and only after out holds its own copy.
    SDL_free(text);
    return out;
}

void SdlHostServices::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

} // namespace sdl
