#pragma once
// The level frame every mini-game creates. It runs the level attempt of three
// rounds (the round word, the countdowns, the clock, mistakes, failed and
// completed rounds), owns the panel that drops from the top of the screen as
// instruction screen, pause menu, round-failed menu and result screen, turns
// the result into stars and awards, saves the attempt after every round and
// sells skips for cheats.
//
// A level creates it in its initialisation, adds it as a child at z-order 5
// and talks to it through the static reports, which act on the one shared
// instance (there is none outside a level scene):
//
//   auto menu = DropMenu::create("Repeat the order red boxes appeared.",
//                                [this] { newTurn(); }, [this] { restartTurn(); },
//                                [this] { pauseLevel(); }, [this] { resumeLevel(); },
//                                [this] { changeDiff(); });
//   addChild(menu, 5);
//   DropMenu::openLastSave();
//   ...
//   DropMenu::go(0, true);          // the round runs once the go animation ends
//   DropMenu::mistake(1.5);         // or roundComplete(1.0)
//
// Every call into the level arrives on a later frame, as an instant call-back
// action run by the overlay.
#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Types.h"

namespace eng {
class Action;
class BitmapLabel;
class ColorLayer;
class GradientLayer;
class Sprite;
class TextLabel;
} // namespace eng
class AnimatedSprite;
class LabelTTF;
class TouchableSprite;

class DropMenu : public eng::Layer {
  public:
    using Delegate = std::function<void()>;

    // Builds the whole overlay; the level passes its newTurn, restartTurn,
    // pauseLevel, resumeLevel and changeDiff members.
    static eng::RefPtr<DropMenu> create(const std::string& instructionText, Delegate play, Delegate restart,
                                        Delegate pause, Delegate resume, Delegate difficult);
    ~DropMenu() override;

    // The overlay of the running level, or null outside a level scene.
    static DropMenu* sharedInstance() { return m_sharedInstance; }

    // --- set-up (in this order, all optional) -----------------------------------
    static void setPlayDelegate(Delegate d);
    static void setRestartDelegate(Delegate d);
    static void setPauseDelegate(Delegate d);
    static void setResumeDelegate(Delegate d);
    static void setDifficultDelegate(Delegate d);
    // Called when a round ends, so the level can stop its moving parts.
    static void setTimeIsUpDelegate(Delegate d);
    // A clock per round (seconds for rounds 1..3), drawn at `position` in
    // "Font_30pt.fnt" scaled to fontSize. Clears the ratings.
    static void setTimeType(const int (&roundTimes)[3], eng::Vec2 position, float fontSize,
                            eng::Color3 colour, bool showBackground);
    // Per-round thresholds; isTime: the result is the seconds used.
    static void setRatings(const int (&ratings)[3][5], bool isTime);
    // The five block boundaries of the result bar; [0] is the value to beat
    // for the award.
    static void setTotalRatings(const int (&total)[5]);
    // Resumes a saved attempt of this level (call it last).
    static void openLastSave();

    // --- reports from the level ---------------------------------------------------
    // 3-2-1-go after `delay`; the round runs when it ends. Returns its length (2.046 s).
    static float go321(float delay);
    // The go animation (0.792 s) or none; the round runs after delay (+ the animation).
    static float go(float delay, bool animated);
    // The round fails on a mistake (levels that count mistakes).
    static void mistake(float delay);
    // The round fails (rated levels).
    static void roundFailed(float delay);
    static void roundComplete(float delay);
    // 0 before the first round, 1..3, 4 once the level is finished.
    static int getCurrentRound();
    // True while a round runs and is not paused: the level's reports count now.
    static bool isRoundRunning();
    static void setCurrentResult(int value);
    static int getCurrentResult();
    // Plays a sound effect once; the target of delayed call-back actions.
    static void playEffectAfterDelay(const std::string& name);

    // --- the panel -------------------------------------------------------------
    enum ButtonIndex { kMenuButton = 0, kPlayButton, kRestartButton, kSkipButton, kNextButton, kButtonCount };
    static constexpr const char* buttonFileNames[kButtonCount] = {
        "menu_button", "play_button", "restart_button", "skip_button", "next_button"};
    static constexpr eng::Vec2 buttonPoint[kButtonCount] = {
        {-350, -200}, {350, -200}, {0, -200}, {350, -200}, {350, -200}};
    // Time for the panel to come fully down with its buttons, and the extra
    // time when the skip offer has to close first.
    static constexpr float kPanelTime = 1.141f;
    static constexpr float kSkipCloseTime = 1.0f;
    // How far the tab hangs below the panel's edge while the panel is down.
    static constexpr float kTabDrop = 8;
    // The skip offer's two buttons, in the panel's space.
    static constexpr float kSkipRoundY = -72, kSkipLevelY = -147, kShortageY = -222;

    void startRound();
    void show();
    void hide();
    bool isPanelParked() const;
    bool isPanelDown() const;
    // On its way down (not yet down): it takes no taps and starts no round.
    bool isPanelComingDown() const;
    // The slot buttons visible and enabled, every other one hidden.
    void unlockButtons();
    void lockButtons();
    void unlockTriangle();

    void menuPressed(eng::Ref* sender);
    void playPressed(eng::Ref* sender);
    void restartPressed(eng::Ref* sender);
    void skipPressed(eng::Ref* sender);
    void nextPressed(eng::Ref* sender);
    void trianglePressed(eng::Ref* sender);
    // Back from the background: a round under way comes back paused with
    // the panel down, as if the triangle had been tapped, so it does not run
    // on before the player has found the game again.
    void pauseOnReturn();
    // The phone's back key: pulls the panel down where the triangle would,
    // or presses Menu where the panel offers it. False when it did nothing.
    bool backKeyPressed();

    // --- results ---------------------------------------------------------------
    // The result screen; t0 shifts its timeline.
    void levelComplete(float t0);
    void setAward(int level, int kind);
    void facebookPressed(eng::Ref* sender);

    // --- save and skip -----------------------------------------------------------
    void autoSave();
    void clearSave();
    void showSkip();
    void hideSkip();
    void stopSkipAction();
    void unlockSkipButtons();
    // Began call-back of both skip buttons.
    void skipRound(eng::Ref* button);
    void skipRoundComplete();
    void skipLevelComplete();
    void callLevelComplete();
    void getCheats(eng::Ref* sender);
    // A cheats reward arrived while the level runs.
    void getCheatsCallback(int kind, bool success, int count);
    void closeCheatsWindow(eng::Ref* sender);

    // Lets a word fly in letter by letter and out again; returns the time
    // until the last letter has gone.
    float animateLabelInOut(const std::string& text, eng::Node* holder, float fontSize, eng::Color3 colour,
                            float delay);

    // --- what the screen shows (bots and tests read these) -------------------------
    eng::Sprite* panel() const { return m_panel; }
    TouchableSprite* button(int index) const { return m_buttons[index]; }
    TouchableSprite* triangle() const { return m_triangle; }
    TouchableSprite* tapCatcher() const { return m_tapCatcher; }
    TouchableSprite* skipRoundButton() const { return m_skipRoundButton; }
    TouchableSprite* skipLevelButton() const { return m_skipLevelButton; }
    TouchableSprite* getCheatsButton() const { return m_getCheatsButton; }
    eng::ColorLayer* cover() const { return m_cover; }
    eng::Sprite* introHint() const { return m_introHint; }
    LabelTTF* introText() const { return m_introText; }
    eng::TextLabel* title() const { return m_title; }
    eng::Node* roundWordHolder() const { return m_roundWordHolder; }
    eng::Node* resultWordHolder() const { return m_resultWordHolder; }
    int dropDepthValue() const { return dropDepth; }

    void onEnter() override;
    void onExit() override;

  protected:
    DropMenu(const std::string& instructionText, Delegate play, Delegate restart, Delegate pause,
             Delegate resume, Delegate difficult);
    bool init() override;

  private:
    enum class ResultKind { Mistakes, Time, Score };
    // A report of the level that arrived while its round was paused.
    enum class HeldReport { None, Mistake, RoundFailed, RoundComplete };

    // Building.
    void buildOverlay();
    void buildPanel();
    void buildResults();
    void buildSkipControls();
    void buildCheatsWindow();
    void startLevelIntro();

    // Round flow.
    void onGo321(float delay);
    void onGo(float delay, bool animated);
    void onMistake(float delay);
    void onRoundFailed(float delay);
    void onRoundComplete(float delay);
    void failRoundPanel();
    void timeOneSec();
    // Runs a level call-back on a later frame (after `delay`).
    void callLevel(const Delegate& delegate, float delay = 0);
    eng::Action* after(float delay, std::function<void()> fn);
    // Keeps the report for the resume; true when it must not be handled now.
    bool holdWhilePaused(HeldReport report, float delay);
    void deliverHeldReport();
    // The end of a pause: the round's timers and the level carry on.
    void resumeRound(const Delegate& resume);
    // The tap catcher swallows every touch until `delay` has passed.
    void blockTouchesFor(float delay);
    // The skip offer of a third failure, unless the panel goes up first.
    void offerSkipAfter(float delay);
    void pauseRoundNodes();
    void resumeRoundNodes();
    std::string clockText(int seconds) const;

    // Panel geometry and motion.
    eng::Vec2 parkedPosition() const;
    eng::Vec2 bouncePosition() const;
    eng::Vec2 downPosition() const;
    void setRoundTitle();
    void placeTitle();
    // A box of the level, not the level's background, is shown under `at`.
    bool levelBoxUnder(eng::Vec2 at) const;
    void animatePanelDown();
    void animatePanelUp(float a);
    void setSlots(int left, int middle, int right);

    // Results.
    ResultKind resultKind() const;
    bool lowerIsBetter() const;
    // The far and near bound of each block of the bar for the result R.
    void blockBounds(int R, int (&far)[5], int (&near)[5]) const;
    int starCount(int R) const;
    const char* captionFormat() const;
    void showResultValue(int value);
    // Beside the share text, clear of the message's lines.
    void placeShareButton();
    void triangleRun();
    void triangleRunStep();
    void triangleEndRun();
    void triangleEndRun2();
    std::string resultMessage(int stars, bool markerStopped, bool award, float& y, float& size) const;

    // What the overlay asks of the menus and the application.
    int levelNumberFromMenu() const;
    // The menu's white background shows (whatever the skin says).
    bool menuBackgroundIsWhite() const;
    void startLevelMusic();
    void leaveToMenu();
    void goToNextLevelScene();
    void saveStarsAndUnlock(int stars);
    void recordAttempt(int stars, bool award);
    void showStatsBadge();
    int cheatsBalance() const;
    void spendCheats(int n);
    void shareAward();
    void inviteFriends();

    // Skip.
    eng::Vec2 getCheatsWaitPoint() const;
    void blinkShortage();
    // A skip that ends the attempt: its stars count at once, the save goes.
    void recordSkippedLevel();
    void rewriteCheatsLabel();
    void showCheatsWindow(const std::string& caption, const std::string& text);

    static DropMenu* m_sharedInstance;

    // --- state ---------------------------------------------------------------------
    int levelNumber = 1;
    std::string instructionText;
    int curRound = 0;
    int currentResult = 0;
    int finishResult = 0;
    int mistakeCount = 0;
    int secondsLeft = 0;
    int roundTimes[3] = {0, 0, 0};
    int ratings[3][5] = {};
    int totalRatings[5] = {1, 2, 3, 4, 5};
    bool mistakeResult = true;
    bool timeResult = false;
    bool ratingsSet = false;
    bool clockActive = false;
    bool roundStarted = false;
    bool roundRunning = false;
    // Seconds the rounds of this attempt have run (not paused, not between rounds).
    double playedSeconds = 0;
    bool roundOver = false;
    bool restartRequested = false;
    bool mistakeCounted = false;
    bool levelDone = false;
    bool skipped = false;
    bool firstTriangleTap = true;
    // The panel came down over a started round and the level has not been
    // resumed yet.
    bool paused = false;
    bool skipOfferOpen = false;
    bool panelDropping = false;
    HeldReport heldReport = HeldReport::None;
    float heldDelay = 0;

    Delegate playDelegate, restartDelegate, pauseDelegate, resumeDelegate, difficultDelegate,
        timeIsUpDelegate;

    // --- geometry ------------------------------------------------------------------
    eng::Size winSize;
    eng::Vec2 centre;
    eng::Size panelSize;
    eng::Vec2 pc; // panel centre in panel coordinates
    int dropDepth = 0;
    eng::Color3 clockColour{255, 255, 255};
    int slots[3] = {kMenuButton, -1, -1}; // left, middle, right (-1: empty)

    // --- overlay nodes ------------------------------------------------------------------
    AnimatedSprite* m_goSprite = nullptr;
    AnimatedSprite* m_countdownSprite = nullptr;
    eng::ColorLayer* m_cover = nullptr;
    eng::Sprite* m_levelBackground = nullptr;
    eng::Sprite* m_introHint = nullptr;
    LabelTTF* m_introText = nullptr;
    eng::Node* m_roundWordHolder = nullptr;
    eng::BitmapLabel* m_failureWord = nullptr;
    TouchableSprite* m_tapCatcher = nullptr;
    eng::GradientLayer* m_shade = nullptr;
    eng::Node* m_resultWordHolder = nullptr;
    eng::Sprite* m_panel = nullptr;
    eng::Sprite* m_clockBackground = nullptr;
    eng::BitmapLabel* m_clockLabel = nullptr;
    TouchableSprite* m_cheatsWindow = nullptr;
    eng::TextLabel* m_cheatsCaption = nullptr;
    LabelTTF* m_cheatsInfo = nullptr;

    // --- panel nodes -------------------------------------------------------------------
    eng::Sprite* m_panelShade = nullptr;
    eng::Sprite* m_separator = nullptr;
    TouchableSprite* m_triangle = nullptr;
    TouchableSprite* m_buttons[kButtonCount] = {};
    LabelTTF* m_instructionLabel = nullptr;
    eng::TextLabel* m_title = nullptr;

    // --- result group ---------------------------------------------------------------------
    eng::Node* m_resultGroup = nullptr;
    eng::Sprite* m_resultSeparator = nullptr;
    LabelTTF* m_message = nullptr;
    eng::TextLabel* m_shareText = nullptr;
    eng::TextLabel* m_caption = nullptr;
    eng::Sprite* m_medal = nullptr;
    eng::Sprite* m_ribbon = nullptr;
    TouchableSprite* m_shareButton = nullptr;
    AnimatedSprite* m_redFlips[5] = {};
    AnimatedSprite* m_greyFlips[5] = {};
    eng::TextLabel* m_blockNumbers[5] = {};
    AnimatedSprite* m_glow = nullptr;
    eng::Sprite* m_marker = nullptr;
    eng::TextLabel* m_markerValue = nullptr;
    eng::Vec2 m_shareButtonPlace;
    float blockX[5] = {};
    float blockWidth = 72;
    int farBound[5] = {};
    int nearBound[5] = {};

    // --- skip controls -----------------------------------------------------------------------
    TouchableSprite* m_skipRoundButton = nullptr;
    TouchableSprite* m_skipLevelButton = nullptr;
    TouchableSprite* m_getCheatsButton = nullptr;
    eng::BitmapLabel* m_skipRoundLabel = nullptr;
    eng::BitmapLabel* m_skipLevelLabel = nullptr;
    eng::BitmapLabel* m_getCheatsLabel = nullptr;
    eng::BitmapLabel* m_cheatsLabel = nullptr;
    eng::BitmapLabel* m_shortageLabel = nullptr;
};
