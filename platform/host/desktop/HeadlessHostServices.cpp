/*
 * Writes the link, or the title and text, to the log and returns, so nothing waits for an answer.
 */
#include "host/desktop/HeadlessHostServices.h"

#include "engine/Log.h"

namespace desktop {

void HeadlessHostServices::openLink(const std::string& url) {
    eng::log("Open link: %s", url.c_str());
}

void HeadlessHostServices::messageBox(const std::string& text, const std::string& title) {
    eng::log("Message box \"%s\": %s", title.c_str(), text.c_str());
}

} // namespace desktop
