#pragma once
// A stand-in mini-game for the level frame's tests: a layer that sets up its
// DropMenu the way every level does and writes down what the frame asks of
// it, plus the few player's moves the tests repeat (wait for the panel, tap
// a button, play a round).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/LevelScenes.h"
#include "Menus/MainMenu.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "support/GameDriver.h"

namespace levelflow {

using Ratings = std::array<std::array<int, 5>, 3>;

struct LevelSetup {
    std::optional<std::array<int, 3>> clock = {}; // round times in seconds
    bool clockFrame = false;
    std::optional<Ratings> ratings = {};
    bool isTime = false;
    std::optional<std::array<int, 5>> total = {};
};

class TestLevel : public eng::Layer {
  public:
    // "play@1", "restart@2", "pause@1", "resume@1", "diff@3", "timeup@2": the call and the round it saw.
    std::vector<std::string> calls;
    // Touches that reached the level's board, each as the calls made before it
    // ("touch after resume@1" reads as calls.size() at the time).
    std::vector<size_t> touches;
    DropMenu* menu = nullptr;

    static eng::RefPtr<eng::Scene> scene(const LevelSetup& setup, TestLevel** out) {
        auto s = eng::Scene::create();
        eng::RefPtr<TestLevel> level(new TestLevel());
        level->init(setup);
        s->addChild(level);
        *out = level.get();
        return s;
    }

    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls)
            if (c.rfind(call, 0) == 0)
                ++n;
        return n;
    }

  private:
    using eng::Layer::init;
    bool init(const LevelSetup& setup) {
        eng::Layer::init();
        // Every level draws its own background under the overlay; this one is
        // a board that takes touches the way a level's pieces do.
        auto background =
            TouchableSprite::createWithFile("universal_game_background.png", 0, 0, 0, false, true, 10, true);
        background->setBeganAction([this](eng::Ref*) { touches.push_back(calls.size()); }, nullptr);
        eng::Size win = eng::SceneManager::instance().windowSize();
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
        auto note = [this](const char* what) {
            return [this, what] {
                calls.push_back(std::string(what) + "@" + std::to_string(DropMenu::getCurrentRound()));
            };
        };
        auto m = DropMenu::create("Tap the boxes in the order\nthey turned red.", note("play"),
                                  note("restart"), note("pause"), note("resume"), note("diff"));
        menu = m.get();
        if (setup.clock) {
            int times[3] = {(*setup.clock)[0], (*setup.clock)[1], (*setup.clock)[2]};
            DropMenu::setTimeType(times, {568, 590}, 40, {0, 0, 0}, setup.clockFrame);
        }
        DropMenu::setTimeIsUpDelegate(note("timeup"));
        if (setup.ratings) {
            int r[3][5];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 5; ++j)
                    r[i][j] = (*setup.ratings)[i][j];
            DropMenu::setRatings(r, setup.isTime);
        }
        if (setup.total) {
            int t[5];
            for (int j = 0; j < 5; ++j)
                t[j] = (*setup.total)[j];
            DropMenu::setTotalRatings(t);
        }
        addChild(m, 5);
        DropMenu::openLastSave();
        return true;
    }
};

// The letters an animated word is made of, read back from its holder.
inline std::string wordIn(const eng::Node* holder) {
    std::string s;
    for (auto& c : holder->children())
        if (auto* t = dynamic_cast<const eng::TextLabel*>(c.get()))
            s += t->text();
    return s;
}

class LevelFlowTest : public ::testing::Test {
  protected:
    static constexpr int kLevel = 14;

    explicit LevelFlowTest(test::GameDriver::Options options = {.boot = false}) : game(options) {}
    ~LevelFlowTest() override {
        for (auto& [number, factory] : m_replaced)
            LevelScenes::replace(number, factory);
    }

    // Puts the stand-in level in the level table's place of a level.
    void standIn(int number, const LevelSetup& setup = {}) {
        if (m_replaced.empty())
            HostCalls::setLevelsCount(20);
        auto previous =
            LevelScenes::replace(number, [this, setup] { return TestLevel::scene(setup, &level); });
        m_replaced.emplace(number, previous);
    }
    // Opens the stand-in level the way the player does, from the level menu.
    void open(const LevelSetup& setup = {}, int number = kLevel) {
        standIn(number, setup);
        auto& sm = eng::SceneManager::instance();
        if (sm.runningScene() != MainMenu::scene()) {
            sm.runScene(eng::RefPtr<eng::Scene>(MainMenu::scene()));
            game.frames(1);
        }
        level = nullptr;
        LevelMenu* menus = LevelMenu::sharedInstance();
        ASSERT_TRUE(menus);
        menus->openLevel(menus->numberButton(number));
        ASSERT_TRUE(game.runUntil([&] { return level && level->isRunning(); }, 3));
    }
    DropMenu& menu() const { return *level->menu; }

    bool waitPanelDown(double maxSeconds = 6) {
        // Down, and its buttons have come to rest.
        bool down = game.runUntil([&] { return menu().isPanelDown(); }, maxSeconds);
        game.advance(0.25);
        return down;
    }
    bool waitParked(double maxSeconds = 6) {
        return game.runUntil([&] { return menu().isPanelParked(); }, maxSeconds);
    }
    void tapButton(int index) { game.tapNode(menu().button(index)); }
    bool buttonShown(int index) const {
        TouchableSprite* b = menu().button(index);
        return b->isVisible() && b->isEnabled() && test::GameDriver::isShown(b);
    }
    // A tap away from the panel: the tap catcher takes it while the panel is down.
    void tapScreen() { game.tap({40, 40}); }

    // Waits for the level's play (or restart) call of the round that starts.
    bool waitCall(const std::string& call, double maxSeconds = 6) {
        int before = level->count(call);
        return game.runUntil([&] { return level->count(call) > before; }, maxSeconds);
    }
    // The countdown-free start a level without a go animation makes.
    void goNow() {
        DropMenu::go(0, false);
        game.frames(2);
    }
    // Waits for the level's play or restart call: a round is about to run.
    bool waitRoundStart(double maxSeconds = 8) {
        int before = level->count("play") + level->count("restart");
        return game.runUntil([&] { return level->count("play") + level->count("restart") > before; },
                             maxSeconds);
    }
    // With the panel down: the player taps, the round word passes, the round runs.
    void playRoundFromPanel() {
        tapScreen();
        ASSERT_TRUE(waitRoundStart());
        goNow();
    }
    // The next round starts by itself after a completed one.
    void playNextRound() {
        ASSERT_TRUE(waitRoundStart());
        goNow();
    }
    // With the panel down at round 1: all three rounds completed without a mistake.
    void playCleanAttempt() {
        playRoundFromPanel();
        DropMenu::roundComplete(0);
        playNextRound();
        DropMenu::roundComplete(0);
        playNextRound();
        DropMenu::roundComplete(0);
    }
    // A left attempt of the test level, as the frame saves it.
    void saveAttempt(int round, int result) {
        auto& r = game.record();
        r.setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, kLevel), true);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, kLevel), round);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelFinishResult, kLevel), result);
    }
    int cheats() { return HostCalls::cheatsCount(); }
    int saved(const char* format) { return game.record().getInt(HostCalls::levelKey(format, kLevel), -1); }
    bool savePresent() {
        return game.record().getBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, kLevel), false);
    }

    test::GameDriver game;
    TestLevel* level = nullptr;

  private:
    std::map<int, LevelScenes::Factory> m_replaced;
};

} // namespace levelflow
