#pragma once
// The menus as a player meets them: the game booted on a fresh record, and
// the moves the menu tests repeat (wait until a button can be pressed, go
// from one screen to the next, open a stand-in level and come back the way
// the level frame does).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "General/AnimatedSprite.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/LevelScenes.h"
#include "Menus/MainMenu.h"
#include "Menus/SettingsMenu.h"
#include "Menus/StatsMenu.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "support/GameDriver.h"
#include "support/TempDir.h"
#include "support/social/ScriptedSocial.h"

namespace menus {

// A level that is nothing but its level frame.
class StandInLevel : public eng::Layer {
  public:
    static eng::RefPtr<eng::Scene> scene() {
        auto s = eng::Scene::create();
        eng::RefPtr<StandInLevel> level(new StandInLevel());
        level->init();
        s->addChild(level);
        return s;
    }
    bool init() override {
        eng::Layer::init();
        auto none = [] {};
        addChild(DropMenu::create("Stand-in level.", none, none, none, none, none), 5);
        return true;
    }
};

// Stand-in scenes for some levels, for as long as the test runs.
class StandInLevels {
  public:
    explicit StandInLevels(std::initializer_list<int> levels) {
        for (int l : levels)
            m_saved.emplace_back(l, LevelScenes::replace(l, &StandInLevel::scene));
    }
    ~StandInLevels() {
        for (auto& [l, f] : m_saved)
            LevelScenes::replace(l, f);
    }

  private:
    std::vector<std::pair<int, LevelScenes::Factory>> m_saved;
};

// A data folder that outlives one run of the game, for tests that start it twice.
struct KeptDataDir : test::TempDir {
    KeptDataDir() : TempDir("menus") {}
};

// A social network the test answers itself, installed before the start call.
struct ScriptedNetwork {
    social::ScriptedSocial fb;
    ScriptedNetwork() { social::SocialService::setShared(&fb); }
    ~ScriptedNetwork() { social::SocialService::setShared(nullptr); }
};

class MenuTest : public ::testing::Test {
  protected:
    // The record is set up (beforeStart) before the main menu is built.
    void start(const std::function<void(eng::KeyValueStore&)>& beforeStart = {}, std::string dataDir = {}) {
        test::GameDriver::Options o;
        o.dataDir = std::move(dataDir);
        game = std::make_unique<test::GameDriver>(o);
        // The launch scene is still fading in; the main menu reads the record later.
        if (beforeStart)
            beforeStart(game->record());
    }
    // A returning player: the first-run notice was seen long ago.
    void startReturning(const std::function<void(eng::KeyValueStore&)>& more = {}, std::string dataDir = {}) {
        start(
            [&](eng::KeyValueStore& r) {
                r.setBool("warningPresent", true);
                if (more)
                    more(r);
            },
            std::move(dataDir));
    }
    void stop() { game.reset(); }

    MainMenu* main() const { return MainMenu::sharedInstance(); }
    LevelMenu* levels() const { return LevelMenu::sharedInstance(); }
    StatsMenu* stats() const { return StatsMenu::sharedInstance(); }
    SettingsMenu* settings() const { return SettingsMenu::sharedInstance(); }

    static bool pressable(const TouchableSprite* b) {
        return b && b->isEnabled() && b->getOpacity() == 255 && TouchableSprite::ancestorsVisible(b) &&
               b->isRunning();
    }
    // Waits until the button can be pressed, then taps it.
    void press(TouchableSprite* button, double maxSeconds = 4) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(game->runUntil([&] { return pressable(button); }, maxSeconds))
            << "the button never came in";
        game->tapNode(button);
    }

    void waitMainMenu() {
        ASSERT_TRUE(game->runUntil([] { return MainMenu::mainMenuIsVisible(); }, 5));
        ASSERT_TRUE(game->runUntil([&] { return pressable(main()->buttonLabel(2)); }, 4));
    }
    // Play on the main menu, until the level menu's buttons work.
    void openLevelMenu() {
        waitMainMenu();
        press(main()->buttonLabel(2));
        ASSERT_TRUE(game->runUntil([&] { return levels() && pressable(levels()->commandButton(1)); }, 5));
    }
    void openStats() {
        waitMainMenu();
        press(main()->buttonLabel(3));
        ASSERT_TRUE(game->runUntil([&] { return stats() && pressable(stats()->menuButton()); }, 5));
    }
    // The gear on the main menu, until the settings' Back works.
    void openSettings() {
        waitMainMenu();
        press(main()->buttonLabel(MainMenu::kSettingsButton));
        ASSERT_TRUE(game->runUntil([&] { return settings() && pressable(settings()->backButton()); }, 5));
    }
    // A level's number button, then the level scene.
    void openLevel(int level) {
        press(levels()->numberButton(level));
        ASSERT_TRUE(game->runUntil([] { return DropMenu::sharedInstance() != nullptr; }, 3));
        game->frames(1);
    }
    // What the result screen does with a finished attempt.
    static void finishAttempt(int level, int stars) {
        LevelMenu::saveStars(level, stars);
        LevelMenu::unlockNextLevel(level);
    }
    // The result screen's Next: the main menu scene back on white, then the next level.
    void pressNext() {
        MainMenu::setWhiteBackgroundVisible(true);
        eng::SceneManager::instance().replaceScene(MainMenu::scene());
        LevelMenu::goToNextLevel();
        game->frames(1);
    }
    // The level frame's Menu button.
    void pressLevelMenu() {
        ASSERT_NE(DropMenu::sharedInstance(), nullptr);
        DropMenu::sharedInstance()->menuPressed(nullptr);
        game->frames(2);
    }

    std::unique_ptr<test::GameDriver> game;
};

} // namespace menus
