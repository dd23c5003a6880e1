#pragma once
// The game booted on a scripted social network: the tests answer every
// request themselves, with the codes they pick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Menus/MainMenu.h"
#include "Menus/StatsMenu.h"
#include "engine/Types.h"
#include "engine/resources/Image.h"
#include "social/SocialCodes.h"
#include "social/SocialService.h"
#include "support/GameDriver.h"
#include "support/social/ScriptedSocial.h"

namespace socialtest {

// Installed before the start call, which then keeps it instead of the offline one.
struct ScriptedNetwork {
    social::ScriptedSocial fb;
    ScriptedNetwork() { social::SocialService::setShared(&fb); }
    ~ScriptedNetwork() { social::SocialService::setShared(nullptr); }
};

inline const social::SocialUser kPlayer{"Robin", "Vale", "100000000000001"};

// A friend's record slot as the network reports invitees.
inline std::string slot(int n) {
    return social::SocialService::recordSlot(std::to_string(100000000000000 + n));
}

// A small portrait (a head and shoulders on a tinted ground) written as a PNG
// file, the way the network leaves downloaded photos on disk.
inline std::string writePhoto(const std::filesystem::path& file, eng::Color3 ground, int side = 100) {
    std::filesystem::create_directories(file.parent_path());
    std::vector<unsigned char> px(static_cast<size_t>(side * side * 4));
    const float c = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = x - c, hy = y - side * 0.38f, by = y - side * 1.05f;
            bool head = dx * dx + hy * hy < side * side * 0.04f;
            bool body = dx * dx + by * by < side * side * 0.2f;
            unsigned char* p = &px[static_cast<size_t>((y * side + x) * 4)];
            eng::Color3 col = head || body ? eng::Color3{250, 246, 240} : ground;
            p[0] = col.r, p[1] = col.g, p[2] = col.b, p[3] = 255;
        }
    eng::writePng(file.string(), px.data(), side, side);
    return file.string();
}

class SocialTest : public ::testing::Test {
  protected:
    explicit SocialTest(test::GameDriver::Options options = {}) : game(options) {}

    // Launch scene over, main menu wall in.
    void toMainMenu() { game.advance(4); }
    // The wall blocks blink now and then and take no touch while dimmed: a
    // player taps once the block is lit.
    void tapWhenLit(TouchableSprite* block) {
        ASSERT_TRUE(game.runUntil([&] { return block->isVisible(); }, 3));
        game.tapNode(block);
    }
    // The statistics screen in, its buttons usable.
    void openStats() {
        toMainMenu();
        tapWhenLit(MainMenu::sharedInstance()->buttonLabel(3));
        ASSERT_TRUE(game.runUntil(
            [] {
                return StatsMenu::sharedInstance() &&
                       StatsMenu::sharedInstance()->menuButton()->isVisible() &&
                       StatsMenu::sharedInstance()->menuButton()->isEnabled();
            },
            5));
    }
    void logIn() {
        ASSERT_GE(fb.count("login"), 1);
        fb.answerSession(social::kSessionLoggedIn, "ok");
    }
    // Signed in and known by name, with the calls of that forgotten.
    void signedIn() {
        fb.setSessionActive(true);
        fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
        fb.clearCalls();
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (auto& c : fb.calls())
            if (c.op != "isSessionActive" && c.op != "isNetworkReachable")
                names.push_back(c.op);
        return names;
    }
    const std::vector<eng::RecordingHost::MessageBox>& boxes() { return game.host().messageBoxes(); }
    bool boxShown(const std::string& title, const std::string& text) {
        for (auto& b : boxes())
            if (b.title == title && b.text == text)
                return true;
        return false;
    }

    ScriptedNetwork net;
    social::ScriptedSocial& fb = net.fb;
    test::GameDriver game;
};

} // namespace socialtest
