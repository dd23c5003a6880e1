/*
 * Draws the main menu as a wall of blocks around the screen centre and runs its buttons, windows
 * and idle animations. One kept scene holds the layer, and static calls reach it through a shared
 * pointer set while it is built. Building leaves the wall transparent and locked; blocksIn fades
 * it in, starts the timers and unlocks it, and animateBlocksOut fades it out again before another
 * menu's blocks come in. Delayed steps run as actions on the layer, and leaving stops them, so a
 * press handler must schedule the next menu after calling animateBlocksOut.
 */
#include "Menus/MainMenu.h"

#include <algorithm>

#include "GameApplication.h"
#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "History/Workout.h"
#include "HostCalls.h"
#include "Menus/LevelMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/MenuWindow.h"
#include "Menus/MusicFades.h"
#include "Menus/SettingsMenu.h"
#include "Menus/StatsMenu.h"
#include "Menus/WorkoutMenu.h"
#include "Settings.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ColorLayer.h"
#include "engine/FrameAnimation.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SpriteBatch.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"
#include "engine/TouchDispatcher.h"
#include "social/SocialService.h"

using eng::CallBack;
using eng::Delay;
using eng::FadeTo;
using eng::RefPtr;
using eng::Sequence;
using eng::Vec2;

// The scene pointer owns a reference, taken in scene(); the menu pointer below owns nothing and is
// cleared when its menu is destroyed.
eng::Scene* MainMenu::m_sharedScene = nullptr;
MainMenu* MainMenu::m_sharedMainMenu = nullptr;

namespace {
// Touch delegates of equal priority are asked in the order they were added,
// so a widget lying on top of another is given a priority one step earlier.
constexpr int kBlockPriority = TouchPriority::kWidget;
constexpr int kOnBlockPriority = kBlockPriority - 1;
constexpr int kLabelPriority = TouchPriority::kWindow;
// The first-run notice lies over the labels, its OK button over the notice.
constexpr int kNoticePriority = kLabelPriority - 1;
constexpr int kOnNoticePriority = kNoticePriority - 1;
// The about window lies over everything.
constexpr int kAboutPriority = kOnNoticePriority - 1;
// The reward window may open over the level menu or the statistics screen:
// it is drawn over those layers and asked before their buttons.
constexpr int kInfoPriority = kOnBlockPriority - 1;
// Over the wall, but under the edge shade and glow, which are added at 4, the tap sparks at 5 and
// the about window at 10.
constexpr int kInfoZ = 3;
constexpr const char* kSheet = "mainmenu_android.plist";
constexpr const char* kSheetImage = "mainmenu_android.png";
constexpr const char* kEffects[] = {"red_dot.mp3", "clik1.mp3", "cube_flip.mp3", "menu_tap.mp3",
                                    "game_menu_tap.mp3"};
constexpr const char* kTapSound = "menu_tap.mp3";

// Action tags on the layer.
constexpr int kBlinkTag = 5;
constexpr int kRotateTag = 14;
constexpr int kQuestionBlinkTag = 31;
constexpr int kBadgePulseTag = 32;

struct WallBlock {
    Vec2 offset;
    const char* frame;
};
// Offsets are from the screen centre. The blocks enter m_blocks first and in this order, so a
// row's place here is also its block number: row 1, at (-384, -128), is the skin switch. The
// constants below and buttonPointIndex count on that, so moving a row means changing them too.
constexpr WallBlock kWall[MainMenu::kBlockCount] = {
    {{-128, 128}, "1x1_grey_s-1.png"},  {{-384, -128}, "1x1_red_s.png"},   {{256, 256}, "1x1_red_s.png"},
    {{0, -128}, "1x1_grey_s-1.png"},    {{256, 64}, "1x2h_grey_s-1.png"},  {{-192, -128}, "1x2w_grey.png"},
    {{384, 0}, "1x3h_grey.png"},        {{-317, -256}, "1x4w_grey_s.png"}, {{-256, 256}, "1x3w_red_s.png"},
    {{192, -128}, "1x2w_grey_s-2.png"}, {{0, 0}, "1x3w_red_s.png"},        {{128, -256}, "1x3w_grey_s.png"},
    {{509, -64}, "1x4h_grey_s-1.png"},  {{-509, 64}, "1x4h_grey_s-2.png"}, {{64, 192}, "2x2_grey-1.png"},
    {{-320, 64}, "2x2_grey-2.png"},     {{446, 256}, "1x2w_grey_s-1.png"}, {{384, -256}, "1x1_grey_s-1.png"},
};
// Row 11 lies at (128, -256), the same spot where the share and invite labels are placed.
constexpr int kShareBlock = 11;
constexpr int kSkinBlock = 1;
constexpr int kLogoBlock = 2;

// Label stem (lit frames "%s0.png" / "%s1.png"), or a single frame.
constexpr const char* kButtonStems[MainMenu::kButtonCount] = {
    "t_question", "korvel_logo", "t_play", "t_stats", nullptr, "t_settings", "t_workout"};
// The wall's first five buttons flicker on their own. Buttons added since
// draw no random numbers, so a seeded run (--seed, the tests) draws the same
// numbers for everything after the menu: the gear shows and goes with its
// block, the WORKOUT label flickers with fixed steps.
constexpr int kFlickeringButtons = 5;
constexpr const char* kFacebookCube = "1x1_facebook_s.png";
constexpr const char* kShadowFrames[MainMenu::kButtonCount] = {
    "1x1_grey_s-1.png", "1x1_grey_s-1.png", "1x3w_grey_s.png",  "1x3w_grey_s.png",
    "1x1_grey_s-1.png", "1x1_grey_s-1.png", "1x2w_grey_s-2.png"};

constexpr const char* kWarningText =
    "ZINTARA IS EASY TO PLAY BUT HARD TO MASTER.\nYOU NEED TO HAVE GOOD REACTION, MEMORY AND\n"
    "CONCENTRATION TO WIN. DON\u2019T HESITATE TO USE CHEATS\nIF YOU STUCK ON SOME LEVEL. YOU MAY GET AWARD\n"
    "ON EVERY LEVEL YOU COMPLETED PERFECTLY.\nCOMPARE YOUR RESULTS AND AWARDS\nWITH YOUR FRIENDS! GOOD LUCK!";
// Ends in a line break because twitterPressed appends the store link to it.
constexpr const char* kTweetText =
    "Zintara - Unique series of exciting mini-games!\nTest and train your brain!\n";

constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kBlack{0, 0, 0};

void playEffect(const char* name) {
    eng::Audio::device().playEffect(name, false);
}

// Nothing happens until a node runs the returned action. Stopping that node's actions before the
// time is up drops the callback, which is how leaving the menu cancels its pending steps.
RefPtr<eng::Action> later(double seconds, std::function<void()> fn) {
    return Sequence::create({Delay::create(seconds), CallBack::create(std::move(fn))});
}

// The WORKOUT label came after the wall's other buttons. Its flicker has
// fixed steps, drawn from no random number, so the wall's own flicker (and
// every run replayed with a seed) goes on as it did before it.
void steadyFlickerIn(eng::Node* label, double delay) {
    label->setOpacity(0);
    // After the delay it waits 0.25 seconds, rises to 170, dips to 50 and ends fully lit, 0.49
    // seconds past the delay in total.
    label->runAction(Sequence::create({Delay::create(delay + 0.25), FadeTo::create(0.07, 170),
                                       FadeTo::create(0.1, 50), FadeTo::create(0.07, 255)}));
}

void steadyFlickerOutCopy(eng::Node* copy, eng::Node* label) {
    copy->setOpacity(255);
    copy->runAction(Sequence::create(
        {Delay::create(0.45), FadeTo::create(0.1, 50), FadeTo::create(0.07, 170), FadeTo::create(0.07, 0)}));
    label->runAction(Sequence::create({Delay::create(0.42), FadeTo::create(0.07, 0)}));
}

// Both ends are included and numbers are padded to three digits: 0 to 15 gives sixteen names, from
// logolike_000.png to logolike_015.png.
std::vector<std::string> frameNames(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(eng::format("logolike_%03d.png", i));
    return names;
}
} // namespace

// --- the kept scene ------------------------------------------------------------------

eng::Scene* MainMenu::scene() {
    if (!m_sharedScene) {
        RefPtr<eng::Scene> s = eng::Scene::createWith<MainMenu>();
        // Held by a plain pointer with its own reference, so it outlives every
        // replacement and is never torn down during process exit.
        s->retain();
        m_sharedScene = s.get();
    }
    return m_sharedScene;
}

RefPtr<MainMenu> MainMenu::create() {
    return eng::makeRef<MainMenu>();
}

// Null until a menu has been built and again after it is gone, so static calls that need the layer
// test the pointer first.
MainMenu* MainMenu::sharedInstance() {
    return m_sharedMainMenu;
}

// True from the start of blocksIn to the start of animateBlocksOut, so it already holds while the
// wall is still fading in.
bool MainMenu::mainMenuIsVisible() {
    return m_sharedMainMenu && m_sharedMainMenu->m_visible;
}

// Gives back the reference taken in scene(), so the next call there builds a fresh menu. The menu
// pointer is cleared first, so nothing can reach the layer through it while it is being released.
void MainMenu::dropSharedSceneForTests() {
    m_sharedMainMenu = nullptr;
    if (m_sharedScene)
        m_sharedScene->release();
    m_sharedScene = nullptr;
}

MainMenu::~MainMenu() {
    // A newer menu may have taken over the pointer while being built; clearing it without this
    // test would cut that one off.
    if (m_sharedMainMenu == this)
        m_sharedMainMenu = nullptr;
}

// Wall blocks come first in m_blocks, followed by plain sprites such as the badge and the edge
// bars. For those the cast gives null, so the index must be that of a wall block; one past the end
// of the list is not a valid argument either.
TouchableSprite* MainMenu::block(int index) const {
    return dynamic_cast<TouchableSprite*>(m_blocks.at(static_cast<size_t>(index)));
}

// --- building --------------------------------------------------------------------------

bool MainMenu::init() {
    if (!eng::Layer::init())
        return false;
    initSceneGraphic();
    return true;
}

// Adds shadows, blocks and labels in the order they lie on one another. The order of the steps
// matters elsewhere too: the buttons and the share and invite labels must exist before
// setShareAction, and the wall blocks before any call to block().
void MainMenu::initSceneGraphic() {
    m_sharedMainMenu = this;
    m_win = eng::SceneManager::instance().windowSize();
    m_cx = m_win.width / 2;
    m_cy = m_win.height / 2;

    // The sprites below that are made by frame name take their frames from this sheet, so it is
    // loaded before them.
    eng::SpriteFrameCache::instance().addSheet(kSheet);
    addChild(eng::SpriteBatch::create(kSheetImage, 29));
    // The wall and every menu screen on it stand still most of the time: a
    // frame like the one before is put back rather than drawn again.
    setStaticLayer(true);

    // The sheet is 500 larger than the window in both directions and shifted by half of that, so
    // it reaches 250 past each edge.
    auto bg = eng::ColorLayer::create({255, 255, 255, 255}, m_win.width + 500, m_win.height + 500);
    bg->setPosition(-250, -250);
    // Whether this layer is visible is also the menu's record of the current skin: changeSkin
    // reads it to decide which way to switch.
    bg->setVisible(!HostCalls::isBlackSkin());
    // Plain pointers like this one are kept beside the child list, not instead of it. They are
    // good as long as the node remains a child of the layer.
    m_background = bg.get();
    addChild(bg, -1);

    for (int i = 0; i < kButtonCount; ++i) {
        auto s = eng::Sprite::createWithFrameName(kShadowFrames[i]);
        // buttonPointIndex gives the wall block a button lies on, so a shadow, its block and its
        // label share one position.
        s->setPosition(Vec2(m_cx, m_cy) + kWall[buttonPointIndex[i]].offset);
        s->setOpacity(0);
        m_shadows[i] = s.get();
        addChild(s);
    }
    for (const WallBlock& b : kWall) {
        auto block = TouchableSprite::createWithFrame(b.frame, 0, 0, 0, true, true, kBlockPriority, true);
        block->setPosition(Vec2(m_cx, m_cy) + b.offset);
        // Blocks start clear and are brought up later by blocksIn.
        block->setOpacity(0);
        m_blocks.add(block);
        addChild(block);
    }

    auto badge = eng::Sprite::create("badge.png");
    badge->setPosition(m_cx - 63, m_cy + 189);
    badge->setOpacity(0);
    badge->setVisible(HostCalls::isStatsBadgePresent());
    m_badge = badge.get();
    // Added after the wall blocks so their numbers stay as in kWall. Being in this list makes the
    // badge flicker in and out with the wall; whether it is shown at all is up to its visible
    // flag.
    m_blocks.add(badge);
    addChild(badge);

    const std::pair<float, uint8_t> bars[2] = {{m_cy + 341, 165}, {m_cy - 341, 214}};
    for (auto [y, grey] : bars) {
        auto bar = eng::Sprite::create("edge_up_down.png");
        bar->setPosition(m_cx, y);
        bar->setColor({grey, grey, grey});
        bar->setOpacity(0);
        m_blocks.add(bar);
        addChild(bar);
    }

    for (int i = 0; i < kButtonCount; ++i) {
        RefPtr<TouchableSprite> label;
        // Button 4 has no stem: it shows a single cube frame and gets no lit texture.
        if (kButtonStems[i]) {
            label = TouchableSprite::createWithFrame(eng::format("%s0.png", kButtonStems[i]), 0, 0, 0, true,
                                                     false, kLabelPriority, true);
            label->setLitTexture(eng::format("%s1.png", kButtonStems[i]));
        } else {
            label =
                TouchableSprite::createWithFrame(kFacebookCube, 0, 0, 0, true, false, kLabelPriority, true);
        }
        label->setPosition(Vec2(m_cx, m_cy) + kWall[buttonPointIndex[i]].offset);
        label->setOpacity(0);
        m_buttons[i] = label.get();
        addChild(label);
    }
    m_questionLabel = m_buttons[0];
    // The skin switch and the logo cube are pressed as blocks; the others by their labels.
    TouchableSprite* skin = block(kSkinBlock);
    skin->setIsButton(true);
    // The last argument is what the handler receives as its sender.
    skin->setEndedAction(this, &MainMenu::changeSkin, skin);
    TouchableSprite* logo = block(kLogoBlock);
    logo->setIsButton(true);
    logo->setEndedAction(this, &MainMenu::logoPressed, logo);
    m_buttons[2]->setIsButton(true);
    // The label is what gets pressed, but the handler is given the block beneath it.
    // animateBlocksOut compares the sender with the entries of m_blocks to find the one to hold
    // longest, and a label is not among them.
    m_buttons[2]->setEndedAction(this, &MainMenu::playPressed, block(buttonPointIndex[2]));
    m_buttons[3]->setIsButton(true);
    m_buttons[3]->setEndedAction(this, &MainMenu::statsPressed, block(buttonPointIndex[3]));
    // Its action is set further down by setShareAction, since it depends on whether the link has
    // been shared.
    m_buttons[4]->setIsButton(true);
    m_buttons[kSettingsButton]->setIsButton(true);
    m_buttons[kSettingsButton]->setEndedAction(this, &MainMenu::settingsPressed,
                                               block(buttonPointIndex[kSettingsButton]));
    m_buttons[kWorkoutButton]->setIsButton(true);
    m_buttons[kWorkoutButton]->setEndedAction(this, &MainMenu::workoutPressed,
                                              block(buttonPointIndex[kWorkoutButton]));

    auto marker = eng::Sprite::createWithFrameName("white_marker.png");
    marker->setRotation(270);
    marker->setPosition(m_cx + 342, m_cy - 248);
    marker->setOpacity(0);
    m_blocks.add(marker);
    addChild(marker);

    auto share = eng::Sprite::createWithFrameName("t_share.png");
    auto invite = eng::Sprite::createWithFrameName("t_invite.png");
    // Both labels take the same place and fade with the wall; setShareAction decides which of the
    // two is visible.
    for (auto& l : {share, invite}) {
        l->setPosition(m_cx + 128, m_cy - 256);
        l->setOpacity(0);
        m_blocks.add(l);
        addChild(l);
    }
    m_shareLabel = share.get();

    // New players take the "?" for help: each press names the skin it turns
    // on, on the empty block beside it.
    auto skinName = eng::TextLabel::create("", "imagine_font.ttf", 30);
    skinName->setColor({255, 0, 0});
    skinName->setPosition(m_cx - 193, m_cy - 128);
    skinName->setOpacity(0);
    m_skinName = skinName.get();
    addChild(skinName);
    m_inviteLabel = invite.get();

    // 1. Share the store link once; after its reward the same buttons invite friends.
    setShareAction(HostCalls::fbLinkIsShared());

    // 2. The logo label has no width; its height tells which way the cube turns next.
    m_buttons[1]->setScale(0);
    // The first half-turn runs through frames 0 to 15, the second through 16 to 29 and then back
    // to frame 0, the face that blocksIn sets at the start.
    m_logoTurnA = frameNames(0, 15);
    m_logoTurnB = frameNames(16, 29);
    m_logoTurnB.push_back("logolike_000.png");

    auto shade = eng::Sprite::create("edge_dodge.png");
    shade->setPosition(m_cx, m_cy);
    shade->setOpacity(190);
    shade->setBlendFunc(eng::BlendFunc::multiply());
    m_edgeShade = shade.get();
    addChild(shade, 4);
    auto glow = eng::Sprite::create("center_burn.png");
    // Places the glow's top edge 360 above the centre whatever its height: one 200 high gets its
    // middle at 260.
    glow->setPosition(m_cx, m_cy + 360 - glow->getContentSize().height / 2);
    glow->setBlendFunc(eng::BlendFunc::alphaAdditive());
    m_centreGlow = glow.get();
    addChild(glow, 4);

    // 3. The wall comes in once the launch cross-fade is over; the music starts now.
    lockButtons();
    // blocksIn unlocks the buttons a second after it starts, so the wall takes no presses for the
    // first 2.25 seconds.
    runAction(later(1.25, [] {
        animateBlocksIn();
        playToLevelMusic();
    }));
    MusicFades::playLevelMusic();

    // 4. The first-run notice is remembered at once, so it never shows twice.
    if (!HostCalls::isWarningPresent()) {
        buildWarningWindow();
        HostCalls::setWarningPresent();
        showWindow(m_warningWindow, 2);
        // From the moment it starts to fade in, the notice and its OK take
        // the taps on them: one on the OK while it fades closes it and never
        // reaches the wall's block beneath (the settings gear).
        TouchableSprite* notice = m_warningWindow;
        runAction(later(2, [notice] { takesTapsWhileFaded(notice, true); }));
    }
    // 5.
    buildInfoWindow();
    // Today's workout is fixed now, before this run unlocks anything; no
    // level of it is being played yet.
    Workout::today();
    Workout::setPlaying(0);
    // 6. The about window is built on first use.
    m_aboutWindow = nullptr;
    m_aboutOpen = false;
}

void MainMenu::buildWarningWindow() {
    auto window = MenuWindow::create({m_cx, m_cy - 5}, kNoticePriority,
                                     {.caption = "WARNING!",
                                      .captionSize = 40,
                                      .captionBelowTop = 85,
                                      .body = kWarningText,
                                      .bodySize = 22,
                                      .lineGap = 6,
                                      .bodyAboveMiddle = 115});
    // The OK button passes the window as the sender, so warningOkPressed knows what to fade out.
    MenuWindow::addOkButton(window.get(), 78, kOnNoticePriority)
        ->setEndedAction(this, &MainMenu::warningOkPressed, window.get());
    m_warningWindow = window.get();
    addChild(window);
}

// Built once, empty and hidden. closeConfirmWindow later finds the caption and the text by their
// tags and fills them in, and openWindowAfterAppstore makes them visible. A tap on the window
// closes it.
void MainMenu::buildInfoWindow() {
    auto window =
        TouchableSprite::createWithFile("small_window.png", 0, 0, 0, true, true, kInfoPriority, true);
    window->setPosition(m_cx, m_cy);
    window->setVisible(false);
    // Clear as well as hidden: a hidden widget would still take touches.
    window->setOpacity(0);
    window->setEndedAction(this, &MainMenu::closeCheatsWindow, window.get());
    const eng::Size ws = window->getContentSize();

    auto caption = eng::TextLabel::create("", "imagine_font.ttf", 30);
    caption->setColor(kRed);
    caption->setPosition(ws.width / 2, ws.height / 2 + 75);
    caption->setVisible(false);
    window->addChild(caption, 0, kInfoCaptionTag);

    auto text = LabelTTF::create("", "avant_garde_book.ttf", 24, 10);
    text->setColor(kBlack);
    text->setPosition(ws.width / 2, ws.height / 2);
    text->setVisible(false);
    window->addChild(text, 0, kInfoTextTag);

    m_infoWindow = window.get();
    addChild(window, kInfoZ, kInfoWindowTag);
}

// The window starts at scale 0 and each promotion icon at width 0, with a card back in the same
// place. Opening grows the window, then narrows each back to nothing and widens its icon, which
// looks like a card being turned over.
void MainMenu::buildAboutWindow() {
    auto window = eng::Sprite::create("about_menu_window.png");
    window->setPosition(m_cx + 1, m_cy - 5);
    window->setScale(0);
    const eng::Size ws = window->getContentSize();

    for (int i = 0; i < 4; ++i) {
        // Icons stand 120 apart, at -190, -70, 50 and 170 from the middle of the window.
        const Vec2 at(ws.width / 2 + static_cast<float>(i - 2) * 120 + 50, 0.235f * ws.height);
        auto promo = TouchableSprite::createWithFile(eng::format("promo_icon%d.png", i + 1), 0, 0, 0, true,
                                                     true, kAboutPriority, true);
        promo->setPosition(at);
        promo->setScaleX(0);
        promo->setEndedAction(this, &MainMenu::promotionPressed, promo.get());
        // The tag carries the icon's number: promotionPressed subtracts the base to pick the link,
        // and showIconWithTag uses it to find the icon whose back has just closed.
        window->addChild(promo, 0, kPromotionTag + i);
        auto back = eng::Sprite::create("icon_back.png");
        back->setPosition(at);
        window->addChild(back, 0, kCardBackTag + i);
    }
    struct Social {
        const char* image;
        void (MainMenu::*fn)(eng::Ref*);
    };
    const Social social[3] = {{"button_twitter.png", &MainMenu::twitterPressed},
                              {"button_rate.png", &MainMenu::ratePressed},
                              {"button_facebook.png", &MainMenu::facebookPressed}};
    for (int i = 0; i < 3; ++i) {
        auto b = TouchableSprite::createWithFile(social[i].image, 0, 0, 0, true, true, kAboutPriority, true);
        // Offsets from the middle are -200, 0 and 200.
        b->setPosition(ws.width / 2 + static_cast<float>(i - 1) * 200, 0.55f * ws.height);
        b->setEndedAction(this, social[i].fn, b.get());
        window->addChild(b, 0, kSocialButtonTag + i);
    }
    m_aboutWindow = window.get();
    addChild(window, 10);
    // A closed window stays a child of the layer at scale 0, so its buttons are switched off until
    // openAboutWindow turns them on.
    setAboutWindowButtonsEnable(false);
}

// The share block and the label on button 4 do the same thing, so both get the new handler
// together. Either way the block beneath is the sender, and just one of the two captions is left
// visible. Called once while building, and again when a reward changes sharing into inviting.
void MainMenu::setShareAction(bool invite) {
    auto fn = invite ? &MainMenu::inviteFBFriendPressed : &MainMenu::shareFBLinkPressed;
    TouchableSprite* shareBlock = block(kShareBlock);
    shareBlock->setEndedAction(this, fn, shareBlock);
    m_buttons[4]->setEndedAction(this, fn, block(buttonPointIndex[4]));
    m_shareLabel->setVisible(!invite);
    m_inviteLabel->setVisible(invite);
}

// --- stage and touches -----------------------------------------------------------------

void MainMenu::onEnter() {
    eng::Layer::onEnter();
    // Sounds are loaded on each entry and unloaded in onExit, so they take up memory just while
    // the menu is on stage.
    auto& audio = eng::Audio::device();
    for (const char* e : kEffects)
        audio.preloadEffect(e);
    audio.preloadMusic(MusicFades::kMenuMusic);
    eng::TouchDispatcher::instance().add(this, TouchPriority::kMenuWatcher, false);
    // Without an application object there is nobody to receive the social replies, so the
    // delegates are left as they are.
    if (GameApplication* app = GameApplication::instance()) {
        auto& service = social::SocialService::shared();
        service.setFacebookDelegate(app);
        service.setTwitterDelegate(app);
    }
}

// Takes back the touch registration and the loaded sounds. The layer itself outlives its time on
// stage, so sparks that are still fading are removed here and not left over for the next entry.
void MainMenu::onExit() {
    eng::TouchDispatcher::instance().remove(this);
    for (const char* e : kEffects)
        eng::Audio::device().unloadEffect(e);
    stopTapSprites();
    eng::Layer::onExit();
}

void MainMenu::stopTapSprites() {
    for (eng::Sprite* s : m_tapSprites) {
        // Stopping the actions first drops the spark's own callback, which would otherwise erase
        // from the list being walked here and remove the sprite a second time.
        s->stopAllActions();
        s->removeFromParent(true);
    }
    m_tapSprites.clear();
}

// Sees touches as they begin. While the about window is fully open the touch closes it and draws
// no spark; otherwise a spark appears at the finger. It returns false in both cases.
bool MainMenu::touchBegan(const eng::Touch& touch) {
    if (m_aboutOpen) {
        // Cleared before the closing animation starts, so a second touch during it draws a spark
        // and does not begin the closing again.
        m_aboutOpen = false;
        closeAboutWindow();
        return false;
    }
    auto spark = eng::Sprite::create("universal_tap.png");
    spark->setBlendFunc(eng::BlendFunc::additive());
    spark->setPosition(touch.location);
    eng::Sprite* raw = spark.get();
    m_tapSprites.push_back(raw);
    addChild(spark, 5);
    // The pointer leaves the list before the sprite is removed, since removal may destroy it.
    // After half a second of fading the spark thus leaves no trace in m_tapSprites.
    raw->runAction(Sequence::create({eng::FadeOut::create(0.5), CallBack::create([this, raw] {
                                         std::erase(m_tapSprites, raw);
                                         raw->removeFromParent(true);
                                     })}));
    return false;
}

// --- the screen --------------------------------------------------------------------------

void MainMenu::animateBlocksIn() {
    if (m_sharedMainMenu)
        m_sharedMainMenu->blocksIn();
}

// Brings the wall up and resets what an earlier animateBlocksOut left behind, so it can run again
// after each departure. Labels and shadows wait for their own block, and the repeating effects are
// started last.
void MainMenu::blocksIn() {
    // 1.
    m_visible = true;
    // The question mark blinks and the logo label has no width, so their shadows stay hidden while
    // the wall is up. animateBlocksOut shows them again for the fade.
    m_shadows[0]->setVisible(false);
    m_shadows[1]->setVisible(false);
    // The cube's face and the label's height must agree: frame 0 with height 1 makes rotateBlock
    // begin with the first half-turn.
    block(kLogoBlock)->setFrameByName("logolike_000.png");
    m_buttons[1]->setScaleY(1);

    // 2. Each block settles on its own; a button's shadow and label follow its block.
    for (size_t i = 0; i < m_blocks.count(); ++i) {
        // The time at which this block has finished flickering; what lies on it or under it is
        // delayed by that much.
        const double settle = MenuAnimation::flickerIn(m_blocks.at(i)).settle();
        for (int b = 0; b < kButtonCount; ++b) {
            // Looks up the button lying on block i. A block without a button matches nothing and
            // simply flickers by itself.
            if (buttonPointIndex[b] != static_cast<int>(i))
                continue;
            eng::Sprite* shade = m_shadows[b];
            // Raised after the block has settled, as an opaque shadow would show through a block
            // that is still half clear.
            shade->runAction(later(settle, [shade] { shade->setOpacity(255); }));
            if (b < kFlickeringButtons) {
                MenuAnimation::flickerIn(m_buttons[b], settle + MenuAnimation::random01() * 0.5);
            } else if (b == kWorkoutButton) {
                steadyFlickerIn(m_buttons[b], settle);
            } else {
                TouchableSprite* label = m_buttons[b];
                label->stopAllActions();
                label->setOpacity(0);
                label->runAction(later(settle, [label] { label->setOpacity(255); }));
            }
        }
    }

    // 3.
    afterDelay(static_cast<double>(eng::arc4random() & 1) + 0.5, kBlinkTag, &MainMenu::blinkRandomBlock);
    afterDelay(static_cast<double>(eng::arc4random() % 5) + 1, kRotateTag, &MainMenu::rotateBlock);
    // Runs on the layer, so leaving the menu within this second cancels it and the wall stays
    // locked.
    runAction(later(1.0, [this] { unlockButtons(); }));

    // 4. The question mark comes and goes every few seconds.
    std::vector<RefPtr<eng::Action>> blink{Delay::create(4)};
    for (auto& a : MenuAnimation::flickerInFades(255))
        blink.push_back(a);
    blink.push_back(Delay::create(4));
    for (auto& a : MenuAnimation::flickerInFades(0))
        blink.push_back(a);
    auto forever = eng::RepeatForever::create(Sequence::create(std::move(blink)));
    forever->setTag(kQuestionBlinkTag);
    // The blink repeats without end, so one left from an earlier call is removed before the new
    // one starts; two at once would fight over the opacity. The badge's pulse below is treated the
    // same way.
    m_questionLabel->stopActionByTag(kQuestionBlinkTag);
    m_questionLabel->runAction(forever);

    // 5.
    auto pulse = eng::RepeatForever::create(
        Sequence::create({eng::ScaleTo::create(0.3, 0.9f), eng::ScaleTo::create(0.3, 1.05f),
                          eng::ScaleTo::create(0.3, 1.0f)}));
    pulse->setTag(kBadgePulseTag);
    m_badge->stopActionByTag(kBadgePulseTag);
    m_badge->runAction(pulse);
}

// Runs the method once. A repeating effect comes from the method calling this again at its end,
// and stopping the layer's actions breaks that chain.
void MainMenu::afterDelay(double seconds, int tag, void (MainMenu::*fn)()) {
    auto a = later(seconds, [this, fn] { (this->*fn)(); });
    a->setTag(tag);
    runAction(a);
}

void MainMenu::blinkRandomBlock() {
    playBlinkMusic();
    // The pick covers the whole list, so the badge, the edge bars, the marker or a share label may
    // be chosen as well as a wall block.
    eng::Node* n = m_blocks.at(static_cast<size_t>(eng::lrand48() % static_cast<long>(m_blocks.count())));
    auto u = [] { return MenuAnimation::random01(); };
    auto level = [](double f) { return static_cast<uint8_t>(f * 255); };
    // Dims, brightens, dims again and slowly returns to full. With a random value of 0.5 the first
    // step takes 0.06 seconds and goes to 0.45 of full, which is 114 after truncation.
    n->runAction(Sequence::create({FadeTo::create((1 + u()) * 0.04, level(0.35 + 0.2 * u())),
                                   FadeTo::create((1 + u()) * 0.06, level(0.8 + 0.1 * u())),
                                   FadeTo::create((1 + u()) * 0.04, level(0.2 + 0.2 * u())),
                                   FadeTo::create((1 + u()) * 0.5, 255)}));
    // The next blink follows in 3 to 7 seconds.
    afterDelay(static_cast<double>(eng::arc4random() % 5) + 3, kBlinkTag, &MainMenu::blinkRandomBlock);
}

void MainMenu::rotateBlock() {
    playEffect("cube_flip.mp3");
    TouchableSprite* cube = block(kLogoBlock);
    TouchableSprite* logo = m_buttons[1];
    // The label's height is the record of which face is showing. Its width is 0 in both states, so
    // the change of height cannot be seen.
    if (logo->getScaleY() != 0) {
        cube->runAction(eng::FrameAnimation::createWithNames(m_logoTurnA, 0.033));
        logo->setScale(0);
    } else {
        cube->runAction(eng::FrameAnimation::createWithNames(m_logoTurnB, 0.033));
        // The height comes back as the last frame arrives: fourteen frames of 0.033 seconds take
        // 0.462.
        cube->runAction(later(0.465, [logo] {
            logo->setScaleX(0);
            logo->setScaleY(1);
        }));
    }
    // The next turn is 5 to 9 seconds away, well past the half second a turn lasts, so two turns
    // do not overlap.
    afterDelay(static_cast<double>(eng::arc4random() % 5) + 5, kRotateTag, &MainMenu::rotateBlock);
}

// Fades the wall out and stops its timers. The sender should be the wall block under the pressed
// button: it is held and fades last, together with its label and shadow. With a sender that is not
// in the wall, all blocks flicker out alike.
void MainMenu::animateBlocksOut(eng::Ref* sender) {
    // 1.
    m_visible = false;
    m_shadows[0]->setVisible(true);
    m_shadows[1]->setVisible(true);
    playToLevelMusic();
    // The notice may still be open, or still waiting to fade in, when the menu is left.
    if (m_warningWindow)
        warningOkPressed(m_warningWindow);
    // Ends the blink and turn timers and a pending unlock. It also drops the timer that lets the
    // notice take taps, which would otherwise undo the call above. Whatever is to happen after
    // leaving must be scheduled later than this.
    stopAllActions();
    lockButtons();
    block(kLogoBlock)->setScaleX(1);
    // The question mark's endless blink must not bring it back.
    m_questionLabel->stopAllActions();

    // 2.
    for (const RefPtr<eng::Node>& element : m_blocks) {
        eng::Node* n = element.get();
        // The hold and the fade add up to 1.1 seconds here, and so do the 0.7 and 0.4 used for the
        // label and the shadow below, so the three go out together.
        if (n == sender)
            MenuAnimation::holdAndFadeOut(n, 0.6, 0.5);
        else
            MenuAnimation::flickerOut(n);
    }
    // 3.
    for (int b = 0; b < kButtonCount; ++b) {
        eng::Node* under = m_blocks.at(static_cast<size_t>(buttonPointIndex[b]));
        if (under == sender) {
            MenuAnimation::holdAndFadeOut(m_shadows[b], 0.7, 0.4);
            MenuAnimation::holdAndFadeOut(m_buttons[b], 0.7, 0.4);
        } else if (b < kFlickeringButtons) {
            MenuAnimation::flickerOutCopy(m_shadows[b], m_buttons[b]);
            under->runAction(FadeTo::create(0.2, 0));
        } else if (b == kWorkoutButton) {
            // The shadow stands in for the block: it goes to full and flickers out over 0.69
            // seconds, while the block itself is gone after 0.2.
            steadyFlickerOutCopy(m_shadows[b], m_buttons[b]);
            under->runAction(FadeTo::create(0.2, 0));
        } else {
            for (eng::Node* n :
                 {under, static_cast<eng::Node*>(m_shadows[b]), static_cast<eng::Node*>(m_buttons[b])})
                n->runAction(FadeTo::create(0.2, 0));
        }
    }
    // 4.
    m_questionLabel->runAction(FadeTo::create(0.4, 0));
}

// Covers the three blocks pressed directly and the labels, but not the buttons on the windows.
// Locks are not counted: one unlockButtons undoes any number of them. A new pressable block has to
// be added to both methods.
void MainMenu::lockButtons() {
    block(kSkinBlock)->setStatus(false);
    block(kLogoBlock)->setStatus(false);
    block(kShareBlock)->setStatus(false);
    for (TouchableSprite* b : m_buttons)
        b->setStatus(false);
}

// Runs once the wall has come in, after the about window has closed, and after the reward window
// has closed if the wall is still up.
void MainMenu::unlockButtons() {
    block(kSkinBlock)->setStatus(true);
    block(kLogoBlock)->setStatus(true);
    block(kShareBlock)->setStatus(true);
    for (TouchableSprite* b : m_buttons)
        b->setStatus(true);
}

// --- buttons -------------------------------------------------------------------------------

void MainMenu::closeInfoWindowIfOpen() {
    if (m_infoWindow->isVisible())
        closeCheatsWindow(m_infoWindow);
}

void MainMenu::playPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    eng::log("MainMenu: play pressed.");
    // The window shrinks for 0.4 seconds before its closing step runs. By then animateBlocksOut
    // has cleared m_visible, so that step does not unlock a wall that is going away.
    closeInfoWindowIfOpen();
    animateBlocksOut(sender);
    LevelMenu::sharedInstance();
    LevelMenu::setCurScreen();
    // Has to come after animateBlocksOut, which stops the layer's actions and would take this
    // timer with them. At 0.8 seconds the new blocks begin to appear while the pressed one is
    // still fading.
    runAction(later(0.8, [] { LevelMenu::animateBlocksIn(); }));
}

// Follows the same order as playPressed, as do the workout and settings handlers: close the reward
// window, fade the wall, then start the timer for the next screen.
void MainMenu::statsPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    eng::log("MainMenu: stats pressed.");
    closeInfoWindowIfOpen();
    animateBlocksOut(sender);
    runAction(later(0.8, [] { StatsMenu::animateBlocksIn(); }));
}

void MainMenu::workoutPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    eng::log("MainMenu: workout pressed.");
    closeInfoWindowIfOpen();
    animateBlocksOut(sender);
    runAction(later(0.8, [] { WorkoutMenu::animateBlocksIn(); }));
}

void MainMenu::settingsPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    eng::log("MainMenu: settings pressed.");
    closeInfoWindowIfOpen();
    animateBlocksOut(sender);
    runAction(later(0.8, [] { SettingsMenu::animateBlocksIn(); }));
}

void MainMenu::changeSkin(eng::Ref*) {
    playEffect(kTapSound);
    eng::ColorLayer* bg = m_background;
    bg->stopAllActions();
    if (bg->isVisible()) {
        // Hiding the sheet at the end of the fade matters because its visible flag, not its
        // opacity, tells which skin is on.
        bg->runAction(Sequence::create({eng::FadeOut::create(0.5), eng::Hide::create()}));
        HostCalls::setBlackSkin(true);
        eng::log("MainMenu: dark skin.");
    } else {
        bg->setVisible(true);
        // Starts from clear so that the sheet fades in and does not flash up at full strength.
        bg->setOpacity(0);
        bg->runAction(eng::FadeIn::create(0.5));
        HostCalls::setBlackSkin(false);
        eng::log("MainMenu: white skin.");
    }
    // A quick second press restarts the caption, which stays for one second and is gone after
    // 1.25.
    m_skinName->stopAllActions();
    m_skinName->setText(HostCalls::isBlackSkin() ? "DARK SKIN" : "WHITE SKIN");
    m_skinName->setOpacity(255);
    m_skinName->runAction(Sequence::create({eng::Delay::create(1.0), eng::FadeOut::create(0.25)}));
}

void MainMenu::logoPressed(eng::Ref*) {
    playEffect(kTapSound);
    closeInfoWindowIfOpen();
    openAboutWindow();
}

void MainMenu::shareFBLinkPressed(eng::Ref*) {
    playEffect(kTapSound);
    if (!GameApplication::networkIsAvailable(settings::kReachabilityHost)) {
        eng::Host::messageBox("Internet connection is not available...", "Error");
        return;
    }
    GameApplication::shareFacebookLink();
}

void MainMenu::inviteFBFriendPressed(eng::Ref*) {
    playEffect(kTapSound);
    GameApplication::inviteFriends();
}

void MainMenu::ratePressed(eng::Ref*) {
    playEffect(kTapSound);
    HostCalls::OpenURL(settings::kStoreLink);
}

void MainMenu::twitterPressed(eng::Ref*) {
    playEffect(kTapSound);
    GameApplication::loginViaTwitter(std::string(kTweetText) + settings::kStoreLink, settings::kTweetImage);
}

void MainMenu::facebookPressed(eng::Ref*) {
    playEffect(kTapSound);
    GameApplication::openFacebookPage();
}

void MainMenu::promotionPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button)
        return;
    // Turns the tag back into the icon's number: a tag two above the base opens link 2. The range
    // test keeps an unrelated tag from reading outside the list.
    const int i = button->getTag() - kPromotionTag;
    if (i >= 0 && i < 4)
        HostCalls::OpenURL(settings::kPromotionLinks[i]);
}

// --- music and sounds -------------------------------------------------------------------------

void MainMenu::playToLevelMusic() {
    // The remainder is 0 to 2, so one of trans1.mp3, trans2.mp3 and trans3.mp3 is played.
    playEffect(eng::format("trans%u.mp3", eng::arc4random() % 3 + 1).c_str());
}

void MainMenu::playBlinkMusic() {
    playEffect("clik1.mp3");
}

// --- shared pieces -------------------------------------------------------------------------------

void MainMenu::setWhiteBackgroundVisible(bool visible) {
    if (!m_sharedMainMenu)
        return;
    eng::ColorLayer* bg = m_sharedMainMenu->m_background;
    // A skin change may still be fading; its last step could hide the sheet after it was shown
    // here. The saved skin setting is not touched.
    bg->stopAllActions();
    bg->setOpacity(255);
    bg->setVisible(visible);
}

bool MainMenu::isWhiteBackgroundVisible() {
    // With no menu built, the saved skin tells what its background would be.
    if (!m_sharedMainMenu)
        return !HostCalls::isBlackSkin();
    return m_sharedMainMenu->m_background->isVisible();
}

// Changes the menu on screen but stores nothing. Without a menu the call does nothing, as a new
// one reads the badge state while it is built.
void MainMenu::setStatsBadgeVisible(bool visible) {
    if (m_sharedMainMenu)
        m_sharedMainMenu->m_badge->setVisible(visible);
}

// --- windows ---------------------------------------------------------------------------------------

void MainMenu::openAboutWindow() {
    if (!m_aboutWindow)
        buildAboutWindow();
    // The wall stays locked until resetAboutWindowState has run at the end of closing.
    lockButtons();
    setAboutWindowButtonsEnable(true);
    m_aboutWindow->stopAllActions();
    // The cards start to turn once the window has reached full size.
    m_aboutWindow->runAction(Sequence::create(
        {eng::ScaleTo::create(0.2, 1.0f), CallBack::create([this] { showAboutWindowIcons(); })}));
}

void MainMenu::showAboutWindowIcons() {
    for (int i = 0; i < 4; ++i) {
        eng::Node* back = m_aboutWindow->getChildByTag(kCardBackTag + i);
        if (!back)
            continue;
        // Each card starts 0.2 seconds after the one before, just as that one's back has closed.
        // The last back closes at 0.9 seconds, or 1.1 after the window began to open, and from
        // that moment a touch closes the window.
        back->runAction(Sequence::create(
            {Delay::create(0.1 + 0.2 * i), CallBack::create([] { playEffect("red_dot.mp3"); }),
             eng::ScaleTo::create(0.2, 0.0f, 1.0f),
             CallBack::create([this, i] { showIconWithTag(kPromotionTag + i); })}));
    }
}

void MainMenu::showIconWithTag(int tag) {
    if (eng::Node* icon = m_aboutWindow->getChildByTag(tag))
        icon->runAction(eng::ScaleTo::create(0.2, 1.0f));
    // From now on the next touch anywhere closes the window.
    if (tag == kPromotionTag + 3)
        m_aboutOpen = true;
}

void MainMenu::closeAboutWindow() {
    if (!m_aboutWindow)
        return;
    m_aboutWindow->stopAllActions();
    m_aboutWindow->runAction(Sequence::create(
        {eng::ScaleTo::create(0.2, 0.0f), CallBack::create([this] { resetAboutWindowState(); })}));
}

// Puts the cards back face down so that the next opening turns them again. Running actions are
// stopped first, since a turn still under way would overwrite the scale set here. The wall is
// unlocked last.
void MainMenu::resetAboutWindowState() {
    for (int i = 0; i < 4; ++i) {
        if (eng::Node* back = m_aboutWindow->getChildByTag(kCardBackTag + i)) {
            back->stopAllActions();
            back->setScale(1);
        }
        if (eng::Node* icon = m_aboutWindow->getChildByTag(kPromotionTag + i)) {
            icon->stopAllActions();
            icon->setScaleX(0);
        }
    }
    setAboutWindowButtonsEnable(false);
    unlockButtons();
}

// Before the first opening there is no window and nothing to do. The cast picks out the promotion
// icons and the social buttons; the card backs are plain sprites and are passed over.
void MainMenu::setAboutWindowButtonsEnable(bool enable) {
    if (!m_aboutWindow)
        return;
    for (auto& c : m_aboutWindow->children())
        if (auto* t = dynamic_cast<TouchableSprite*>(c.get()))
            t->setStatus(enable);
}

// With opacity control off, a widget takes touches even while it is clear. This covers the window
// and its direct children, not anything nested deeper.
void MainMenu::takesTapsWhileFaded(TouchableSprite* window, bool on) {
    window->setAllowOpacityControl(!on);
    for (const auto& child : window->children())
        if (auto* button = dynamic_cast<TouchableSprite*>(child.get()))
            button->setAllowOpacityControl(!on);
}

// Fades the window to full after the delay; a null window is ignored.
void MainMenu::showWindow(eng::Node* window, float delay) {
    if (window)
        MenuAnimation::fadeWindow(window, delay, 255);
}

// Called by the OK button and also by animateBlocksOut, which passes the notice itself. A sender
// that is not a node is ignored.
void MainMenu::warningOkPressed(eng::Ref* window) {
    eng::log("MainMenu: notice OK pressed.");
    // Fading out, it lets the wall's taps through again.
    if (auto* t = dynamic_cast<TouchableSprite*>(window))
        takesTapsWhileFaded(t, false);
    if (auto* n = dynamic_cast<eng::Node*>(window))
        MenuAnimation::fadeWindow(n, 0, 0);
}

// Shrinks the reward window, then goes one of two ways. With show set, the new texts are put in at
// once and the window opens again with them; without it, the window is hidden and the texts passed
// in are not read. A message arriving while another is open thus closes the old one first.
void MainMenu::closeConfirmWindow(bool show, const std::string& caption, const std::string& text) {
    TouchableSprite* w = m_infoWindow;
    if (show) {
        if (auto* c = dynamic_cast<eng::TextLabel*>(w->getChildByTag(kInfoCaptionTag)))
            c->setText(caption);
        if (auto* t = dynamic_cast<LabelTTF*>(w->getChildByTag(kInfoTextTag))) {
            t->setString(text);
            t->setOpacity(255);
        }
    }
    // Also stops the five-second timer of an earlier opening, which would otherwise close the new
    // message too soon.
    w->stopAllActions();
    w->runAction(Sequence::create({eng::ScaleTo::create(0.4, 0.0f), CallBack::create([this, show, w] {
                                       if (show) {
                                           openWindowAfterAppstore();
                                           return;
                                       }
                                       w->setVisible(false);
                                       w->setOpacity(0);
                                       // Only the wall's own buttons, and not under the about window.
                                       if (m_visible && !m_aboutOpen)
                                           unlockButtons();
                                   })}));
}

// Opens the window from scale 0 with a small bounce. The wall is locked meanwhile, and the closing
// step unlocks it.
void MainMenu::openWindowAfterAppstore() {
    TouchableSprite* w = m_infoWindow;
    for (int tag : {kInfoCaptionTag, kInfoTextTag})
        if (eng::Node* n = w->getChildByTag(tag)) {
            n->setVisible(true);
            n->setOpacity(255);
        }
    w->setVisible(true);
    w->setOpacity(255);
    lockButtons();
    w->stopAllActions();
    // The bounce takes 0.45 seconds and the message then stays for 5, so it closes by itself after
    // 5.45 unless it is tapped earlier.
    w->runAction(Sequence::create({eng::ScaleTo::create(0.15, 1.2f), eng::ScaleTo::create(0.15, 0.9f),
                                   eng::ScaleTo::create(0.15, 1.0f), Delay::create(5),
                                   CallBack::create([this, w] { closeCheatsWindow(w); })}));
}

void MainMenu::closeCheatsWindow(eng::Ref*) {
    closeConfirmWindow(false, "", "");
}

// Adds the cheats to the player's total and announces them. Kind 18 also turns the share button
// into the invite button; the bool is not used.
void MainMenu::getCheatsCallback(int kind, bool, int count) {
    const int total = HostCalls::addCheatsGetTotal(count);
    if (kind == 18) {
        setShareAction(true);
        // setShareAction has just hidden this label. It is shown again so that it can fade out
        // over half a second, after which the invite label fades in at the same place.
        m_shareLabel->setVisible(true);
        m_shareLabel->stopAllActions();
        m_shareLabel->runAction(Sequence::create({FadeTo::create(0.5, 0), eng::Hide::create()}));
        m_inviteLabel->stopAllActions();
        m_inviteLabel->setOpacity(0);
        m_inviteLabel->runAction(Sequence::create({Delay::create(0.5), eng::FadeIn::create(0.5)}));
    }
    // For a count of 3 and a new total of 10 the text reads YOU GET 3 CHEAT, then NOW YOU HAVE 10
    // CHEATS.
    closeConfirmWindow(
        true, "CONGRATULATIONS!",
        eng::format("YOU GET %d CHEAT\nNOW YOU HAVE %ld CHEATS", count, static_cast<long>(total)));
}
