#pragma once
// Host services without a screen: a message box becomes one log line with
// its title and text, and every request is remembered for tests.
#include <string>
#include <vector>

#include "engine/Host.h"

namespace eng {

class RecordingHost : public HostServices {
  public:
    struct MessageBox {
        std::string title, text;
    };
    void openLink(const std::string& url) override;
    void messageBox(const std::string& text, const std::string& title) override;
    std::string clipboardText() override { return m_clipboard; }
    void setClipboardText(const std::string& text) override { m_clipboard = text; }

    const std::vector<std::string>& links() const { return m_links; }
    const std::vector<MessageBox>& messageBoxes() const { return m_boxes; }
    void clear() {
        m_links.clear();
        m_boxes.clear();
    }

  private:
    std::vector<std::string> m_links;
    std::vector<MessageBox> m_boxes;
    std::string m_clipboard;
};

} // namespace eng
