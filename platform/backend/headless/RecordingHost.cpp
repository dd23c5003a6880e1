/*
 * Both calls append to a list and then log, returning at once with no browser opened and no answer
 * awaited.
 */
#include "backend/headless/RecordingHost.h"

#include "engine/Log.h"

namespace eng {

void RecordingHost::openLink(const std::string& url) {
    m_links.push_back(url);
    log("Open link: %s", url.c_str());
}

void RecordingHost::messageBox(const std::string& text, const std::string& title) {
    m_boxes.push_back({title, text});
    log("Message box \"%s\": %s", title.c_str(), text.c_str());
}

} // namespace eng
