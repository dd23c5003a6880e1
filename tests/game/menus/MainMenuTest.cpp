// The main menu: the first-run notice, when the host is told the main menu
// shows, the skin switch, the about window, the share button's reward and
// the menu music.
#include "MenuStage.h"

#include "Settings.h"
#include "engine/ColorLayer.h"
#include "host/HostEntry.h"

namespace menus {
namespace {

using MainMenuTest = MenuTest;

// The flag is written when the menu is built, about two seconds before the notice is visible, so
// quitting in between still counts as having had it.
TEST_F(MainMenuTest, FirstRunNoticeIsRememberedBeforeItIsEvenSeen) {
    KeptDataDir dir;
    start({}, dir.str());
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 2));
    EXPECT_TRUE(game->record().getBool("warningPresent", false));
    TouchableSprite* notice = main()->warningWindow();
    ASSERT_NE(notice, nullptr);

    // Brackets the delay and the fade: nothing at 1.95 s, fully opaque by 2.55 s.
    game->advance(1.95);
    EXPECT_EQ(notice->getOpacity(), 0);
    game->advance(0.6);
    EXPECT_EQ(notice->getOpacity(), 255);
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("WARNING!")));

    // The window keeps the wall's buttons from being pressed until OK.
    waitMainMenu();
    // OK is found as the last child of the notice, so its place in the window's child list matters
    // here.
    auto* ok = dynamic_cast<TouchableSprite*>(notice->children().back().get());
    game->tapNode(main()->buttonLabel(2));
    game->frames(2);
    EXPECT_TRUE(MainMenu::mainMenuIsVisible()) << "Play lies under the notice";
    press(ok);
    game->advance(0.6);
    EXPECT_EQ(notice->getOpacity(), 0);

    // Closed by quitting before OK or not, the notice never comes back.
    stop();
    start({}, dir.str());
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 2));
    // Longer than the notice takes to appear in the first run. The null pointer then shows that
    // the window was not made at all, not just that it is hidden.
    game->advance(3);
    EXPECT_EQ(main()->warningWindow(), nullptr);
}

TEST_F(MainMenuTest, ATapOnTheNoticesOkWhileItFadesInClosesItAndReachesNothingBeneath) {
    start();
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 2));
    TouchableSprite* notice = main()->warningWindow();
    ASSERT_NE(notice, nullptr);
    auto* ok = dynamic_cast<TouchableSprite*>(notice->children().back().get());
    // A fixed point instead of the node, because the same spot is tapped twice: first for OK and,
    // once the notice is gone, for the gear beneath.
    const eng::Vec2 at = test::GameDriver::screenCentre(ok);
    // The first frame it shows at all (the settings gear lies under its OK).
    ASSERT_TRUE(game->runUntil([&] { return notice->getOpacity() > 0; }, 4));
    // Makes sure that the tap comes early in the fade; on an opaque notice the test would not
    // cover the case it is about.
    ASSERT_LT(notice->getOpacity(), 128);
    game->tap(at);
    game->frames(2);
    EXPECT_TRUE(game->logged("MainMenu: notice OK pressed."));
    EXPECT_FALSE(game->logged("MainMenu: settings pressed."));
    // Closed, the notice lets the wall's taps through.
    game->advance(1);
    EXPECT_EQ(notice->getOpacity(), 0);
    // The counterpart to the check above: it proves that the gear really lies at this point, so
    // its silence before was the notice's doing.
    game->tap(at);
    game->advance(0.5);
    EXPECT_TRUE(game->logged("MainMenu: settings pressed."));
}

// Follows the flag through a full round trip. It has to drop as soon as another screen is chosen
// and rise again only when the wall is back.
TEST_F(MainMenuTest, HostIsToldTheMainMenuShowsOnlyWhileItsOwnScreenDoes) {
    startReturning();
    EXPECT_FALSE(host::nativeInMainMenu()) << "launch scene";
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 2));
    EXPECT_FALSE(host::nativeInMainMenu()) << "wall not in yet";
    waitMainMenu();
    EXPECT_TRUE(host::nativeInMainMenu());

    press(main()->buttonLabel(2));
    // Two frames after the press the level menu is still coming in, yet the host must already be
    // told that the main menu is gone.
    game->frames(2);
    EXPECT_FALSE(host::nativeInMainMenu()) << "level menu";
    ASSERT_TRUE(game->runUntil([&] { return levels() && pressable(levels()->commandButton(1)); }, 5));
    EXPECT_FALSE(host::nativeInMainMenu());
    press(levels()->commandButton(1));
    ASSERT_TRUE(game->runUntil([] { return host::nativeInMainMenu(); }, 2));

    openStats();
    EXPECT_FALSE(host::nativeInMainMenu()) << "statistics";
    press(stats()->menuButton());
    ASSERT_TRUE(game->runUntil([] { return host::nativeInMainMenu(); }, 2));
    EXPECT_TRUE(main()->isRunning());
}

TEST_F(MainMenuTest, DarkSkinStaysThroughALevelAndARestart) {
    KeptDataDir dir;
    StandInLevels level1{1};
    startReturning({}, dir.str());
    waitMainMenu();
    // The white layer is the skin: shown it is the white skin, hidden the dark one.
    eng::ColorLayer* white = main()->background();
    ASSERT_TRUE(white->isVisible());

    press(main()->block(1));
    game->advance(0.6);
    EXPECT_FALSE(white->isVisible());
    EXPECT_TRUE(game->record().getBool("blackSkin", false));

    press(main()->buttonLabel(2));
    ASSERT_TRUE(game->runUntil([&] { return levels() && pressable(levels()->numberButton(1)); }, 5));
    openLevel(1);
    pressLevelMenu();
    EXPECT_EQ(game->scene(), MainMenu::scene());
    // The same pointer as before the level, since going to a level and back keeps the menu's nodes
    // alive.
    EXPECT_FALSE(white->isVisible()) << "back from the level";

    stop();
    startReturning({}, dir.str());
    waitMainMenu();
    // Fetched again because stopping the game destroyed the old menu; the earlier pointer must not
    // be used past that.
    white = main()->background();
    EXPECT_FALSE(white->isVisible()) << "after a restart";

    press(main()->block(1));
    game->advance(0.6);
    EXPECT_TRUE(white->isVisible());
    EXPECT_EQ(white->getOpacity(), 255);
    // The default is the opposite of what is expected, so a missing key fails here. Switching back
    // has to write false, not just leave the key out.
    EXPECT_FALSE(game->record().getBool("blackSkin", true));
}

// The "?" is the skin switch, not help: each press names the skin it turns
// on for a second, beside the button.
TEST_F(MainMenuTest, TheSkinSwitchNamesTheSkinItTurnsOnForASecond) {
    startReturning();
    waitMainMenu();
    const eng::Rect question = test::GameDriver::screenRect(main()->block(1));
    // A new player starts with the white skin, so the first press names the dark one. The third
    // press checks that the label works again after it has been hidden.
    for (const char* name : {"DARK SKIN", "WHITE SKIN", "DARK SKIN"}) {
        SCOPED_TRACE(name);
        press(main()->block(1));
        game->advance(0.2);
        eng::Node* label = game->findText(name);
        ASSERT_TRUE(label);
        EXPECT_TRUE(test::GameDriver::isShown(label));
        EXPECT_EQ(label->getOpacity(), 255);
        const eng::Rect r = test::GameDriver::screenRect(label);
        EXPECT_LT(std::abs(r.midY() - question.midY()), 10) << "on the row of the switch";
        EXPECT_GT(r.minX(), question.maxX()) << "beside it, clear of the \"?\"";
        // The three looks fall at about 0.2, 0.8 and 1.4 s after the press, on both sides of the
        // one second the label stays.
        game->advance(0.6);
        EXPECT_EQ(label->getOpacity(), 255) << "still readable";
        game->advance(0.6);
        EXPECT_FALSE(test::GameDriver::isShown(label)) << "gone after a second";
    }
}

TEST_F(MainMenuTest, AboutWindowClosesOnlyOnceItsFourthCardHasTurned) {
    startReturning();
    waitMainMenu();
    // A spot away from the icons, so that a tap there can only mean closing the window.
    const eng::Vec2 elsewhere(game->windowSize().width / 2, 30);
    press(main()->block(2));
    // The window may not exist before the button is first pressed, hence the null check before its
    // scale is read.
    ASSERT_TRUE(
        game->runUntil([&] { return main()->aboutWindow() && main()->aboutWindow()->getScale() > 0; }, 1));
    eng::Sprite* about = main()->aboutWindow();
    EXPECT_FALSE(pressable(main()->buttonLabel(2))) << "the wall waits while the window is open";

    // Window 0.2 s, then a card every 0.2 s, each turning in 0.2 s: the last is done after 1.1 s.
    game->advance(0.9);
    game->tap(elsewhere);
    game->advance(0.1);
    EXPECT_EQ(about->getScale(), 1.0f) << "a touch while the cards turn changes nothing";
    // From here on a touch closes the window; the flag turns true only after the last card, not
    // when the window has reached full size.
    ASSERT_TRUE(game->runUntil([&] { return main()->aboutWindowIsOpen(); }, 0.5));
    EXPECT_EQ(game->audio().effectCount("red_dot.mp3"), 4);

    // A promotion icon opens its store page and leaves the window open.
    auto* promo = dynamic_cast<TouchableSprite*>(about->getChildByTag(MainMenu::kPromotionTag + 2));
    // A card turns by its horizontal scale, from 0 edge-on to 1 facing the player, so the icon is
    // tapped only at full width.
    ASSERT_TRUE(game->runUntil([&] { return promo->getScaleX() == 1.0f; }, 0.5));
    game->tapNode(promo);
    game->frames(2);
    // Has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(game->host().links().empty());
    EXPECT_EQ(game->host().links().back(), settings::kPromotionLinks[2]);
    EXPECT_TRUE(main()->aboutWindowIsOpen());

    game->tap(elsewhere);
    game->advance(0.3);
    EXPECT_EQ(about->getScale(), 0.0f);
    EXPECT_EQ(promo->getScaleX(), 0.0f) << "the cards are ready for the next time";
    EXPECT_TRUE(pressable(main()->buttonLabel(2)));
}

TEST_F(MainMenuTest, SharedLinkRewardTurnsTheShareButtonIntoInvite) {
    KeptDataDir dir;
    startReturning({}, dir.str());
    waitMainMenu();
    eng::Node* share = main()->element(MainMenu::kShareLabel);
    eng::Node* invite = main()->element(MainMenu::kInviteLabel);
    EXPECT_TRUE(share->isVisible());
    EXPECT_FALSE(invite->isVisible());

    main()->getCheatsCallback(18, true, 1);
    game->advance(1.1);
    // One cheat was there before and one is added. The window repeats both numbers, with the
    // singular for 1 and the plural for 2.
    EXPECT_EQ(game->record().getInt("cheatsState", 0), 2);
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("CONGRATULATIONS!")));
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("YOU GET 1 CHEAT")));
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("NOW YOU HAVE 2 CHEATS")));
    // Both labels have the same place on the cube, so exactly one may be visible; the reward swaps
    // them without a restart.
    EXPECT_FALSE(share->isVisible());
    EXPECT_TRUE(invite->isVisible());
    EXPECT_EQ(invite->getOpacity(), 255);
    // It closes by itself after 5 s.
    ASSERT_TRUE(game->runUntil([&] { return !main()->infoWindow()->isVisible(); }, 6));
    EXPECT_TRUE(pressable(main()->buttonLabel(2)));

    // Once the share is in the record the cube invites from the start.
    stop();
    // The flag is put into the record here, so this part is about how the menu reads it at the
    // start and does not depend on the reward having saved it.
    startReturning([](eng::KeyValueStore& r) { r.setBool("fbLink", true); }, dir.str());
    waitMainMenu();
    EXPECT_FALSE(main()->element(MainMenu::kShareLabel)->isVisible());
    EXPECT_TRUE(main()->element(MainMenu::kInviteLabel)->isVisible());
}

// A press on one social button and the request it should cause. The Facebook cube has two roles,
// picked by linkShared, while the about window's buttons go by their index.
struct SocialPress {
    const char* name;
    bool linkShared; // the cube invites instead of sharing
    bool reachable;
    int aboutButton;   // 0..2 in the about window, -1: the Facebook cube
    const char* asked; // what the network is asked for
    friend void PrintTo(const SocialPress& c, std::ostream* os) { *os << c.name; }
};

class SocialPressTest : public MenuTest, public ::testing::WithParamInterface<SocialPress> {};

TEST_P(SocialPressTest, ReachesTheNetwork) {
    const SocialPress& c = GetParam();
    // Set up before the game starts, so that the menu finds the scripted network in place from its
    // first frame.
    ScriptedNetwork network;
    network.fb.setSessionActive(true);
    network.fb.setReachable(c.reachable);
    startReturning([&](eng::KeyValueStore& r) { r.setBool("fbLink", c.linkShared); });
    waitMainMenu();
    if (c.aboutButton < 0) {
        press(main()->buttonLabel(4));
    } else {
        press(main()->block(2));
        ASSERT_TRUE(game->runUntil([&] { return main()->aboutWindowIsOpen(); }, 2));
        game->tapNode(main()->aboutWindow()->getChildByTag(MainMenu::kSocialButtonTag + c.aboutButton));
    }
    game->frames(2);
    EXPECT_TRUE(game->played("menu_tap.mp3"));
    // Exactly one request: none would be a dead button, two a press handled twice.
    EXPECT_EQ(network.fb.count(c.asked), 1) << c.asked;
    // The network is a local and goes away at the end of the body, before the fixture's teardown,
    // so the game has to be stopped while it still exists.
    stop();
}

// Index 1 is missing because that button opens a store page through the host and asks nothing of
// the network; it has its own test below.
INSTANTIATE_TEST_SUITE_P(Buttons, SocialPressTest,
                         ::testing::Values(SocialPress{"ShareTheLink", false, true, -1, "postOnWall"},
                                           SocialPress{"InviteOnceShared", true, true, -1, "sendRequest"},
                                           SocialPress{"Tweet", false, true, 0, "tweet"},
                                           SocialPress{"FacebookPage", false, true, 2, "openPage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ShareWithoutNetworkOnlySaysSo) {
    ScriptedNetwork network;
    network.fb.setSessionActive(true);
    // The session stays active, so the missing connection is the only reason for the request not
    // to go out.
    network.fb.setReachable(false);
    startReturning();
    waitMainMenu();
    press(main()->buttonLabel(4));
    game->frames(2);
    // Asserted before the first box is read, and exactly one, so a single press cannot stack
    // several messages.
    ASSERT_EQ(game->host().messageBoxes().size(), 1u);
    EXPECT_EQ(game->host().messageBoxes()[0].title, "Error");
    EXPECT_EQ(game->host().messageBoxes()[0].text, "Internet connection is not available...");
    EXPECT_EQ(network.fb.count("postOnWall"), 0);
    stop();
}

TEST_F(MainMenuTest, RateOpensTheStorePage) {
    startReturning();
    waitMainMenu();
    press(main()->block(2));
    ASSERT_TRUE(game->runUntil([&] { return main()->aboutWindowIsOpen(); }, 2));
    game->tapNode(main()->aboutWindow()->getChildByTag(MainMenu::kSocialButtonTag + 1));
    game->frames(2);
    // The link goes to the host, so it is counted there, and a single tap may open the page only
    // once.
    ASSERT_EQ(game->host().links().size(), 1u);
    EXPECT_EQ(game->host().links()[0], settings::kStoreLink);
}

TEST_F(MainMenuTest, MenuMusicRisesFromSilence) {
    startReturning();
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 2));
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3");
    EXPECT_LT(game->audio().musicVolume(), 0.05f);
    // Halfway through, the volume has to lie clearly between silence and full. That rules out both
    // a jump to full and a fade that never starts.
    game->advance(0.5);
    const float half = game->audio().musicVolume();
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 1.0f);
    EXPECT_TRUE(game->runUntil([&] { return game->audio().musicVolume() >= 1.0f; }, 2));
}

} // namespace
} // namespace menus
