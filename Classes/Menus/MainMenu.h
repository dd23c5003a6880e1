#pragma once
// The main menu: the game's home screen and its one long-lived scene. A wall
// of grey and red blocks, six of them buttons (play, statistics, skin
// switch, the logo cube with the about window, the Facebook cube, today's
// workout). It also
// carries the level menu and the statistics screen as layers, and owns the
// transition sounds, the first-run notice and the small window that reports
// cheat rewards.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "engine/ObjectArray.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {
class ColorLayer;
class Sprite;
class TextLabel;
} // namespace eng

class MainMenu : public eng::Layer, public eng::TouchDelegate {
  public:
    static constexpr int kBlockCount = 18;
    static constexpr int kButtonCount = 7;
    // The block each button sits on: the settings gear, then WORKOUT last.
    static constexpr int buttonPointIndex[kButtonCount] = {1, 2, 10, 8, 17, 3, 9};
    static constexpr int kSettingsButton = 5;
    static constexpr int kWorkoutButton = 6;
    // Positions in the blocks list past the 18 wall blocks.
    enum Element { kBadge = 18, kTopBar, kBottomBar, kWhiteMarker, kShareLabel, kInviteLabel, kElementCount };
    static constexpr int kInfoWindowTag = 201;
    static constexpr int kInfoCaptionTag = 208;
    static constexpr int kInfoTextTag = 209;
    static constexpr int kPromotionTag = 100;
    static constexpr int kCardBackTag = 110;
    static constexpr int kSocialButtonTag = 120;

    // The kept scene, built on first use.
    static eng::Scene* scene();
    static eng::RefPtr<MainMenu> create();
    static MainMenu* sharedInstance();
    // True while the main menu's own screen is showing; false while the
    // level menu, the statistics screen or another scene is, and before
    // there is a main menu.
    static bool mainMenuIsVisible();
    // Drops the kept scene so the next scene() builds a new one (tests).
    static void dropSharedSceneForTests();
    // A screen that lives inside the main menu (the level menu, the
    // statistics screen): made by Screen::create(), whose init() sets
    // `instance`, and added at z-order z on first use. Null while there is
    // no main menu.
    template <class Screen> static Screen* sharedScreen(Screen* const& instance, int z) {
        if (!instance) {
            MainMenu* main = sharedInstance();
            if (!main)
                return nullptr;
            if (auto screen = Screen::create())
                main->addChild(screen, z);
        }
        return instance;
    }

    bool init() override;
    ~MainMenu() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(const eng::Touch& touch) override;

    // --- the screen ---------------------------------------------------------------
    // Brings the wall in on the shared main menu.
    static void animateBlocksIn();
    // sender: the block of the pressed button.
    void animateBlocksOut(eng::Ref* sender);
    void lockButtons();
    void unlockButtons();
    void blinkRandomBlock();
    void rotateBlock();

    // --- buttons ------------------------------------------------------------------
    void playPressed(eng::Ref* sender);
    void statsPressed(eng::Ref* sender);
    void settingsPressed(eng::Ref* sender);
    void workoutPressed(eng::Ref* sender);
    void changeSkin(eng::Ref* sender);
    void logoPressed(eng::Ref* sender);
    void shareFBLinkPressed(eng::Ref* sender);
    void inviteFBFriendPressed(eng::Ref* sender);
    void ratePressed(eng::Ref* sender);
    void twitterPressed(eng::Ref* sender);
    void facebookPressed(eng::Ref* sender);
    // The four promotion buttons of the about window (tags 100..103).
    void promotionPressed(eng::Ref* sender);

    // --- sounds (also used by the other menus and the level frame; the music
    // and its fades are MusicFades') ----------------------------------------------------
    // One of the three transition sounds.
    static void playToLevelMusic();
    static void playBlinkMusic();

    // --- shared pieces other screens reach -------------------------------------------
    // The white background; hidden means the dark skin shows.
    static void setWhiteBackgroundVisible(bool visible);
    // Without a main menu, as the skin says.
    static bool isWhiteBackgroundVisible();
    static void setStatsBadgeVisible(bool visible);
    eng::Sprite* edgeShade() const { return m_edgeShade; }
    eng::Sprite* centreGlow() const { return m_centreGlow; }

    // --- windows ------------------------------------------------------------------
    void openAboutWindow();
    void showAboutWindowIcons();
    void showIconWithTag(int tag);
    void closeAboutWindow();
    void resetAboutWindowState();
    void setAboutWindowButtonsEnable(bool enable);
    void showWindow(eng::Node* window, float delay);
    // A window and its buttons take taps even while not fully shown (on), or
    // only once fully shown (off, as every window starts).
    static void takesTapsWhileFaded(TouchableSprite* window, bool on);
    void warningOkPressed(eng::Ref* window);
    void closeConfirmWindow(bool show, const std::string& caption, const std::string& text);
    void openWindowAfterAppstore();
    void closeCheatsWindow(eng::Ref* sender);
    // A cheats reward arrived: kind 18 the store link was shared, 19 friends
    // were invited.
    void getCheatsCallback(int kind, bool flag, int count);

    // --- what the screen shows (tests read these) ---------------------------------------
    eng::Node* element(int index) const { return m_blocks.at(static_cast<size_t>(index)); }
    TouchableSprite* block(int index) const;
    TouchableSprite* buttonLabel(int index) const { return m_buttons[index]; }
    eng::Sprite* shadow(int index) const { return m_shadows[index]; }
    eng::ColorLayer* background() const { return m_background; }
    eng::Sprite* badge() const { return m_badge; }
    eng::Sprite* aboutWindow() const { return m_aboutWindow; }
    bool aboutWindowIsOpen() const { return m_aboutOpen; }
    TouchableSprite* warningWindow() const { return m_warningWindow; }
    TouchableSprite* infoWindow() const { return m_infoWindow; }
    // The name of the skin the switch has just turned on, shown for a second.
    eng::TextLabel* skinName() const { return m_skinName; }

  private:
    void initSceneGraphic();
    void buildWarningWindow();
    void buildInfoWindow();
    void buildAboutWindow();
    void blocksIn();
    void setShareAction(bool invite);
    void closeInfoWindowIfOpen();
    void afterDelay(double seconds, int tag, void (MainMenu::*fn)());
    void stopTapSprites();

    static eng::Scene* m_sharedScene;
    static MainMenu* m_sharedMainMenu;

    eng::Size m_win;
    float m_cx = 0, m_cy = 0;
    eng::ColorLayer* m_background = nullptr;
    eng::TextLabel* m_skinName = nullptr;
    // The 18 wall blocks, the badge, two edge bars, the marker, the share
    // and the invite label.
    eng::ObjectArray<eng::Node> m_blocks;
    eng::Sprite* m_shadows[kButtonCount] = {};
    TouchableSprite* m_buttons[kButtonCount] = {};
    TouchableSprite* m_questionLabel = nullptr;
    eng::Sprite* m_badge = nullptr;
    eng::Sprite* m_shareLabel = nullptr;
    eng::Sprite* m_inviteLabel = nullptr;
    // The logo cube's two turns, as frame names.
    std::vector<std::string> m_logoTurnA, m_logoTurnB;
    eng::Sprite* m_edgeShade = nullptr;
    eng::Sprite* m_centreGlow = nullptr;
    eng::Sprite* m_aboutWindow = nullptr;
    bool m_aboutOpen = false;
    TouchableSprite* m_warningWindow = nullptr;
    TouchableSprite* m_infoWindow = nullptr;
    std::vector<eng::Sprite*> m_tapSprites;
    bool m_visible = false;
};
