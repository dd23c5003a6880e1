/*
 * Builds two block walls, the day's screen and the done screen, as children of one layer, and
 * afterwards refills and shows them instead of rebuilding. blocksIn picks the wall through
 * m_doneMode, has refresh copy today's workout into m_day and the labels, then flickers in what
 * elements() lists; animateBlocksOut takes the same list away. Both buttons stay locked until half
 * a second after the entry. Starting a level marks it through Workout::setPlaying, and
 * goToNextLevel and backFromLevel test that mark to decide whether the level being left belongs
 * here.
 */
#include "Menus/WorkoutMenu.h"

#include <algorithm>
#include <cctype>

#include "History/Calendar.h"
#include "HostCalls.h"
#include "LevelTable.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuAnimation.h"
#include "Menus/MusicFades.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using eng::Color3;
using eng::RefPtr;
using eng::Vec2;

WorkoutMenu* WorkoutMenu::m_sharedInstance = nullptr;

namespace {
// The red also carries meaning: filledDays finds the done days by comparing each cell's face with
// it.
constexpr Color3 kRed{255, 0, 0};
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kInk{64, 64, 64};
constexpr Color3 kDarkGrey{90, 90, 90};
// The wall's grid: cells of 128 units with a small gap between blocks.
constexpr float kCell = 128, kGap = 4;
constexpr float kMarkSize = 52;
constexpr float kNameSize = 28;
// A pitch of 64 for cells of 56 leaves 8 units between neighbours.
constexpr float kCellSize = 56, kCellPitch = 64;
constexpr const char* kDisplayFont = "imagine_font.ttf";
constexpr const char* kBodyFont = "avant_garde_book.ttf";
constexpr const char* kTapSound = "menu_tap.mp3";
// Monday comes first here and in the next table: refresh subtracts Calendar::weekday to reach the
// Monday of column 0, and longDate uses the same number as an index.
constexpr const char* kWeekdays[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
constexpr const char* kWeekdayNames[7] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                          "FRIDAY", "SATURDAY", "SUNDAY"};
constexpr const char* kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Expects 0 to 255: the cast keeps the low eight bits, so 256 would come out black. block tests
// for its negative red marker before calling this.
Color3 grey(int g) {
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v};
}

// Works byte by byte; the inner cast is needed because toupper is undefined for the negative
// values that bytes above 127 can have as plain char.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "MONDAY 4 JANUARY"
std::string longDate(int day) {
    // The month is read at positions 5 and 6 and the date at 8 and 9. stoi drops a leading zero,
    // so "04" becomes 4, and month 1 picks entry 0 of kMonths.
    const std::string t = Calendar::text(day);
    const int month = std::stoi(t.substr(5, 2)), date = std::stoi(t.substr(8, 2));
    return eng::format("%s %d %s", kWeekdayNames[Calendar::weekday(day)], date, kMonths[month - 1]);
}

// Zero takes the plural too: 0 DAYS IN A ROW.
std::string daysInARow(int n) {
    return n == 1 ? "DAY IN A ROW" : "DAYS IN A ROW";
}

// The wait belongs to the node that runs the returned action, so stopAllActions on that node
// before the time is up also drops the call.
RefPtr<eng::Action> later(double seconds, std::function<void()> fn) {
    return eng::Sequence::create({eng::Delay::create(seconds), eng::CallBack::create(std::move(fn))});
}
} // namespace

// --- creation -------------------------------------------------------------------------------

WorkoutMenu* WorkoutMenu::sharedInstance() {
    return MainMenu::sharedScreen(m_sharedInstance, 3);
}

RefPtr<WorkoutMenu> WorkoutMenu::create() {
    return eng::makeRef<WorkoutMenu>();
}

// Clears the shared pointer only if it still names this object, so destroying an older screen
// can't unregister a newer one.
WorkoutMenu::~WorkoutMenu() {
    if (m_sharedInstance == this)
        m_sharedInstance = nullptr;
}

bool WorkoutMenu::init() {
    if (!eng::Layer::init())
        return false;
    initSceneGraphic();
    return true;
}

// Turns grid cells into a rectangle, with rows counted down from the top and a negative g meaning
// red. block(4, 2, 4, 3, ...) is 4 * 128 - 4 = 508 wide and 380 high, with its lower left corner
// at m_left + 514, m_top - 638. It starts at opacity 0 for the flicker to bring in, and cascading
// makes its labels fade along with it.
eng::ColorLayer* WorkoutMenu::block(int col, int row, int cols, int rows, int g,
                                    std::vector<eng::Node*>& group) {
    auto b =
        eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), cols * kCell - kGap, rows * kCell - kGap);
    b->setColor(g < 0 ? kRed : grey(g));
    b->setPosition(m_left + col * kCell + kGap / 2, m_top - (row + rows) * kCell + kGap / 2);
    b->setCascadeOpacity(true);
    b->setOpacity(0);
    group.push_back(b.get());
    addChild(b);
    return b.get();
}

// The position counts from the parent's lower left corner. With the default anchor it marks the
// left end of the text at half height, so a changed text grows to the right.
eng::TextLabel* WorkoutMenu::text(eng::Node* parent, const std::string& s, const char* font, float size,
                                  Color3 colour, Vec2 at, Vec2 anchor) {
    auto l = eng::TextLabel::create(s, font, size);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l.get();
}

// Centres a button on the block `on` but adds it to the layer as the block's sibling. It therefore
// doesn't follow the block's moves or fades: both must be in the group, and placeBack has to move
// both. It starts transparent and locked; blocksIn unlocks it.
TouchableSprite* WorkoutMenu::button(const std::string& stem, bool frame, eng::Node* on,
                                     void (WorkoutMenu::*fn)(eng::Ref*), std::vector<eng::Node*>& group) {
    const int priority = TouchPriority::kWidget - 1;
    RefPtr<TouchableSprite> b =
        frame ? TouchableSprite::createWithFrame(stem + "0.png", 0, 0, 0, true, false, priority, true)
              : TouchableSprite::createWithFile(stem + "0.png", 0, 0, 0, true, false, priority, true);
    if (frame)
        b->setLitTexture(stem + "1.png");
    else
        b->setLitFileTexture(stem + "1.png");
    b->setIsButton(true);
    const eng::Size s = on->getContentSize();
    b->setPosition(on->getPosition() + Vec2(s.width / 2, s.height / 2));
    b->setOpacity(0);
    b->setStatus(false);
    b->setEndedAction(this, fn, b.get());
    group.push_back(b.get());
    addChild(b);
    return b.get();
}

void WorkoutMenu::initSceneGraphic() {
    // Registered while the object is still being set up, so the static entry points find this
    // screen from here on.
    m_sharedInstance = this;
    m_win = eng::SceneManager::instance().windowSize();
    // Eight columns and five rows of cells, centred.
    m_left = m_win.width / 2 - 4 * kCell;
    // y grows upward, so the top edge lies 2.5 cells, or 320 units, above the middle: a window 768
    // high gives 704.
    m_top = m_win.height / 2 + 2.5f * kCell;
    buildDayScreen();
    buildDoneScreen();

    // Back serves both screens, so it goes into a throwaway group and neither of the lasting ones;
    // elements() appends it to whichever is in use.
    std::vector<eng::Node*> shared;
    m_backBlock = block(6, 0, 2, 1, -1, shared);
    m_back = button("t_back", false, m_backBlock, &WorkoutMenu::backPressed, shared);
    for (eng::Node* n : m_doneGroup)
        n->setVisible(false);
}

// Labels that depend on the day are created empty here and filled by refresh. The blocks tile the
// whole grid of 8 by 5 cells except columns 6 and 7 of the top row, which are left to Back.
void WorkoutMenu::buildDayScreen() {
    std::vector<eng::Node*>& g = m_dayGroup;
    eng::ColorLayer* header = block(0, 0, 4, 1, 214, g);
    const float h = kCell - kGap;
    text(header, "TODAY'S WORKOUT", kDisplayFont, 40, kDarkGrey, {26, h * 0.64f});
    m_date = text(header, "", kDisplayFont, 22, kRed, {26, h * 0.28f});

    eng::ColorLayer* why = block(4, 0, 2, 1, 196, g);
    text(why, "CHOSEN FROM", kDisplayFont, 20, kInk, {why->getContentSize().width / 2, h * 0.62f},
         {0.5f, 0.5f});
    text(why, "YOUR OWN RESULTS", kDisplayFont, 20, kInk, {why->getContentSize().width / 2, h * 0.36f},
         {0.5f, 0.5f});

    const int rowGreys[Workout::kLevels] = {201, 214, 201};
    for (int i = 0; i < Workout::kLevels; ++i) {
        Row& r = m_rows[i];
        r.block = block(0, 1 + i, 4, 1, rowGreys[i], g);
        const float w = r.block->getContentSize().width;
        r.number = text(r.block, "", kDisplayFont, 60, kRed, {62, h / 2}, {0.5f, 0.5f});
        r.name = text(r.block, "", kDisplayFont, kNameSize, kInk, {122, h * 0.70f});
        r.family = text(r.block, "", kDisplayFont, 18, kRed, {122, h * 0.42f});
        r.reason = text(r.block, "", kBodyFont, 15, kDarkGrey, {122, h * 0.20f});
        r.hint = text(r.block, "MORE LEVELS JOIN AS YOU OPEN THEM", kDisplayFont, 20, grey(150),
                      {w / 2, h / 2}, {0.5f, 0.5f});
        // In a row 508 wide and 124 high the box lands at x = 508 - 26 - 52 = 430 and y = 36.
        // refresh also uses its x as the limit for the level's name.
        auto box = eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), kMarkSize, kMarkSize);
        box->setPosition(w - 26 - kMarkSize, (h - kMarkSize) / 2);
        box->setCascadeOpacity(true);
        r.markBox = box.get();
        r.block->addChild(box);
        auto tick = eng::Sprite::create("workout_tick.png");
        tick->setPosition(kMarkSize / 2, kMarkSize / 2);
        r.mark = tick.get();
        box->addChild(tick);
    }

    eng::ColorLayer* streak = block(4, 1, 4, 1, -1, g);
    m_streakNumber = text(streak, "0", kDisplayFont, 84, kWhite, {78, h / 2}, {0.5f, 0.5f});
    m_streakWords = text(streak, "DAYS IN A ROW", kDisplayFont, 32, kWhite, {152, h * 0.60f});
    text(streak, "WITH THE WHOLE WORKOUT DONE", kBodyFont, 16, kWhite, {154, h * 0.30f});

    eng::ColorLayer* calendar = block(4, 2, 4, 3, 226, g);
    const eng::Size cs = calendar->getContentSize();
    text(calendar, "LAST FOUR WEEKS", kDisplayFont, 20, kDarkGrey, {26, cs.height - 26});
    // Seven cells with their gaps take 7 * 64 - 8 = 440 units, so in a block 508 wide the first
    // column starts at 34 and the same margin remains on the right.
    const float x0 = (cs.width - 7 * kCellPitch + (kCellPitch - kCellSize)) / 2;
    const float weekdayY = cs.height - 62;
    for (int c = 0; c < 7; ++c)
        text(calendar, kWeekdays[c], kBodyFont, 14, kDarkGrey,
             {x0 + c * kCellPitch + kCellSize / 2, weekdayY}, {0.5f, 0.5f});
    for (int week = 0; week < kWeeks; ++week)
        for (int c = 0; c < 7; ++c) {
            // Cells are stored week by week from the top, Monday first; refresh relies on the same
            // index.
            Cell& cell = m_cells[week * 7 + c];
            // The frame shows as a border 3 units wide around the smaller face, which lets refresh
            // colour the two separately to tell today from a done day.
            auto frame = eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), kCellSize, kCellSize);
            frame->setPosition(x0 + c * kCellPitch, weekdayY - 22 - kCellSize - week * kCellPitch);
            frame->setCascadeOpacity(true);
            cell.frame = frame.get();
            calendar->addChild(frame);
            auto face =
                eng::ColorLayer::create(eng::Color4(255, 255, 255, 255), kCellSize - 6, kCellSize - 6);
            face->setPosition(3, 3);
            face->setCascadeOpacity(true);
            cell.face = face.get();
            frame->addChild(face);
            cell.date = text(face.get(), "", kBodyFont, 17, kDarkGrey,
                             {(kCellSize - 6) / 2, (kCellSize - 6) / 2}, {0.5f, 0.5f});
        }

    m_playBlock = block(0, 4, 3, 1, -1, g);
    m_play = button("t_play", true, m_playBlock, &WorkoutMenu::playPressed, g);
    // A child of the play block, not a member of the group, so blocksIn leaves its visibility as
    // refresh set it.
    m_doneToday = text(m_playBlock, "DONE FOR TODAY", kDisplayFont, 34, kRed,
                       {m_playBlock->getContentSize().width / 2, h / 2}, {0.5f, 0.5f});
    block(3, 4, 1, 1, 189, g);
}

void WorkoutMenu::buildDoneScreen() {
    std::vector<eng::Node*>& g = m_doneGroup;
    const float h = kCell - kGap;
    eng::ColorLayer* header = block(1, 0, 6, 1, 214, g);
    text(header, "TODAY'S WORKOUT", kDisplayFont, 40, kDarkGrey, {header->getContentSize().width / 2, h / 2},
         {0.5f, 0.5f});
    block(0, 0, 1, 2, 201, g);
    block(7, 0, 1, 2, 189, g);

    eng::ColorLayer* done = block(1, 1, 6, 2, -1, g);
    const eng::Size ds = done->getContentSize();
    text(done, "WORKOUT DONE!", kDisplayFont, 84, kWhite, {ds.width / 2, ds.height * 0.60f}, {0.5f, 0.5f});
    m_doneLine = text(done, "", kDisplayFont, 24, kWhite, {ds.width / 2, ds.height * 0.27f}, {0.5f, 0.5f});

    block(0, 2, 1, 2, 219, g);
    block(7, 2, 1, 2, 205, g);
    eng::ColorLayer* streak = block(1, 3, 6, 1, 214, g);
    m_doneStreakNumber = text(streak, "", kDisplayFont, 84, kRed, {150, h / 2}, {0.5f, 0.5f});
    m_doneStreakWords = text(streak, "", kDisplayFont, 40, kInk, {236, h * 0.60f});
    text(streak, "COME BACK TOMORROW TO KEEP IT GOING", kBodyFont, 17, kDarkGrey, {238, h * 0.27f});

    // These two blocks leave columns 3 and 4 of the bottom row free, where placeBack puts Back on
    // this screen.
    block(0, 4, 3, 1, 196, g);
    block(5, 4, 3, 1, 209, g);
}

// --- what it shows ----------------------------------------------------------------------------------

void WorkoutMenu::refresh() {
    // The buttons and blocksIn work from this copy until the next refresh, so it has to be renewed
    // before the screen is shown.
    m_day = Workout::today();
    m_date->setText(longDate(m_day.day));
    for (int i = 0; i < Workout::kLevels; ++i) {
        Row& r = m_rows[i];
        // The day may hold fewer levels than there are rows; a row without one shows its hint in
        // place of the other parts.
        const bool used = i < static_cast<int>(m_day.levels.size());
        for (eng::Node* n : {static_cast<eng::Node*>(r.number), static_cast<eng::Node*>(r.name),
                             static_cast<eng::Node*>(r.family), static_cast<eng::Node*>(r.reason),
                             static_cast<eng::Node*>(r.markBox)})
            n->setVisible(used);
        r.hint->setVisible(!used);
        if (!used)
            continue;
        const Workout::Level& l = m_day.levels[static_cast<size_t>(i)];
        r.number->setText(eng::format("%d", l.level));
        // The longest names get a smaller size, clear of the mark.
        r.name->setFontSize(kNameSize);
        r.name->setText(upper(levelRow(l.level).name));
        // The name starts at x = 122 and the box at 430, so with 14 units kept clear there is room
        // for 294.
        const float room = r.markBox->getPosition().x - 14 - r.name->getPosition().x;
        // Tries 26, 24, 22, 20 and 18 in turn and stops at the first that fits; a name still too
        // wide at 18 stays at 18. The full size has to be restored beforehand, since the row may
        // hold a shrunken one from an earlier refresh.
        for (float size = kNameSize - 2; r.name->getContentSize().width > room && size >= 18; size -= 2)
            r.name->setFontSize(size);
        r.family->setText(upper(familyName(levelRow(l.level).family)));
        r.reason->setText(l.done ? "FINISHED TODAY" : l.reason);
        r.markBox->setColor(l.done ? kRed : grey(236));
        r.mark->setVisible(l.done);
    }
    m_streakNumber->setText(eng::format("%d", m_day.streak));
    m_streakWords->setText(daysInARow(m_day.streak));

    // Weeks from Monday; the last row holds today.
    const int monday = m_day.day - Calendar::weekday(m_day.day);
    for (int week = 0; week < kWeeks; ++week)
        for (int c = 0; c < 7; ++c) {
            Cell& cell = m_cells[week * 7 + c];
            // If today is a Wednesday with day number N, monday is N - 2. The first cell is then N
            // - 2 - 21 = N - 23, today falls in column 2 of the last row, and the four cells after
            // it are hidden.
            cell.day = monday - (kWeeks - 1 - week) * 7 + c;
            const bool shown = cell.day <= m_day.day;
            cell.frame->setVisible(shown);
            const bool done = m_day.doneDays.count(cell.day) > 0;
            const bool today = cell.day == m_day.day;
            // A done day is red throughout with a white number; today, while not done, has a red
            // frame around a white face.
            cell.frame->setColor(today ? kRed : done ? kRed : kWhite);
            cell.face->setColor(done ? kRed : kWhite);
            cell.date->setText(std::to_string(std::stoi(Calendar::text(cell.day).substr(8, 2))));
            cell.date->setColor(done ? kWhite : today ? kRed : kDarkGrey);
        }

    // Once the workout is done the play block turns grey and its label takes the button's place.
    const bool allDone = m_day.done();
    m_playBlock->setColor(allDone ? grey(214) : kRed);
    m_doneToday->setVisible(allDone);
    m_play->setVisible(!allDone);

    m_doneLine->setText(eng::format("%d OF %d LEVELS OF %s FINISHED", m_day.doneCount(),
                                    static_cast<int>(m_day.levels.size()), longDate(m_day.day).c_str()));
    m_doneStreakNumber->setText(eng::format("%d", m_day.streak));
    m_doneStreakWords->setText(daysInARow(m_day.streak));
}

// The number's visibility stands for the whole row, because an unused row is only hidden and keeps
// its old texts.
std::string WorkoutMenu::rowText(int i) const {
    const Row& r = m_rows[i];
    if (!r.number->isVisible())
        return "";
    return r.number->text() + " " + r.name->text() + " " + r.family->text() + " " + r.reason->text();
}

// Both flags are needed: refresh skips the tick of an unused row, which may still be set visible
// inside its hidden box.
bool WorkoutMenu::markShown(int i) const {
    return m_rows[i].markBox->isVisible() && m_rows[i].mark->isVisible();
}

std::string WorkoutMenu::streakText() const {
    return m_streakNumber->text() + " " + m_streakWords->text();
}

std::string WorkoutMenu::doneStreakText() const {
    return m_doneStreakNumber->text() + " " + m_doneStreakWords->text();
}

// Looks at the face and not the frame, since today's frame is red even before the workout is done.
std::vector<int> WorkoutMenu::filledDays() const {
    std::vector<int> out;
    for (const Cell& c : m_cells)
        if (c.frame->isVisible() && c.face->getColor() == kRed)
            out.push_back(c.day);
    return out;
}

// --- in and out -----------------------------------------------------------------------------------

std::vector<eng::Node*> WorkoutMenu::elements() const {
    // Depends on m_doneMode, so blocksIn must set that first. The result is a copy, and appending
    // Back doesn't alter the groups.
    std::vector<eng::Node*> out = m_doneMode ? m_doneGroup : m_dayGroup;
    out.push_back(m_backBlock);
    out.push_back(m_back);
    return out;
}

// Uses block's formula for a block one row high: column 3 of row 4 on the done screen, column 6 of
// row 0 on the day's. The button is centred again on the block's new place.
void WorkoutMenu::placeBack(bool done) {
    const Vec2 at = done ? Vec2(m_left + 3 * kCell + kGap / 2, m_top - 5 * kCell + kGap / 2)
                         : Vec2(m_left + 6 * kCell + kGap / 2, m_top - kCell + kGap / 2);
    m_backBlock->setPosition(at);
    const eng::Size s = m_backBlock->getContentSize();
    m_back->setPosition(at + Vec2(s.width / 2, s.height / 2));
}

void WorkoutMenu::animateBlocksIn() {
    if (WorkoutMenu* w = sharedInstance())
        w->blocksIn(false);
}

void WorkoutMenu::showDone() {
    if (WorkoutMenu* w = sharedInstance())
        w->blocksIn(true);
}

void WorkoutMenu::blocksIn(bool done) {
    m_showing = true;
    m_doneMode = done;
    refresh();
    // This runs after refresh and would show the play button again on a finished day, hence the
    // extra test for it.
    for (eng::Node* n : m_dayGroup)
        n->setVisible(!done && (n != m_play || !m_day.done()));
    for (eng::Node* n : m_doneGroup)
        n->setVisible(done);
    placeBack(done);
    for (eng::Node* n : elements()) {
        // Drops what is left of an earlier flicker or fade, which would otherwise compete with the
        // new one over the same node.
        n->stopAllActions();
        MenuAnimation::flickerIn(n);
    }
    if (done)
        eng::Audio::device().playEffect("Complete_box1.mp3", false);
    m_back->setStatus(false);
    m_play->setStatus(false);
    // Runs on the layer itself, so the stopAllActions in animateBlocksOut cancels it and a screen
    // already leaving doesn't get its buttons unlocked. Play stays locked on the done screen and
    // on a finished day.
    runAction(later(0.5, [this] {
        m_back->setStatus(true);
        m_play->setStatus(!m_doneMode && !m_day.done());
    }));
    // playPressed fades the glow to 0, so each entry brings it back to full after the same half
    // second.
    if (MainMenu* main = MainMenu::sharedInstance()) {
        main->centreGlow()->stopAllActions();
        main->centreGlow()->runAction(
            eng::Sequence::create({eng::Delay::create(0.5), eng::FadeTo::create(0.5, 255)}));
    }
}

// Stops the layer's own pending actions too, so callers must schedule their follow-up after this
// call; scheduled before, it would be cancelled.
void WorkoutMenu::animateBlocksOut(eng::Node* pressed) {
    m_showing = false;
    m_back->setStatus(false);
    m_play->setStatus(false);
    stopAllActions();
    for (eng::Node* n : elements()) {
        n->stopAllActions();
        // A button and the block under it are separate nodes, so pressing one has to keep both:
        // for Back, m_back matches the first test and m_backBlock the second.
        if (n == pressed || (pressed == m_back && n == m_backBlock) ||
            (pressed == m_play && n == m_playBlock))
            MenuAnimation::holdAndFadeOut(n, 0.6, 0.5);
        else
            MenuAnimation::flickerOut(n);
    }
}

// --- buttons ---------------------------------------------------------------------------------------

bool WorkoutMenu::backKeyPressed() {
    // Reads the pointer directly, because sharedInstance() could create the screen just to answer
    // a key.
    WorkoutMenu* w = m_sharedInstance;
    if (!w || !w->m_showing)
        return false;
    // While the screen shows, the key counts as handled even when Back is still locked, so true is
    // returned without any action.
    if (w->m_back->isPressable())
        w->backPressed(w->m_back);
    return true;
}

void WorkoutMenu::backPressed(eng::Ref*) {
    eng::log("WorkoutMenu: back pressed");
    eng::Audio::device().playEffect(kTapSound, false);
    MainMenu::playToLevelMusic();
    animateBlocksOut(m_back);
    // The main menu's blocks wait 0.8 seconds while this screen's go out.
    runAction(later(0.8, [] { MainMenu::animateBlocksIn(); }));
}

void WorkoutMenu::playPressed(eng::Ref*) {
    // 0 means no level is left to play; returning here comes before any sound, mark or fade.
    const int level = m_day.firstToPlay();
    if (!level)
        return;
    eng::log("WorkoutMenu: play pressed, level %d", level);
    eng::Audio::device().playEffect(kTapSound, false);
    MainMenu::playToLevelMusic();
    // Marks the level as played from the workout; without it goToNextLevel and backFromLevel would
    // answer false on the return.
    Workout::setPlaying(level);
    MusicFades::fadeOutMusic();
    if (MainMenu* main = MainMenu::sharedInstance())
        main->centreGlow()->runAction(eng::FadeTo::create(1.0, 0));
    animateBlocksOut(m_play);
    // As the level menu does: the blocks go, then the level's scene.
    runAction(later(1.2, [level] { LevelMenu::openLevelNumber(level); }));
}

bool WorkoutMenu::goToNextLevel(int level) {
    // For a level started elsewhere nothing has been changed yet, and the caller can go its usual
    // way.
    if (!Workout::isPlaying(level))
        return false;
    // Read afresh because m_day dates from the last refresh and wouldn't know about a level
    // finished since.
    const Workout::Day day = Workout::today();
    if (const int next = day.firstToPlay()) {
        eng::log("WorkoutMenu: next, level %d", next);
        Workout::setPlaying(next);
        LevelMenu::openLevelNumber(next);
        return true;
    }
    eng::log("WorkoutMenu: workout done, streak %d", day.streak);
    // Ends the run, so that a later level isn't taken for part of the workout.
    Workout::setPlaying(0);
    // The level's white cover gave way to the menu; the skin decides from here.
    if (HostCalls::isBlackSkin())
        MainMenu::setWhiteBackgroundVisible(false);
    MainMenu::playToLevelMusic();
    MusicFades::playLevelMusic();
    showDone();
    return true;
}

bool WorkoutMenu::backFromLevel(int level) {
    if (!Workout::isPlaying(level))
        return false;
    eng::log("WorkoutMenu: back from level %d", level);
    // The mark is cleared before the screen returns; playPressed sets it again for the next level.
    // animateBlocksIn refreshes, so a level finished meanwhile shows its tick.
    Workout::setPlaying(0);
    animateBlocksIn();
    return true;
}
