/*
 * Shows the player's statistics as a wall of blocks: a progress bar with a running percentage,
 * award and cheat counts, three medals, and buttons to the main menu, the friends' ranking and the
 * history. The graph is built once, transparent and with its buttons locked; each showing then
 * refreshes the figures, starts the bar, flickers the blocks in and unlocks the buttons after half
 * a second. A button hands its block on as the sender, so the way out can treat that block
 * differently, and a delayed action on the layer opens the next screen. Blocks are addressed by
 * their index in one table, which ties colours, decorations and handlers to its order.
 */
#include "Menus/StatsMenu.h"
#include "LevelTable.h"

#include "GameApplication.h"
#include "General/AnimatedSprite.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Menus/HistoryMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/MusicFades.h"
#include "Social/FriendList.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SpriteBatch.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"

using eng::CallBack;
using eng::Delay;
using eng::FadeTo;
using eng::RefPtr;
using eng::Sequence;
using eng::Vec2;

// Does not own the screen. It is set while the graph is built and cleared by the destructor, so it
// must be checked for null before use.
StatsMenu* StatsMenu::m_sharedInstance = nullptr;

// Grey levels for blocks 0 to 12, by block index. The first two colour the grey copies, since
// blocks 0 and 1 themselves are painted red.
const int StatsMenu::numberBlockColor[13] = {196, 196, 219, 219, 214, 201, 229, 196, 196, 212, 168, 209, 219};

namespace {
// Touch delegates of equal priority are asked in the order they were added,
// so a widget lying on top of another is given a priority one step earlier.
constexpr int kBlockPriority = TouchPriority::kWidget;
// One less than the block's priority, so a button lying on a block gets the touch before the block
// does.
constexpr int kOnBlockPriority = kBlockPriority - 1;
constexpr const char* kTapSound = "menu_tap.mp3";
// Names the scheduled percentage update; scheduling and unscheduling must use the same key or the
// update keeps running.
constexpr const char* kProgressKey = "progressRun";
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kBlack{0, 0, 0};
constexpr eng::Color3 kWhite{255, 255, 255};

// One entry of the wall: the image and its distance from the centre of the window.
struct Block {
    const char* image;
    Vec2 offset;
};
// The order matters: blocks 0 and 1 carry the buttons and have grey copies, 13 to 15 take the
// medal greys, and 16 and 17 are plain sprites that take no touches. The index constants and the
// numbers used while building refer to these positions, so a new entry in the middle shifts them
// all.
constexpr Block kBlocks[StatsMenu::kBlockCount] = {
    {"box_2x1_s.png", {-320, -256}},
    {"rank_box_red.png", {381, -256}},
    {"box1x4h_grey-1.png", {-509, -64}},
    {"box1x4h_grey-2.png", {509, 64}},
    {"zagolovok_stat_grey.png", {-253, 256}},
    {"box_1x1_s.png", {384, 256}},
    {"box_1x3_s.png", {-384, 0}},
    {"box_1x3.png", {-256, 0}},
    {"box_1x1.png", {-128, -256}},
    {"box2x2_s.png", {-64, 64}},
    {"box2x2.png", {192, 192}},
    {"box2x2_s.png", {64, -192}},
    {"box2x2_s.png", {320, -64}},
    {"box_1x1_s.png", {-128, -128}},
    {"box_1x1_s.png", {128, 0}},
    {"box_1x1_s.png", {384, 128}},
    {"edge_up_down.png", {0, 341}},
    {"edge_up_down.png", {0, -341}},
};
// Greys of the medal blocks while their kind has not been won.
constexpr int kMedalGrey[3] = {185, 192, 189};
// Stems of the medal images: the won medal uses the stem plus ".png", the one not yet won the stem
// plus "_off.png".
constexpr const char* kMedalImages[3] = {"award_eye", "award_lightning", "award_star"};
constexpr int kProgressBlock = 6;
constexpr int kPercentBlock = 7;
constexpr int kCheatsBlock = 9;

// Expects 0 to 255; a value outside that range would wrap in the cast to a byte.
eng::Color3 grey(int g) {
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v};
}

void playEffect(const char* name) {
    eng::Audio::device().playEffect(name, false);
}

// Wraps a call in an action that the caller runs on a node. Stopping that node's actions before
// the time is up cancels the call, which is how a restarted progress display drops a timer start
// still pending.
RefPtr<eng::Action> later(double seconds, std::function<void()> fn) {
    return Sequence::create({Delay::create(seconds), CallBack::create(std::move(fn))});
}

// The anchor decides which edge stays put when the text changes length: with x = 1 the right edge
// is fixed and a longer count grows to the left.
RefPtr<eng::TextLabel> text(const char* s, const char* font, float size, eng::Color3 colour, Vec2 anchor,
                            eng::TextAlign align) {
    auto l = eng::TextLabel::create(s, font, size, align);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    return l;
}
} // namespace

// --- creation -------------------------------------------------------------------------------

StatsMenu* StatsMenu::sharedInstance() {
    return MainMenu::sharedScreen(m_sharedInstance, 1);
}

RefPtr<StatsMenu> StatsMenu::create() {
    return eng::makeRef<StatsMenu>();
}

RefPtr<eng::Scene> StatsMenu::scene() {
    return eng::Scene::createWith<StatsMenu>();
}

// The check matters when a second instance has been built, for instance through scene(): the newer
// one has taken over the pointer, and the older one must not clear it on its way out.
StatsMenu::~StatsMenu() {
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool StatsMenu::init() {
    if (!eng::Layer::init())
        return false;
    initSceneGraphic();
    return true;
}

// Hangs a part on a block, placed from the block's centre, and leaves it transparent until the
// block's children are flickered in. The block keeps the part alive, so the returned pointer is
// valid only as long as the part stays its child. The block must already exist.
template <class T> T* StatsMenu::decorate(int block, RefPtr<T> part, Vec2 offset, float rotation) {
    const eng::Size bs = m_blocks[block]->getContentSize();
    part->setPosition(bs.width / 2 + offset.x, bs.height / 2 + offset.y);
    part->setRotation(rotation);
    part->setOpacity(0);
    m_blocks[block]->addChild(part);
    return part.get();
}

void StatsMenu::initSceneGraphic() {
    m_sharedInstance = this;
    m_win = eng::SceneManager::instance().windowSize();
    m_cx = m_win.width / 2;
    m_cy = m_win.height / 2;
    // Loaded before anything else because the glow frames further down are looked up by name in
    // this sheet.
    eng::SpriteFrameCache::instance().addSheet("end_level_atlas.plist");
    addChild(eng::SpriteBatch::create("end_level_atlas.png", 29));

    for (int i = 0; i < kBlockCount; ++i) {
        const Vec2 at = Vec2(m_cx, m_cy) + kBlocks[i].offset;
        if (i < 2) {
            // The grey copy behind each red button block.
            auto copy = eng::Sprite::create(kBlocks[i].image);
            // The copy is added before its block and at the same place, so it lies behind it.
            copy->setPosition(at);
            copy->setColor(grey(numberBlockColor[i]));
            copy->setOpacity(0);
            m_copies[i] = copy.get();
            addChild(copy);
        }
        RefPtr<eng::Sprite> b;
        if (i >= 16)
            b = eng::Sprite::create(kBlocks[i].image);
        else
            b = TouchableSprite::createWithFile(kBlocks[i].image, 0, 0, 0, true, true, kBlockPriority, true);
        b->setPosition(at);
        b->setOpacity(0);
        if (i < 2)
            b->setColor(kRed);
        else if (i == kHistoryBlock)
            b->setColor(kRed);
        else if (i < 13)
            b->setColor(grey(numberBlockColor[i]));
        else if (i < 16)
            b->setColor(grey(kMedalGrey[i - 13]));
        else
            b->setColor(grey(i == 16 ? 165 : 214));
        // Stored as a plain sprite; only indexes below 16 may be cast back to TouchableSprite.
        m_blocks[i] = b.get();
        addChild(b);
    }

    const char* stems[2] = {"t_menu", "t_rank"};
    void (StatsMenu::*pressed[2])(eng::Ref*) = {&StatsMenu::menuPressed, &StatsMenu::rankFriendsPressed};
    for (int i = 0; i < 2; ++i) {
        auto button = TouchableSprite::createWithFile(eng::format("%s0.png", stems[i]), 0, 0, 0, true, false,
                                                      kOnBlockPriority, true);
        button->setLitFileTexture(eng::format("%s1.png", stems[i]));
        button->setIsButton(true);
        button->setPosition(m_blocks[i]->getPosition());
        button->setOpacity(0);
        // The block, not the button, is passed as sender, because animateBlocksOut compares the
        // sender with the entries of m_blocks.
        button->setEndedAction(this, pressed[i], m_blocks[i]);
        m_buttons[i] = button.get();
        // The button is a child of the layer, not of its block, so loops over a block's children
        // miss it and it is faded in and out separately.
        addChild(button);
    }

    auto touchable = [](const std::string& image) {
        return TouchableSprite::createWithFile(image, 0, 0, 0, true, false, kBlockPriority, true);
    };
    AnimatedSprite::FrameArray glowFrames;
    for (int i = 0; i < 14; ++i)
        glowFrames.add(eng::SpriteFrameCache::instance().frame(eng::format("aglow_%03d.png", i)));
    for (int m = 0; m < 3; ++m) {
        const int b = kMedalBlocks[m];
        static_cast<TouchableSprite*>(m_blocks[b])->setEndedAction(this, &StatsMenu::shareAward, m_blocks[b]);
        // Both pictures of a medal lie on the same spot; blocksIn shows one and hides the other
        // according to the award count.
        m_medalLit[m] = decorate(b, touchable(eng::format("%s.png", kMedalImages[m])), {0, 0});
        m_medalOff[m] = decorate(b, touchable(eng::format("%s_off.png", kMedalImages[m])), {0, 0});
        // Fourteen frames at 0.033 s make one pass of about 0.46 s.
        auto glow = AnimatedSprite::createWithFrames(glowFrames, 0.033f);
        glow->setLoops(-1);
        glow->setAnimationDelay(4.0f);
        glow->setRestoreFirstSprite(true);
        glow->setBlendFunc(eng::BlendFunc::additive());
        m_glows[m] = decorate(b, glow, {0, 0});
    }
    {
        auto history = static_cast<TouchableSprite*>(m_blocks[kHistoryBlock]);
        history->setIsButton(true);
        history->setEndedAction(this, &StatsMenu::historyPressed, history);
        decorate(kHistoryBlock,
                 text("HISTORY", "imagine_font.ttf", 22, kWhite, {0.5f, 0.5f}, eng::TextAlign::Center),
                 {0, 0});
    }
    decorate(10, touchable("t_memory.png"), {0, 0});
    decorate(10, touchable("result_marker.png"), {105, -64}, -90);
    decorate(11, touchable("t_attention.png"), {0, 0});
    decorate(11, touchable("result_marker.png"), {-110, 65}, 90);
    decorate(12, touchable("t_reaction.png"), {0, 0});
    decorate(12, touchable("result_marker.png"), {-109, 64}, 90);

    // Award counts by kind: memory on block 10, attention on 11, reaction on 12.
    m_awardLabels[1] = decorate(
        10, text("5 Of 8 AWARDS", "avant_garde_book.ttf", 24, kBlack, {1, 0.5f}, eng::TextAlign::Left),
        {83, -68});
    m_awardLabels[0] = decorate(
        11, text("5 Of 8 AWARDS", "avant_garde_book.ttf", 24, kBlack, {0, 0.5f}, eng::TextAlign::Left),
        {-93, 28});
    m_awardLabels[2] = decorate(
        12, text("5 Of 8 AWARDS", "avant_garde_book.ttf", 24, kBlack, {0, 0.5f}, eng::TextAlign::Left),
        {-81, 25});
    decorate(kCheatsBlock,
             text("AVAILABLE\nCHEATS", "avant_garde_book.ttf", 24, kBlack, {1, 0.5f}, eng::TextAlign::Right),
             {110, -35});
    m_cheatsCount = decorate(
        kCheatsBlock, text("44", "imagine_font.ttf", 72, kRed, {1, 0.5f}, eng::TextAlign::Right), {115, 25});

    // The percentage and the pointer beside the bar.
    {
        eng::Sprite* b7 = m_blocks[kPercentBlock];
        const eng::Size bs = b7->getContentSize();
        auto percent = text("0%", "imagine_font.ttf", 36, kRed, {0, 0.5f}, eng::TextAlign::Left);
        // Measured from the bottom of the block rather than its centre, so this part does not go
        // through decorate. showProgress sets the position again before each run.
        percent->setPosition(bs.width / 2 - 40, percent->getContentSize().height / 2 + 14);
        percent->setOpacity(0);
        m_percentage = percent.get();
        b7->addChild(percent);
        auto pointer = eng::Sprite::create("result_marker.png");
        pointer->setRotation(-90);
        pointer->setPosition(5, 0);
        pointer->setOpacity(0);
        m_pointer = pointer.get();
        b7->addChild(pointer);
        auto tip = eng::Sprite::create("result_marker.png");
        tip->setRotation(180);
        tip->setPosition(12, 150);
        tip->setOpacity(0);
        m_pointerTip = tip.get();
        // A child of the pointer, so it travels with it. As a grandchild of the block it is not
        // reached by the loops over block children; its opacity is handled on its own.
        pointer->addChild(tip);
    }
    // The bar grows up from the bottom of its block.
    {
        eng::Sprite* b6 = m_blocks[kProgressBlock];
        auto bar = eng::Sprite::create("box_1x3.png");
        bar->setColor(kRed);
        // Scaling happens about the bottom edge, so a growing vertical scale stretches the bar
        // upwards only. With the anchor kept out of positioning, the position below is that of the
        // bar's lower left corner.
        bar->setAnchorPoint({0.5f, 0});
        bar->setAnchorMovesPosition(false);
        // From the corner of the block's body: a block drawn with a shadow
        // is larger than the plain bar by its margin all round.
        const eng::Size bs = b6->getContentSize(), size = bar->getContentSize();
        bar->setPosition((bs.width - size.width) / 2, (bs.height - size.height) / 2);
        bar->setScaleY(0);
        bar->setOpacity(0);
        m_bar = bar.get();
        b6->addChild(bar);
        auto caption = eng::Sprite::create("t_game_progress.png");
        caption->setPosition(b6->getContentSize().width / 2 - 2, caption->getContentSize().height / 2 + 15);
        caption->setOpacity(0);
        m_caption = caption.get();
        b6->addChild(caption);
    }
    auto holder = eng::Sprite::create("t_game_progress.png");
    holder->setColor(kRed);
    // Stays invisible: it serves to carry the delayed start and the repeating update of the
    // percentage.
    holder->setVisible(false);
    m_timerHolder = holder.get();
    addChild(holder);

    // Comes last because it needs the buttons and the history block. The screen stays locked until
    // blocksIn unlocks it.
    lockButtons();
}

// --- showing -------------------------------------------------------------------------------------

void StatsMenu::animateBlocksIn() {
    if (StatsMenu* stats = sharedInstance())
        stats->blocksIn();
}

// Brings the screen in with current figures. showProgress has to run before the flicker loop,
// since it stops all actions on the bar, caption, pointer and percentage and would otherwise
// cancel their fade-in.
void StatsMenu::blocksIn() {
    m_showing = true;
    // 1.
    for (int m = 0; m < 3; ++m) {
        const bool won = HostCalls::awardsCount(kMedalKinds[m]) > 0;
        m_medalLit[m]->setVisible(won);
        m_medalOff[m]->setVisible(!won);
        m_blocks[kMedalBlocks[m]]->setColor(won ? kWhite : grey(kMedalGrey[m]));
    }
    // 2. The new award has been seen.
    MainMenu::setStatsBadgeVisible(false);
    HostCalls::setStatsBadgePresent(false);
    // 3.
    showProgress(1.25f);
    // 4.
    for (int i = 0; i < kBlockCount; ++i) {
        eng::Sprite* b = m_blocks[i];
        const double settle = MenuAnimation::flickerIn(b).settle();
        // Parts start only once their block has settled, each after a further random wait, so they
        // do not all appear together.
        for (auto& child : b->children())
            MenuAnimation::flickerIn(child.get(), settle + 0.5 * MenuAnimation::random01());
        if (i < 2) {
            MenuAnimation::flickerIn(m_buttons[i], settle + 0.5 * MenuAnimation::random01());
            eng::Sprite* copy = m_copies[i];
            // Drops a fade-out left over from the last time the screen was closed. The copy turns
            // opaque only when the red block has settled; earlier it would show through the
            // flicker.
            copy->stopAllActions();
            copy->runAction(later(settle, [copy] { copy->setOpacity(255); }));
        }
    }
    // 5.
    runAction(later(0.5, [this] { unlockButtons(); }));
}

// Resets the bar and everything moving with it, then runs them up together after the delay, in
// seconds. With p = 50 the bar grows from 0.2 to 0.6 of its height in one second while caption,
// pointer and label rise by 0.4 of the block's height. The delay should be at least 0.5, as the
// percentage timer starts half a second ahead of the movement.
void StatsMenu::showProgress(float delay) {
    const int starred = LevelMenu::getLevelsWithStars();
    // The cast cuts off the fraction: a third of the levels starred gives 33, and 100 needs every
    // level.
    const int p = static_cast<int>(static_cast<double>(starred) / kLevelCount * 100.0);
    const double f = p / 100.0;
    // Two seconds for the full range, so the speed is the same for any percentage. From 91 on the
    // label's time is cut to match its lower stop: at 95 it is 1.9 - 0.14 = 1.76 s, and the
    // subtraction yields the same 1.76 s for each value up to 100.
    const double d = 2 * f;
    m_percent = p;
    eng::Sprite* b6 = m_blocks[kProgressBlock];
    const float h = b6->getContentSize().height;
    const float w = b6->getContentSize().width;
    // The bar starts at a fifth of its height, so only the remaining 0.8 is left to climb.
    const float rise = static_cast<float>(f * 0.8 * h);

    // 1.
    for (AnimatedSprite* g : m_glows) {
        // Glows stay hidden until progressEnded starts those of the medals that were won.
        g->stopAllActions();
        g->stopAnimation();
        g->setVisible(false);
    }
    m_cheatsCount->setText(eng::format("%d", LevelMenu::getCheatsCount()));
    m_awardLabels[1]->setText(eng::format("%d Of 8 AWARDS", HostCalls::awardsCount(2)));
    m_awardLabels[0]->setText(eng::format("%d Of 6 AWARDS", HostCalls::awardsCount(1)));
    m_awardLabels[2]->setText(eng::format("%d Of 6 AWARDS", HostCalls::awardsCount(3)));

    // 2. Everything back at the bottom of the bar.
    for (eng::Node* n : {static_cast<eng::Node*>(m_bar), static_cast<eng::Node*>(m_caption),
                         static_cast<eng::Node*>(m_pointer), static_cast<eng::Node*>(m_pointerTip),
                         static_cast<eng::Node*>(m_percentage), static_cast<eng::Node*>(m_timerHolder)})
        n->stopAllActions();
    // The repeating update is not an action, so stopping the actions above does not end it; it has
    // to be removed by its key.
    m_timerHolder->unschedule(kProgressKey);
    const float bottom = 0.2f * h;
    m_percentage->setPosition(w / 2 - 40, m_percentage->getContentSize().height / 2 - 16 + bottom);
    m_caption->setPosition(w / 2 - 2, -35 + bottom);
    m_pointer->setPosition(5, bottom);
    m_pointerTip->setPosition(12, 150);
    m_pointerTip->setOpacity(0);
    m_timerHolder->setPosition(0, 0);
    m_bar->setScaleY(0.2f);
    // 6.
    m_percentage->setText("0%");

    // 3.
    const Vec2 up(0, rise);
    m_bar->runAction(Sequence::create(
        {Delay::create(delay), eng::ScaleTo::create(d, 1.0f, static_cast<float>(0.2 + 0.8 * f))}));
    m_caption->runAction(Sequence::create({Delay::create(delay), eng::MoveBy::create(d, up)}));
    m_timerHolder->runAction(Sequence::create({Delay::create(delay), eng::MoveBy::create(d, up)}));
    // The pointer's sequence also marks the end of the run: its last step calls progressEnded,
    // which stops the timer and writes the final figure.
    m_pointer->runAction(Sequence::create(
        {Delay::create(delay), eng::MoveBy::create(d, up), CallBack::create([this] { progressEnded(); })}));
    // 5. Near the top the label stops below the block's edge and the pointer goes.
    if (p >= 91)
        m_percentage->runAction(
            Sequence::create({Delay::create(delay), eng::MoveTo::create(d - 2 * ((p - 90) / 100.0 + 0.02),
                                                                        Vec2(w / 2 - 40, 0.9f * h))}));
    else
        m_percentage->runAction(Sequence::create({Delay::create(delay), eng::MoveBy::create(d, up)}));
    if (p >= 95) {
        // The quarter-second fade is timed to finish with the movement: at 95 it starts at 1.25 +
        // 1.9 - 0.25 = 2.9 s and ends at 3.15 s.
        for (eng::Node* n : {static_cast<eng::Node*>(m_pointer), static_cast<eng::Node*>(m_pointerTip)})
            n->runAction(Sequence::create({Delay::create(delay + d - 0.25), eng::FadeOut::create(0.25)}));
    }
    // 4.
    m_timerHolder->runAction(later(delay - 0.5, [this] {
        m_timerHolder->schedule(kProgressKey, 0.033f, [this](float) { progressRun(); });
        m_pointerTip->setOpacity(255);
    }));
}

void StatsMenu::progressRun() {
    // Reads the percentage back from the bar's scale, so number and bar cannot drift apart: scale
    // 0.2 gives 0, 0.6 gives 50 and 1.0 gives 100.
    m_percentage->setText(eng::format("%d%%", static_cast<int>(125 * m_bar->getScaleY() - 25)));
}

void StatsMenu::progressEnded() {
    m_timerHolder->unschedule(kProgressKey);
    for (int m = 0; m < 3; ++m) {
        const bool won = HostCalls::awardsCount(kMedalKinds[m]) > 0;
        eng::Sprite* shown = won ? m_medalLit[m] : m_medalOff[m];
        // The visible medal swells to 1.1 and back once, won or not. The glows of won medals
        // follow after one, two and three seconds, by medal index, so they do not start at once.
        shown->runAction(Sequence::create(
            {Delay::create(0.5), eng::ScaleTo::create(0.15, 1.1f), eng::ScaleTo::create(0.15, 1.0f)}));
        // Only a medal that has been won glows.
        if (won)
            m_glows[m]->startAnimationAfterDelay(static_cast<float>(m + 1));
    }
    // Replaces the last running value, which is cut down to a whole number and can end one short
    // through rounding.
    m_percentage->setText(eng::format("%d%%", m_percent));
}

// The sender is the block of the pressed button, which holds before fading while the others
// flicker out. A sender that matches no block simply makes all of them flicker. Only the blocks'
// own actions are stopped, not the layer's, so delayed calls run on the layer are unaffected.
void StatsMenu::animateBlocksOut(eng::Ref* sender) {
    m_showing = false;
    MainMenu::playToLevelMusic();
    lockButtons();
    // Needs its own call, being a child of the pointer and not of a block.
    MenuAnimation::flickerOut(m_pointerTip);
    for (int i = 0; i < kBlockCount; ++i) {
        eng::Sprite* b = m_blocks[i];
        b->stopAllActions();
        const bool pressed = b == sender;
        if (pressed) {
            MenuAnimation::holdAndFadeOut(b, 0.6, 0.5);
        } else {
            // The returned steps give the block's timing, so its children can begin their fade 0.2
            // s before the block's wait is over and use the length of its third fade.
            const MenuAnimation::Steps s = MenuAnimation::flickerOut(b);
            for (auto& child : b->children())
                child->runAction(
                    Sequence::create({Delay::create(s.wait - 0.2), FadeTo::create(s.fades[2], 0)}));
        }
        if (i >= 2)
            continue;
        if (pressed) {
            MenuAnimation::holdAndFadeOut(m_copies[i], 0.7, 0.4);
            MenuAnimation::holdAndFadeOut(m_buttons[i], 0.7, 0.4);
        } else {
            // The red block goes quickly and uncovers its grey copy, which then flickers out
            // together with the button.
            b->runAction(FadeTo::create(0.2, 0));
            MenuAnimation::flickerOutCopy(m_copies[i], m_buttons[i]);
        }
    }
}

// --- buttons ---------------------------------------------------------------------------------------

bool StatsMenu::backKeyPressed() {
    StatsMenu* stats = m_sharedInstance;
    if (!stats || !stats->m_showing)
        return false;
    // While the button is locked the key does nothing but still counts as handled, so nothing else
    // reacts to it during the fade-in. Once the screen is on its way out, m_showing is false and
    // the key is passed on.
    if (stats->m_buttons[0]->isPressable())
        stats->menuPressed(stats->m_blocks[0]);
    return true;
}

void StatsMenu::menuPressed(eng::Ref* sender) {
    playEffect(kTapSound);
    eng::log("StatsMenu.cpp: menuPressed");
    animateBlocksOut(sender);
    // The next screen starts coming in 0.8 s after the press. The wait runs on the layer, since
    // the actions of the blocks are stopped on the way out.
    runAction(later(0.8, [] { MainMenu::animateBlocksIn(); }));
}

void StatsMenu::rankFriendsPressed(eng::Ref* sender) {
    eng::log("StatsMenu.cpp: rankFriendsPressed");
    playEffect(kTapSound);
    animateBlocksOut(sender);
    MusicFades::fadeOutMusic();
    // Waits longer than the other buttons do, because here the whole scene is replaced rather than
    // another screen brought in over the same menu.
    runAction(later(1.2, [this] { goToRankFriendsScene(); }));
}

void StatsMenu::historyPressed(eng::Ref* sender) {
    eng::log("StatsMenu.cpp: historyPressed");
    playEffect(kTapSound);
    animateBlocksOut(sender);
    runAction(later(0.8, [] { HistoryMenu::animateBlocksIn(); }));
}

// Serves all three medals without looking at the sender, and leaves the screen open.
void StatsMenu::shareAward(eng::Ref*) {
    playEffect(kTapSound);
    GameApplication::postAwardCountOnFacebookWall();
}

void StatsMenu::goToRankFriendsScene() {
    auto& scenes = eng::SceneManager::instance();
    scenes.setDepthTest(true);
    scenes.replaceSceneWithFade(FriendList::scene(), 0.5);
}

void StatsMenu::lockButtons() {
    eng::log("StatsMenu: Lock buttons.");
    for (TouchableSprite* b : m_buttons)
        b->setStatus(false);
    // The history button is itself a block and not part of m_buttons, so it is switched separately
    // here and in unlockButtons.
    historyButton()->setStatus(false);
}

void StatsMenu::unlockButtons() {
    eng::log("StatsMenu: Unlock buttons.");
    for (TouchableSprite* b : m_buttons)
        b->setStatus(true);
    historyButton()->setStatus(true);
}

// Removal comes last: the parent may hold the only reference, so the node must not be touched
// afterwards.
void StatsMenu::destroyTap(eng::Node* node) {
    node->stopAllActions();
    node->removeFromParent(true);
}
