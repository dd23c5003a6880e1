// The settings screen: Sounds and Music silence the game at once and after a
// restart, colour-safe colours are kept, Back and the back key return, and
// Reset progress asks first and keeps the old record beside the new one.
#include "MenuStage.h"

#include <ctime>
#include <filesystem>

#include "History/Workout.h"
#include "engine/store/SqliteAttemptLog.h"

namespace menus {
namespace {

// Tallies the entries of one kind, "effect" or "music", in the audio's event log. A test that
// wants to count from a certain moment calls audio().clear() first; without it the launch of that
// run is counted too.
int eventsOf(test::GameDriver& game, const char* what) {
    int n = 0;
    for (const eng::SoundEvent& e : game.audio().events())
        n += e.what == what ? 1 : 0;
    return n;
}

class SettingsMenuTest : public MenuTest {
  protected:
    // Through the menus for a while: Play, the level menu, back, Stats, back,
    // with the wall's blinks and flips in between.
    void walkTheMenus() {
        // Works from wherever the main menu is about to show, since each open helper first waits
        // for the wall. That wait also covers the way out after a back key. The key can follow the
        // helpers directly because they return only once the screen's own button can be pressed.
        waitMainMenu();
        game->advance(8);
        openLevelMenu();
        game->backKey();
        openStats();
        game->backKey();
        waitMainMenu();
    }
};

TEST_F(SettingsMenuTest, SoundsOffSilencesEveryEffectAtOnceAndAfterARestart) {
    KeptDataDir dir;
    // This folder goes to both starts, so the second run finds the record the first one wrote.
    // startReturning() adds nothing but the seen notice, which leaves the switches as they were
    // saved.
    startReturning({}, dir.str());
    openSettings();
    EXPECT_EQ(settings()->switchText(SettingsMenu::kSounds), "ON");
    press(settings()->switchBlock(SettingsMenu::kSounds));
    game->frames(2);
    EXPECT_EQ(settings()->switchText(SettingsMenu::kSounds), "OFF");
    // The fallback of -1 stands for a missing key, so 0 shows that the switch really wrote its
    // state.
    EXPECT_EQ(game->record().getInt("effectsOn", -1), 0);
    // Drops the taps heard on the way here while sounds were still on. The count below then starts
    // with the press on Back.
    game->audio().clear();

    press(settings()->backButton());
    walkTheMenus();
    EXPECT_EQ(eventsOf(*game, "effect"), 0) << "no tap, transition, blink or flip sound";
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3") << "the music plays on";

    // The old run has to be gone before the next start: assigning a new driver to game would build
    // the second one while the first still had the same folder open.
    stop();
    startReturning({}, dir.str());
    walkTheMenus();
    EXPECT_EQ(eventsOf(*game, "effect"), 0) << "still silent after a restart";
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3");

    // Back on, the switch's own tap is heard.
    openSettings();
    EXPECT_EQ(settings()->switchText(SettingsMenu::kSounds), "OFF");
    press(settings()->switchBlock(SettingsMenu::kSounds));
    game->frames(2);
    // Exactly one: the walk and the taps that led back to the settings were made with sounds off,
    // so only the tap that switched them on counts.
    EXPECT_EQ(game->audio().effectCount("menu_tap.mp3"), 1);
    EXPECT_EQ(game->record().getInt("effectsOn", -1), 1);
}

TEST_F(SettingsMenuTest, MusicOffStopsTheMusicAtOnceAndAfterARestart) {
    KeptDataDir dir;
    startReturning({}, dir.str());
    openSettings();
    // Without music playing beforehand, the check after the switch would pass for nothing.
    ASSERT_TRUE(game->audio().isMusicPlaying());
    press(settings()->switchBlock(SettingsMenu::kMusic));
    game->frames(2);
    EXPECT_FALSE(game->audio().isMusicPlaying()) << "stopped at once";
    EXPECT_EQ(game->record().getInt("musicOn", -1), 0);
    EXPECT_TRUE(game->played("menu_tap.mp3")) << "the sounds go on";

    stop();
    startReturning({}, dir.str());
    walkTheMenus();
    // The log is not cleared in this second run, so music started during the launch would be
    // caught as well.
    EXPECT_EQ(eventsOf(*game, "music"), 0) << "no music after a restart";
    // Shows that the walk does make sounds, so the zero above is not just an empty log.
    EXPECT_GT(eventsOf(*game, "effect"), 0);

    // Switched on again, the menu's music comes back at once.
    openSettings();
    game->audio().clear();
    press(settings()->switchBlock(SettingsMenu::kMusic));
    game->frames(2);
    EXPECT_EQ(game->audio().currentMusic(), "menu_loop.mp3");
    EXPECT_TRUE(game->audio().isMusicPlaying());
}

TEST_F(SettingsMenuTest, ColourSafeColoursAreKeptOffUntilSwitchedOn) {
    KeptDataDir dir;
    startReturning({}, dir.str());
    // Read before any switch is touched, so this is the value a record without the key gives.
    EXPECT_FALSE(HostCalls::colourSafe()) << "the game looks as drawn by default";
    openSettings();
    EXPECT_EQ(settings()->switchText(SettingsMenu::kColourSafe), "OFF");
    press(settings()->switchBlock(SettingsMenu::kColourSafe));
    game->frames(2);
    EXPECT_EQ(settings()->switchText(SettingsMenu::kColourSafe), "ON");
    EXPECT_EQ(game->record().getInt("colourSafe", -1), 1);
    EXPECT_TRUE(game->findText("names and stays as it is.")) << "the screen says level 8 stays";

    stop();
    startReturning({}, dir.str());
    openSettings();
    EXPECT_EQ(settings()->switchText(SettingsMenu::kColourSafe), "ON");
}

TEST_F(SettingsMenuTest, BackAndTheBackKeyReturnToTheMainMenu) {
    startReturning();
    openSettings();
    // The main menu must be hidden here, or the wait after Back could succeed without any return.
    EXPECT_FALSE(MainMenu::mainMenuIsVisible());
    press(settings()->backButton());
    waitMainMenu();
    EXPECT_TRUE(game->logged("SettingsMenu: back pressed"));
    // Flickered out: nothing of the screen is left to take a tap.
    EXPECT_EQ(settings()->backButton()->getOpacity(), 0);
    EXPECT_FALSE(pressable(settings()->switchBlock(SettingsMenu::kSounds)));

    openSettings();
    game->backKey();
    waitMainMenu();
    // Two in the same run, one from the button and one from the key: the back key goes through the
    // same step as Back.
    EXPECT_EQ(game->countLogged("SettingsMenu: back pressed"), 2);

    // With the confirmation open the key only closes it.
    openSettings();
    press(settings()->resetButton());
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->cancelButton()); }, 2));
    game->backKey();
    ASSERT_TRUE(game->runUntil([&] { return !settings()->confirmWindow()->isVisible(); }, 2));
    EXPECT_FALSE(MainMenu::mainMenuIsVisible());
    // Closing the window by key must not count as a confirmation.
    EXPECT_FALSE(game->logged("Reset progress"));
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->backButton()); }, 2));
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The date is taken in UTC because it has to match the one in the kept file's name. Ten
    // characters and the terminator fit in the 16 of the buffer.
    gmtime_r(&now, &utc);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    return date;
}

TEST_F(SettingsMenuTest, ResetAsksFirstThenStartsAgainKeepingTheOldRecord) {
    KeptDataDir dir;
    startReturning(
        [](eng::KeyValueStore& r) {
            // The progress values differ from a new player's, so each check after the reset can
            // tell old from new: 6 levels against 1, 7 cheats against 1, 4 stars against no key at
            // all.
            r.setInt("levelsCount", 6);
            for (int level = 1; level <= 5; ++level)
                r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, level), 4);
            r.setInt("awardStar", 2);
            r.setString("awardState", "IIlll");
            r.setInt("cheatsState", 7);
            r.setBool("levels6-savePresent", true);
            r.setInt("levels6-curRound", 2);
            r.setBool("blackSkin", true);
            r.setBool("colourSafe", true);
            r.setBool("musicOn", false);
        },
        dir.str());
    eng::AttemptLog::shared().append(
        {.level = 1, .finishedAt = 1, .result = 2, .kind = "mistakes", .stars = 4});
    // Today's workout, one level of it finished.
    const Workout::Day before = Workout::today();
    ASSERT_EQ(before.levels.size(), 3u);
    // The level comes from the workout itself, so the test does not depend on which three were
    // picked. This one finished level is what the kept record must still show at the end.
    Workout::levelFinished(before.levels[0].level, 2);
    // The level menu has read the progress before the reset.
    openLevelMenu();
    game->backKey();
    openSettings();

    // The confirmation says what goes; Cancel keeps all of it.
    press(settings()->resetButton());
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->cancelButton()); }, 2));
    EXPECT_EQ(settings()->windowCaption(), "RESET PROGRESS?");
    const std::string asked = settings()->windowText();
    // Each phrase must stand unbroken in the window's text; a line break inside one would make
    // find() miss it.
    for (const char* goes : {"STAR", "AWARD", "UNLOCKED LEVEL", "SAVED ROUNDS", "WORKOUT STREAK", "ATTEMPTS",
                             "CHEATS GO BACK TO 1"})
        EXPECT_NE(asked.find(goes), std::string::npos) << goes << " in\n" << asked;
    press(settings()->cancelButton());
    ASSERT_TRUE(game->runUntil([&] { return !settings()->confirmWindow()->isVisible(); }, 2));
    EXPECT_EQ(game->record().getInt("cheatsState", -1), 7);
    EXPECT_EQ(eng::AttemptLog::shared().all().size(), 1u);

    press(settings()->resetButton());
    press(settings()->confirmButton(), 2);
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->doneButton()); }, 2));

    eng::KeyValueStore& r = game->record();
    // The key itself must be gone; a stored 0 would not do.
    EXPECT_FALSE(r.has(HostCalls::levelKey(HostCalls::kLevelStars, 1)));
    EXPECT_EQ(HostCalls::getLevelsCount(), 1);
    EXPECT_EQ(HostCalls::awardsCount(2), 0);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(1));
    EXPECT_FALSE(r.getBool("levels6-savePresent", false));
    EXPECT_EQ(HostCalls::cheatsCount(), 1) << "the first start's cheat";
    EXPECT_TRUE(eng::AttemptLog::shared().all().empty());
    // A new player's workout: level 1 alone, nothing done.
    const Workout::Day after = Workout::today();
    ASSERT_EQ(after.levels.size(), 1u);
    EXPECT_EQ(after.levels[0].level, 1);
    EXPECT_EQ(after.doneCount(), 0);
    // Settings stay.
    EXPECT_TRUE(r.getBool("blackSkin", false));
    EXPECT_TRUE(HostCalls::colourSafe());
    EXPECT_FALSE(HostCalls::musicOn());

    // The old record, whole, beside the new one; the window names it.
    const std::string kept = (std::filesystem::path(dir.str()) / ("player.sqlite.reset-" + today())).string();
    ASSERT_TRUE(std::filesystem::exists(kept));
    std::string error;
    auto old = eng::SqliteAttemptLog::openForReading(kept, error);
    // Has to be an ASSERT, as old is dereferenced right below; the message carries the reason the
    // file did not open.
    ASSERT_TRUE(old) << error;
    EXPECT_EQ(old->recordInt("levels3-stars-count", -1), 4);
    EXPECT_EQ(old->recordInt("cheatsState", -1), 7);
    EXPECT_EQ(old->all().size(), 1u);
    // Worked out from the kept file, with the day noted before the reset and the 6 levels that
    // player had reached. The live record has nothing done by now.
    EXPECT_EQ(Workout::of(*old, before.day, 6, false).doneCount(), 1);
    EXPECT_NE(settings()->windowText().find("player.sqlite.reset-" + today()), std::string::npos)
        << settings()->windowText();

    // The level menu shows the new start.
    press(settings()->doneButton());
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->backButton()); }, 2));
    press(settings()->backButton());
    openLevelMenu();
    // This menu had already read 6 levels earlier in the same run, so 1 shows that it does not
    // hold on to the old progress.
    EXPECT_EQ(levels()->levelsCount(), 1);

    // A second reset the same day keeps both old records.
    game->backKey();
    openSettings();
    press(settings()->resetButton());
    press(settings()->confirmButton(), 2);
    ASSERT_TRUE(game->runUntil([&] { return pressable(settings()->doneButton()); }, 2));
    // The plain name is taken by the first reset, so the second file gets "-2" at the end and the
    // first stays where it was.
    EXPECT_TRUE(std::filesystem::exists(kept + "-2"));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

} // namespace
} // namespace menus
