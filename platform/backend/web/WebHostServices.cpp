#include "backend/web/WebHostServices.h"

#include <emscripten.h>

#include "engine/Log.h"

// Without the page's own dialog (a bare shell) the text still reaches the
// console. A blocked pop-up gets the link shown in the page instead.
EM_JS(void, zh_open_link, (const char* url), {
    const link = UTF8ToString(url);
    const page = Module.zintaraPage;
    // "noopener" would make window.open answer null even when it worked.
    const opened = window.open(link, '_blank');
    if (opened)
        opened.opener = null;
    else if (page && page.linkBlocked)
        page.linkBlocked(link);
});
EM_JS(void, zh_message_box, (const char* title, const char* text), {
    const page = Module.zintaraPage;
    if (page && page.messageBox)
        page.messageBox(UTF8ToString(title), UTF8ToString(text));
    else
        console.log(UTF8ToString(title) + ': ' + UTF8ToString(text));
});

namespace web {

void WebHostServices::openLink(const std::string& url) {
    eng::log("Open link: %s", url.c_str());
    zh_open_link(url.c_str());
}

void WebHostServices::messageBox(const std::string& text, const std::string& title) {
    eng::log("Message box \"%s\": %s", title.c_str(), text.c_str());
    zh_message_box(title.c_str(), text.c_str());
}

} // namespace web
