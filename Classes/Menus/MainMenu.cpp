#include "Menus/MainMenu.h"

#include "engine/SceneManager.h"

eng::Scene* MainMenu::m_sharedScene = nullptr;
MainMenu* MainMenu::m_sharedMainMenu = nullptr;

eng::Scene* MainMenu::scene() {
    if (!m_sharedScene) {
        eng::RefPtr<eng::Scene> s = eng::Scene::create();
        if (auto layer = eng::makeRef<MainMenu>())
            s->addChild(layer);
        // Held by a plain pointer with its own reference, so it outlives every
        // replacement and is never torn down during process exit.
        s->retain();
        m_sharedScene = s.get();
    }
    return m_sharedScene;
}

MainMenu* MainMenu::sharedInstance() {
    return m_sharedMainMenu;
}

bool MainMenu::mainMenuIsVisible() {
    if (!m_sharedMainMenu || !m_sharedScene)
        return false;
    auto& sm = eng::SceneManager::instance();
    return sm.runningScene() == m_sharedScene && !sm.inTransition();
}

void MainMenu::dropSharedSceneForTests() {
    m_sharedMainMenu = nullptr;
    if (m_sharedScene)
        m_sharedScene->release();
    m_sharedScene = nullptr;
}

bool MainMenu::init() {
    if (!eng::Layer::init())
        return false;
    m_sharedMainMenu = this;
    return true;
}

MainMenu::~MainMenu() {
    if (m_sharedMainMenu == this)
        m_sharedMainMenu = nullptr;
}
