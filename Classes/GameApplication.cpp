#include "GameApplication.h"

#include <algorithm>
#include <ctime>

#include "HostCalls.h"
#include "LaunchScene.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/resources/ResourcePath.h"
#include "social/SocialService.h"

tFacebookAction willFBAction = kFBActionNone;

GameApplication* GameApplication::m_instance = nullptr;

GameApplication::GameApplication() {
    m_instance = this;
}

GameApplication::~GameApplication() {
    auto& service = social::SocialService::shared();
    if (service.facebookDelegate() == this)
        service.setFacebookDelegate(nullptr);
    if (service.twitterDelegate() == this)
        service.setTwitterDelegate(nullptr);
    if (m_instance == this)
        m_instance = nullptr;
}

GameApplication* GameApplication::instance() {
    return m_instance;
}

eng::Size GameApplication::designResolutionFor(int widthPx, int heightPx) {
    // Single precision throughout, so the odd widths (1066.67, 1092.27) come
    // out the same on every platform.
    const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
    constexpr float kMaxWidth = 1136.0f, kBaseHeight = 640.0f, kMaxHeight = 720.0f;
    float width, height;
    if (h <= kBaseHeight) {
        height = kBaseHeight;
        width = std::min(kBaseHeight / h * w, kMaxWidth);
    } else {
        height = std::min(h, kMaxHeight);
        width = w * (height / h);
        if (width > kMaxWidth) {
            height = kBaseHeight;
            width = std::min(w * (kBaseHeight / h), kMaxWidth);
        }
    }
    return {width, height};
}

bool GameApplication::launch() {
    eng::srand48(static_cast<long>(std::time(nullptr)));

    auto& service = social::SocialService::shared();
    service.setFacebookDelegate(this);
    service.setTwitterDelegate(this);

    // Our engine has no separate view or projection to hand over: the frame
    // size the host gave is the view, and drawing is always 2D.
    auto& sm = eng::SceneManager::instance();
    eng::Size frame = sm.frameSize();
    eng::Size design = designResolutionFor(static_cast<int>(frame.width), static_cast<int>(frame.height));
    sm.setDesignResolution(design.width, design.height);
    sm.setFrameInterval(1.0 / 60);
    eng::ResourcePath::shared().setSearchDir("iphonehd");

    sm.runScene(LaunchScene::scene());

    willFBAction = kFBActionNone;
    // A new player starts with one cheat; a stored count, even 0, is left alone.
    if (!HostCalls::cheatsSavedInDefault())
        HostCalls::addCheats(1);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::SceneManager::instance().stopAnimation();
    eng::Audio::device().pauseMusic();
    eng::Audio::device().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    eng::SceneManager::instance().startAnimation();
    eng::Audio::device().resumeMusic();
    eng::Audio::device().resumeAllEffects();
}

// The Facebook and Twitter actions are not wired yet; the answers are logged.

void GameApplication::fbSessionCallback(int code, const std::string& message) {
    eng::log("Facebook session %d: %s", code, message.c_str());
}

void GameApplication::fbUserDetailCallback(int code, const std::string& message,
                                           const social::SocialUser* user) {
    if (user)
        eng::log("Facebook user %d: %s %s (%s)", code, user->firstName.c_str(), user->lastName.c_str(),
                 user->id.c_str());
    else
        eng::log("Facebook user %d: none (%s)", code, message.c_str());
}

void GameApplication::fbMessageCallback(int code, const std::string& message) {
    eng::log("Facebook post %d: %s", code, message.c_str());
}

void GameApplication::fbSendRequestCallback(int code, const std::string& message,
                                            const std::vector<std::string>& recipients) {
    eng::log("Facebook request %d: %s (%zu recipients)", code, message.c_str(), recipients.size());
}

void GameApplication::fbIncomingRequestCallback(int code, const std::string& message, int pending) {
    eng::log("Facebook incoming requests %d: %s (%d pending)", code, message.c_str(), pending);
}

void GameApplication::fbHighScoresCallback(int code, const std::string& message,
                                           const std::vector<social::SocialFriend>* friends) {
    eng::log("Facebook high scores %d: %s (%zu friends)", code, message.c_str(),
             friends ? friends->size() : 0);
}

void GameApplication::fbUserPhotoCallback(const std::string& path) {
    eng::log("Facebook photo: %s", path.c_str());
}

void GameApplication::twitterCallback(int code, const std::string&) {
    eng::log("Twitter %d", code);
}
void GameApplication::fbPostPhotoCallback(int code, const std::string&) {
    eng::log("Facebook photo post %d", code);
}
void GameApplication::mailCallback(int code, const std::string&) {
    eng::log("Mail %d", code);
}
