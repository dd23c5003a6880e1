/*
 * Fills a screen with one row per level: stars, play count, a small bar chart of recent results
 * and a trend word, with a Back button to the statistics screen. init builds the rows once,
 * without data and fully transparent. When the screen is brought in, blocksIn has refresh
 * summarise the logged attempts and fillRow write them into the rows before the flicker starts.
 * The nodes are owned by the layer's tree and the members are plain pointers into it. m_showing is
 * true from blocksIn until animateBlocksOut and decides whether the phone's back key is taken
 * here.
 */
#include "Menus/HistoryMenu.h"

#include <algorithm>
#include <cstdlib>

#include "HostCalls.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/StatsMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ColorLayer.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using eng::Color3;
using eng::RefPtr;
using eng::Vec2;

HistoryMenu* HistoryMenu::m_sharedInstance = nullptr;

namespace {
constexpr Color3 kRed{255, 0, 0};
constexpr Color3 kBlack{0, 0, 0};
constexpr Color3 kDarkGrey{90, 90, 90};
constexpr Color3 kGreen{0, 170, 0};
constexpr Color3 kDotGrey{160, 160, 160};
// Row greys alternate a little, like the blocks of the other screens.
constexpr int kRowGrey[2] = {214, 201};
constexpr int kLockedGrey = 232;

constexpr float kRowWidth = 530, kRowHeight = 44, kRowGap = 6, kColumnGap = 20;
// A bar and its gap take 17 units, so ten bars fill 236 to 406; the trend word and its caption
// start 12 units further on, at 418. Changing a bar's width moves them along.
constexpr float kChartX = 236, kChartHeight = 34, kBarWidth = 14, kBarGap = 3;

Color3 grey(int g) {
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v};
}

// Anchor {0.5, 0.5} centres the text on its position, {0, 0.5} starts it there, so texts of
// changing length keep their left edge.
RefPtr<eng::TextLabel> label(const std::string& s, const char* font, float size, Color3 colour, Vec2 anchor) {
    auto l = eng::TextLabel::create(s, font, size);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    return l;
}

// A skipped attempt's bar is only its outline: the result was bought with a
// cheat, not played. Tall enough that the hollow shows even for a zero.
constexpr float kSkippedMinHeight = 9, kOutline = 2;

// Made of four thin layers inside a plain node, with its left lower corner at (x, 0) of the chart.
// Opacity cascades so that the edges fade along with the row. At the least height of 9 the two
// 2-unit edges still leave a hollow 5 units high and 10 wide.
RefPtr<eng::Node> hollowBar(float h, Color3 colour, float x) {
    auto bar = eng::Node::create();
    bar->setTag(HistoryMenu::kSkippedBarTag);
    bar->setContentSize({kBarWidth, h});
    bar->setCascadeOpacity(true);
    bar->setPosition(x, 0);
    const eng::Rect edges[4] = {{0, 0, kBarWidth, kOutline},
                                {0, h - kOutline, kBarWidth, kOutline},
                                {0, 0, kOutline, h},
                                {kBarWidth - kOutline, 0, kOutline, h}};
    for (const eng::Rect& e : edges) {
        auto edge = eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), e.size.width, e.size.height);
        edge->setColor(colour);
        edge->setPosition(e.origin);
        bar->addChild(edge);
    }
    return bar;
}

// The kind of result is looked at first; lowerIsBetter settles the wording just for kinds other
// than mistakes and seconds.
const char* betterCaption(const LevelHistory::Summary& s) {
    if (s.kind == "mistakes")
        return "fewer is better";
    if (s.kind == "seconds")
        return "faster is better";
    return s.lowerIsBetter ? "lower is better" : "higher is better";
}
} // namespace

// --- creation -------------------------------------------------------------------------------

HistoryMenu* HistoryMenu::sharedInstance() {
    return MainMenu::sharedScreen(m_sharedInstance, 3);
}

RefPtr<HistoryMenu> HistoryMenu::create() {
    return eng::makeRef<HistoryMenu>();
}

// The pointer is cleared just when it still names this object, so the end of an older screen can't
// wipe out a newer one.
HistoryMenu::~HistoryMenu() {
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool HistoryMenu::init() {
    if (!eng::Layer::init())
        return false;
    initSceneGraphic();
    return true;
}

void HistoryMenu::initSceneGraphic() {
    m_sharedInstance = this;
    const eng::Size win = eng::SceneManager::instance().windowSize();
    const float cx = win.width / 2;

    auto title = label("HISTORY", "imagine_font.ttf", 56, kRed, {0.5f, 0.5f});
    title->setPosition(cx, win.height - 48);
    title->setOpacity(0);
    m_title = title.get();
    addChild(title);
    auto caption = label("Your last ten results and whether you are getting better (hollow bar: skipped)",
                         "avant_garde_book.ttf", 20, kDarkGrey, {0.5f, 0.5f});
    caption->setPosition(cx, win.height - 92);
    caption->setOpacity(0);
    m_caption = caption.get();
    addChild(caption);

    // Two columns of 530 with 20 between them are centred on the screen: the left one starts at cx
    // - 540, the right one at cx + 10.
    const float left = cx - kRowWidth - kColumnGap / 2;
    const float top = win.height - 112;
    for (int i = 0; i < kLevels; ++i) {
        Row& r = m_rows[i];
        // Rows run down the left column first: index 9 is the tenth row on the left, index 10 the
        // first on the right.
        const int column = i / 10, line = i % 10;
        auto block = eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), kRowWidth, kRowHeight);
        block->setPosition(left + column * (kRowWidth + kColumnGap),
                           top - (line + 1) * (kRowHeight + kRowGap));
        // Number, dots, texts and chart are children of the block, so fading the block alone
        // brings the whole row in or out.
        block->setCascadeOpacity(true);
        block->setOpacity(0);
        r.block = block.get();
        addChild(block);

        auto number = label(eng::format("%d", i + 1), "imagine_font.ttf", 30, kRed, {0.5f, 0.5f});
        number->setPosition(30, kRowHeight / 2);
        r.number = number.get();
        block->addChild(number);
        for (int d = 0; d < kDots; ++d) {
            auto dot = eng::Sprite::create("white_dot.png");
            dot->setPosition(66 + 12.0f * d, kRowHeight / 2);
            r.dots[d] = dot.get();
            block->addChild(dot);
        }
        auto status = label("", "avant_garde_book.ttf", 18, kBlack, {0, 0.5f});
        status->setPosition(134, kRowHeight / 2);
        r.status = status.get();
        block->addChild(status);
        auto chart = eng::Node::create();
        chart->setPosition(kChartX, (kRowHeight - kChartHeight) / 2);
        chart->setCascadeOpacity(true);
        r.chart = chart.get();
        block->addChild(chart);
        auto trend = label("", "imagine_font.ttf", 20, kDarkGrey, {0, 0.5f});
        trend->setPosition(kChartX + 10 * (kBarWidth + kBarGap) + 12, kRowHeight / 2 + 8);
        r.trend = trend.get();
        block->addChild(trend);
        auto better = label("", "avant_garde_book.ttf", 13, kDarkGrey, {0, 0.5f});
        better->setPosition(kChartX + 10 * (kBarWidth + kBarGap) + 12, kRowHeight / 2 - 11);
        r.better = better.get();
        block->addChild(better);
    }

    // Back sits in the header's corner, clear of the rows.
    const Vec2 backAt(left + 70, win.height - 56);
    auto backBlock = eng::Sprite::create("box_2x1_s.png");
    backBlock->setColor(kRed);
    backBlock->setScale(0.55f);
    backBlock->setPosition(backAt);
    backBlock->setOpacity(0);
    m_backBlock = backBlock.get();
    addChild(backBlock);
    // Back starts switched off; blocksIn turns it on once the screen has begun to show, and
    // animateBlocksOut turns it off again.
    auto back = TouchableSprite::createWithFile("t_back0.png", 0, 0, 0, true, false,
                                                TouchPriority::kWidget - 1, true);
    back->setLitFileTexture("t_back1.png");
    back->setIsButton(true);
    back->setScale(0.55f);
    back->setPosition(backAt);
    back->setOpacity(0);
    back->setStatus(false);
    back->setEndedAction(this, &HistoryMenu::backPressed, back.get());
    m_back = back.get();
    addChild(back);

    // Gives summary() an entry per level even before the first refresh has run.
    m_summaries.resize(kLevels);
}

// --- what it shows ----------------------------------------------------------------------------------

void HistoryMenu::refresh() {
    // The attempts come from the log, but stars and the number of open levels are stored apart
    // from it, so they are handed to summarise separately. The loop below needs one summary per
    // row, in level order.
    const std::vector<eng::Attempt> rows = eng::AttemptLog::shared().all();
    m_summaries = LevelHistory::summarise(
        rows,
        [](int level) {
            return eng::KeyValueStore::shared().getInt(HostCalls::levelKey(HostCalls::kLevelStars, level), 0);
        },
        HostCalls::getLevelsCount());
    for (int i = 0; i < kLevels; ++i)
        fillRow(m_rows[i], m_summaries[static_cast<size_t>(i)]);
}

// Writes over whatever the last refresh left, since the rows are built once and reused. Both
// states of each field are set for that reason: a row that was locked may be played the next time.
void HistoryMenu::fillRow(Row& r, const LevelHistory::Summary& s) {
    const bool played = s.attempts > 0;
    // A level with attempts gets the normal greys even if it does not count as unlocked. The test
    // on level - 1 makes the two greys take turns from row to row.
    r.block->setColor(grey(played || s.unlocked ? kRowGrey[(s.level - 1) % 2] : kLockedGrey));
    r.number->setColor(s.unlocked || played ? kRed : grey(170));
    for (int d = 0; d < kDots; ++d)
        r.dots[d]->setColor(d < s.bestStars ? kRed : kDotGrey);

    if (played)
        r.status->setText(s.attempts == 1 ? "1 PLAY" : eng::format("%d PLAYS", s.attempts));
    else
        r.status->setText(s.unlocked ? "NOT PLAYED YET" : "LOCKED");

    // Bars are made anew each time, as their number and heights change with the results.
    r.chart->removeAllChildren(true);
    if (played) {
        // Starting at 1 keeps the division below valid when the results are all zero. Heights are
        // relative to the largest magnitude in the row: results 10, 20 and 40 give bars of 8.5, 17
        // and 34 units. A zero still gets 3 units, or 9 when skipped.
        int top = 1;
        for (int v : s.lastResults)
            top = std::max(top, std::abs(v));
        const size_t n = s.lastResults.size();
        for (size_t k = 0; k < n; ++k) {
            const int v = s.lastResults[k];
            // The length check lets lastSkipped be shorter than lastResults; results without a
            // flag count as played.
            const bool skipped = k < s.lastSkipped.size() && s.lastSkipped[k];
            const float h =
                std::max(skipped ? kSkippedMinHeight : 3.0f,
                         kChartHeight * static_cast<float>(std::abs(v)) / static_cast<float>(top));
            // The last bar is the newest result and stands out in red.
            const Color3 colour = k + 1 == n ? kRed : kDarkGrey;
            const float x = static_cast<float>(k) * (kBarWidth + kBarGap);
            if (skipped) {
                r.chart->addChild(hollowBar(h, colour, x));
                continue;
            }
            auto bar = eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), kBarWidth, h);
            bar->setColor(colour);
            bar->setPosition(x, 0);
            r.chart->addChild(bar);
        }
    }
    // The status text sits where the chart would be for a level not played.
    r.status->setPosition(played ? 134 : kChartX - 10, kRowHeight / 2);

    switch (s.trend) {
    case LevelHistory::Trend::Better:
        r.trend->setText("BETTER");
        r.trend->setColor(kGreen);
        break;
    case LevelHistory::Trend::Worse:
        r.trend->setText("WORSE");
        r.trend->setColor(kRed);
        break;
    case LevelHistory::Trend::Steady:
        r.trend->setText("STEADY");
        r.trend->setColor(kDarkGrey);
        break;
    case LevelHistory::Trend::None:
        r.trend->setText("");
        break;
    }
    r.better->setText(played ? betterCaption(s) : "");
}

// Levels count from 1 here and in the getters below, rows from 0. The level is not checked, so it
// must lie within 1 to kLevels.
eng::Node* HistoryMenu::row(int level) const {
    return m_rows[level - 1].block;
}

std::string HistoryMenu::trendText(int level) const {
    return m_rows[level - 1].trend->text();
}

std::string HistoryMenu::statusText(int level) const {
    return m_rows[level - 1].status->text();
}

// The nodes still belong to the chart. The next refresh removes them, so the pointers must not be
// kept beyond it.
std::vector<eng::Node*> HistoryMenu::bars(int level) const {
    std::vector<eng::Node*> out;
    for (const auto& b : m_rows[level - 1].chart->children())
        out.push_back(b.get());
    return out;
}

// Judges by colour, so it depends on fillRow painting lit dots in exactly kRed and the others in
// something else.
int HistoryMenu::litDots(int level) const {
    int lit = 0;
    for (eng::Sprite* d : m_rows[level - 1].dots)
        lit += d->getColor() == kRed ? 1 : 0;
    return lit;
}

// --- in and out -----------------------------------------------------------------------------------

std::vector<eng::Node*> HistoryMenu::elements() const {
    std::vector<eng::Node*> out = {m_title, m_caption, m_backBlock, m_back};
    for (const Row& r : m_rows)
        out.push_back(r.block);
    return out;
}

void HistoryMenu::animateBlocksIn() {
    if (HistoryMenu* h = sharedInstance())
        h->blocksIn();
}

// The rows are filled before the flicker starts, so old results never show. Back stays off for
// half a second, which keeps a tap during the flicker from sending the screen out again.
void HistoryMenu::blocksIn() {
    m_showing = true;
    refresh();
    for (eng::Node* n : elements())
        MenuAnimation::flickerIn(n);
    m_back->setStatus(false);
    runAction(eng::delayedCall(0.5, [this] { m_back->setStatus(true); }));
}

// Each element's running actions are stopped first, or a flicker in that is still under way would
// work against the way out.
void HistoryMenu::animateBlocksOut() {
    m_showing = false;
    m_back->setStatus(false);
    for (eng::Node* n : elements()) {
        n->stopAllActions();
        if (n == m_back || n == m_backBlock)
            MenuAnimation::holdAndFadeOut(n, 0.6, 0.5);
        else
            MenuAnimation::flickerOut(n);
    }
}

// Reads the pointer directly, so pressing the key does not create the screen. While the screen
// shows, the key counts as handled even if Back is not pressable yet; the press then has no
// effect.
bool HistoryMenu::backKeyPressed() {
    HistoryMenu* h = m_sharedInstance;
    if (!h || !h->m_showing)
        return false;
    if (h->m_back->isPressable())
        h->backPressed(h->m_back);
    return true;
}

// The sender is not used, so the button and the back key can share this method. The statistics
// screen follows 0.8 seconds later, giving this one time to leave.
void HistoryMenu::backPressed(eng::Ref*) {
    eng::log("HistoryMenu: back pressed");
    eng::Audio::device().playEffect("menu_tap.mp3", false);
    animateBlocksOut();
    runAction(eng::delayedCall(0.8, [] { StatsMenu::animateBlocksIn(); }));
}
