/*
 * Shows the launch image, fades it in over one second and then hands over to the main menu. init()
 * adds the image fully transparent under a tag; onEnter() finds it by that tag and runs the fade,
 * whose last step calls callMainMenu().
 */
#include "LaunchScene.h"

#include "Menus/MainMenu.h"
#include "engine/Actions.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

eng::RefPtr<eng::Scene> LaunchScene::scene() {
    return eng::Scene::createWith<LaunchScene>();
}

eng::RefPtr<LaunchScene> LaunchScene::create() {
    return eng::makeRef<LaunchScene>();
}

bool LaunchScene::init() {
    if (!eng::Layer::init())
        return false;
    eng::Size win = eng::SceneManager::instance().windowSize();
    // Decoded when first drawn, after the first frame (it fades in from 0):
    // the start does not wait on its 3 MB of pixels, nor does a headless run.
    eng::TextureCache::instance().getUndecoded("DefaultImage.png");
    eng::RefPtr<eng::Sprite> image = eng::Sprite::create("DefaultImage.png");
    if (!image)
        return false;
    image->setPosition(win.width / 2, win.height / 2);
    image->setOpacity(0);
    addChild(image, 1, kImageTag);
    return true;
}

void LaunchScene::onEnter() {
    eng::Layer::onEnter();
    if (eng::Node* image = getChildByTag(kImageTag))
        image->runAction(eng::Sequence::create(
            {eng::FadeIn::create(1.0),
             eng::CallBack::createWithNode([this](eng::Node* n) { callMainMenu(n); })}));
}

void LaunchScene::onExit() {
    // With the image gone, another onEnter() would find nothing under the tag and start no second
    // fade.
    removeAllChildren(true);
    eng::Layer::onExit();
}

void LaunchScene::callMainMenu(eng::Node*) {
    eng::Scene* menu = MainMenu::scene();
    auto& sm = eng::SceneManager::instance();
    // Depth testing is switched on before the menu takes over, and nothing in this class switches
    // it off again.
    sm.setDepthTest(true);
    sm.replaceSceneWithFade(menu, 0.5);
}
