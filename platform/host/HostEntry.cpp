#include "host/HostEntry.h"

#include "BackKey.h"
#include "GameApplication.h"
#include "Menus/MainMenu.h"
#include "engine/SceneManager.h"
#include "host/HostConfig.h"
#include "social/OfflineSocial.h"

namespace host {

void* mEnv = nullptr;

namespace {
constexpr double kHostInterfaceVersion = 1.4;

void* g_vm = nullptr;
// Made by the start call when the host installed no social service of its own.
social::OfflineSocial* g_offlineSocial = nullptr;
} // namespace

double libraryLoad(void* vm) {
    g_vm = vm;
    return kHostInterfaceVersion;
}

void start(void* env, int widthPx, int heightPx) {
    mEnv = env;
    auto& sm = eng::SceneManager::instance();
    // A second call means the host re-created its surface: the game goes on.
    if (sm.hasView() || GameApplication::instance())
        return;
    sm.setFrameSize(widthPx, heightPx);
    if (!social::SocialService::hasShared()) {
        g_offlineSocial = new social::OfflineSocial(dataDir());
        social::SocialService::setShared(g_offlineSocial);
    }
    // Lives as long as the process (shutdownForTests aside).
    auto* app = new GameApplication();
    app->launch();
}

void nativeCloseApp() {
    eng::SceneManager::instance().end();
}

bool nativeInMainMenu() {
    return MainMenu::mainMenuIsVisible();
}

bool backKey() {
    // Another screen answers it; the main menu's own screen closes the game.
    if (BackKey::press() || !nativeInMainMenu())
        return false;
    nativeCloseApp();
    return true;
}

void shutdownForTests() {
    eng::SceneManager::instance().reset();
    MainMenu::dropSharedSceneForTests();
    delete GameApplication::instance();
    if (g_offlineSocial) {
        if (&social::SocialService::shared() == g_offlineSocial)
            social::SocialService::setShared(nullptr);
        delete g_offlineSocial;
        g_offlineSocial = nullptr;
    }
    mEnv = nullptr;
    g_vm = nullptr;
}

} // namespace host
