/*
 * Forwards platform requests to the services the host set, or to a default that only writes them
 * to the log, so there is an object to call from the start.
 */
#include "engine/Host.h"

#include "engine/Log.h"

namespace eng {

namespace {
class LoggingHost : public HostServices {
  public:
    void openLink(const std::string& url) override { log("Open link: %s", url.c_str()); }
    void messageBox(const std::string& text, const std::string& title) override {
        log("Message box \"%s\": %s", title.c_str(), text.c_str());
    }
};
LoggingHost g_logging;
HostServices* g_services = &g_logging;
} // namespace

void Host::setServices(HostServices* services) {
    g_services = services ? services : &g_logging;
}
HostServices& Host::services() {
    return *g_services;
}

} // namespace eng
