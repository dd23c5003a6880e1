#include "backend/web/WebHostServices.h"

#include <emscripten.h>

#include <cstdlib>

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

// Called from a tap's frame, well inside the browser's window for a user's gesture.
EM_JS(void, zh_set_clipboard, (const char* text), {
    const value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(value).catch(function(e) { console.log("Clipboard refused: " + e); });
});
// The caller frees the answer; "" when the player cancels.
EM_JS(char*, zh_ask_pasted, (), {
    let value = "";
    try {
        value = window.prompt("Paste the code here:", "") || "";
    } catch (e) {
    }
    const n = lengthBytesUTF8(value) + 1;
    const p = _malloc(n);
    stringToUTF8(value, p, n);
    return p;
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

std::string WebHostServices::clipboardText() {
    char* pasted = zh_ask_pasted();
    std::string text = pasted ? pasted : "";
    std::free(pasted);
    return text;
}

void WebHostServices::setClipboardText(const std::string& text) {
    zh_set_clipboard(text.c_str());
}

} // namespace web
