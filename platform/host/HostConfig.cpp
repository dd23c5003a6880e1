/*
 * Keeps the data folder in a function-local static, built on first use whatever the start-up
 * order, and passes background changes to the application object once one exists.
 */
#include "host/HostConfig.h"

#include "GameApplication.h"

namespace host {

namespace {
std::string& dataDirValue() {
    static std::string dir;
    return dir;
}
} // namespace

void setDataDir(const std::string& dir) {
    dataDirValue() = dir;
}
const std::string& dataDir() {
    return dataDirValue();
}

void enterBackground() {
    if (GameApplication* app = GameApplication::instance())
        app->applicationDidEnterBackground();
}

void enterForeground() {
    if (GameApplication* app = GameApplication::instance())
        app->applicationWillEnterForeground();
}

} // namespace host
