// The result screen's texts stand apart: every message of the award table,
// the three messages without an award (one at the large size), on frames of
// both design heights. The message, the share line and its button sit in the
// band between the marker's value and the buttons, nothing over anything.
// The award screens are also written to <build>/screenshots/ and read back.
#include "LevelFlowStage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "General/LabelTTF.h"
#include "LevelFlow/Awards.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"

namespace levelflow {
namespace {

using test::GameDriver;

// One result screen to reach and what its message should look like. The mistakes field also picks
// the path taken to get there, and firstLine is the text the message label is found by.
struct MessageCase {
    const char* name;
    int level;
    int mistakes; // -1: a clean attempt, the award
    const char* firstLine;
    int lines;
    // Stays 0 in kTable; cases() writes the real height into its copy before a fixture is built
    // from it.
    int frameHeight;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

// The comparisons are strict, so rectangles that only share an edge stand apart: spans 0..10 and
// 10..20 do not overlap, 0..11 and 10..20 do.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

class ResultLayoutTest : public LevelFlowTest, public ::testing::WithParamInterface<MessageCase> {
  protected:
    // GetParam() can be read this early because GoogleTest sets the parameter before it constructs
    // the fixture. Each case thus gets a stage of its own height.
    ResultLayoutTest() : LevelFlowTest({.height = GetParam().frameHeight, .boot = false}) {}

    // Each line of a message is a child of its LabelTTF, so the match is made on a child's exact
    // text and the parent is returned. Null means that no label holds the expected first line.
    LabelTTF* message() const {
        for (auto* l : game.findAllOfType<LabelTTF>())
            for (auto& c : l->children())
                if (GameDriver::textOf(c.get()) == GetParam().firstLine)
                    return l;
        return nullptr;
    }
    // The marker's moving value: the one label hung on a sprite of the result group.
    eng::Node* markerValue(int value) const {
        // Other labels may show the same digit, so the parent's type decides. The cast also gives
        // null for a label without a parent, which skips it.
        for (auto* t : game.findAllOfType<eng::TextLabel>())
            if (t->text() == std::to_string(value) && dynamic_cast<eng::Sprite*>(t->parent()))
                return t;
        return nullptr;
    }
    void playToResult() {
        const MessageCase& c = GetParam();
        // The attempt is saved before the level opens, so that the one round completed below is
        // enough to reach the result with this number of mistakes. A clean attempt is played in
        // full instead.
        if (c.mistakes >= 0)
            saveAttempt(3, c.mistakes);
        open({}, c.level);
        ASSERT_TRUE(waitPanelDown());
        if (c.mistakes >= 0) {
            playRoundFromPanel();
            DropMenu::roundComplete(0);
        } else {
            playCleanAttempt();
        }
        // Lets the result screen come to rest; the callers measure positions and take shots right
        // after this.
        game.advance(10);
    }
};

TEST_P(ResultLayoutTest, MessageShareLineAndButtonStandApart) {
    const MessageCase& c = GetParam();
    playToResult();
    LabelTTF* text = message();
    ASSERT_TRUE(text) << "no message \"" << c.firstLine << "\"";
    ASSERT_EQ(static_cast<int>(text->children().size()), c.lines);
    // A long message could pass every spacing check below by being drawn tiny, so the font size
    // has a floor.
    EXPECT_GE(text->getFontSize(), 20) << "shrunk past reading";

    const eng::Rect panel = GameDriver::screenRect(menu().panel());
    // Screen y grows upward, so the highest maxY of the three buttons is the lower limit of the
    // band for the texts.
    float buttonsTop = 0;
    for (int b : {DropMenu::kMenuButton, DropMenu::kRestartButton, DropMenu::kNextButton})
        buttonsTop = std::max(buttonsTop, GameDriver::screenRect(menu().button(b)).maxY());
    // A clean attempt is marked -1 in the table but shows as 0 on the marker; a case with 3
    // mistakes looks for "3".
    eng::Node* value = markerValue(std::max(c.mistakes, 0));
    ASSERT_TRUE(value);
    const eng::Rect valueRect = GameDriver::screenRect(value);

    // What each message line must keep clear of. The share line and its button join only on award
    // screens: without an award they are still in the scene, but hidden, and their place is free.
    std::vector<eng::Rect> others = {valueRect};
    const bool award = c.mistakes < 0;
    eng::Node* share = game.findText("SHOW YOUR AWARD TO YOUR FRIENDS!");
    ASSERT_TRUE(share);
    TouchableSprite* button = nullptr;
    for (auto* t : game.findAllOfType<TouchableSprite>())
        if (t->getNormalTextureName() == "facebook_logo.png")
            button = t;
    ASSERT_TRUE(button);
    EXPECT_EQ(GameDriver::isShown(share), award);
    if (award) {
        const eng::Rect s = GameDriver::screenRect(share), b = GameDriver::screenRect(button);
        others.push_back(s);
        others.push_back(b);
        EXPECT_FALSE(overlap(s, b)) << "share line under its button";
        EXPECT_FALSE(overlap(s, valueRect));
        for (const eng::Rect& r : {s, b}) {
            EXPECT_GT(r.minY(), buttonsTop + 6) << "over the separator or the buttons";
            EXPECT_LT(r.maxX(), panel.maxX());
        }
    }
    // Lines are walked from top to bottom and each centre must be more than one font size below
    // the last. At size 20, a line centred at 300 needs the next below 280. The huge start value
    // lets the first line pass.
    float lastCentre = 1e9;
    for (auto& line : text->children()) {
        const eng::Rect r = GameDriver::screenRect(line.get());
        SCOPED_TRACE(GameDriver::textOf(line.get()));
        EXPECT_LT(r.midY(), lastCentre - text->getFontSize()) << "lines on top of each other";
        lastCentre = r.midY();
        EXPECT_GT(r.minY(), buttonsTop + 6) << "over the separator or the buttons";
        EXPECT_GT(r.minX(), panel.minX());
        EXPECT_LT(r.maxX(), panel.maxX());
        for (const eng::Rect& o : others)
            EXPECT_FALSE(overlap(r, o))
                << "at " << r.minY() << ".." << r.maxY() << " against " << o.minY() << ".." << o.maxY();
    }
}

// The award screens, one shot each.
class AwardShotTest : public ResultLayoutTest {};

// The shot of the award screens: no grey ink of the message inside the share
// line, no red ink of the share line inside the message's lines.
TEST_P(AwardShotTest, TheAwardScreenReadsInItsShot) {
    const MessageCase& c = GetParam();
    playToResult();
    std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path =
        (dir / ("levelflow_award_message_l" + std::to_string(c.level) + ".png")).string();
    ASSERT_TRUE(game.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = eng::Image::decode(bytes);
    ASSERT_TRUE(shot.has_value());
    // Counts the pixels of a screen rectangle whose colour passes the test. Screen y runs upward
    // and image rows run downward, so in a shot 640 high y 0 is row 639. A pixel takes four bytes,
    // and the rectangle must lie inside the shot.
    auto count = [&](const eng::Rect& r, auto&& is) {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                const unsigned char* p =
                    &shot->pixels[static_cast<size_t>(((shot->height - 1 - y) * shot->width + x) * 4)];
                n += is(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    // Near-equal channels make a grey, and the limit of 200 keeps the white background out: (120,
    // 125, 130) counts, (250, 250, 250) does not.
    auto grey = [](int r, int g, int b) { return r < 200 && std::abs(r - g) < 12 && std::abs(g - b) < 12; };
    auto red = [](int r, int g, int b) { return r > 200 && g < 110 && b < 110; };
    const eng::Rect share = GameDriver::screenRect(game.findText("SHOW YOUR AWARD TO YOUR FRIENDS!"));
    // The lower bounds here and in the loop give the zero counts their meaning, since a blank shot
    // would have no stray ink either.
    EXPECT_GT(count(share, red), 500) << "the share line is drawn";
    EXPECT_EQ(count(share, grey), 0) << "message ink in the share line";
    for (auto& line : message()->children()) {
        const eng::Rect r = GameDriver::screenRect(line.get());
        EXPECT_GT(count(r, grey), 200) << GameDriver::textOf(line.get());
        EXPECT_EQ(count(r, red), 0) << "share ink in \"" << GameDriver::textOf(line.get()) << "\"";
    }
}

// The medal's disc stays round over its ribbon: the tails hang from behind
// it, and a light rim runs all round it, also where they leave it.
TEST_P(AwardShotTest, TheMedalIsARoundDiscOverItsRibbon) {
    const MessageCase& c = GetParam();
    playToResult();
    // Levels and award numbers both start at 1 while the arrays start at 0, hence the two
    // subtractions: level 10 reads awardsList[9], and an award number 3 there would read
    // awardFileNames[2].
    const std::string medalFile = awardFileNames[awardsList[c.level - 1] - 1];
    eng::Sprite *medal = nullptr, *ribbon = nullptr;
    for (auto* s : game.findAllOfType<eng::Sprite>()) {
        const std::string name = s->texture() ? s->texture()->name() : "";
        // Compares only the end of the texture's name, so a folder in front does no harm. The size
        // check comes first because the unsigned subtraction would wrap on a shorter name.
        if (name.size() >= medalFile.size() &&
            name.compare(name.size() - medalFile.size(), medalFile.size(), medalFile) == 0)
            medal = s;
        if (name.find("award_ribbon.png") != std::string::npos)
            ribbon = s;
    }
    ASSERT_TRUE(medal && ribbon && GameDriver::isShown(medal) && GameDriver::isShown(ribbon));
    const auto& siblings = medal->parent()->children();
    auto indexOf = [&](const eng::Node* n) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == n; }) -
               siblings.begin();
    };
    // A ribbon under another parent gets the index past the last sibling, so it fails here too.
    EXPECT_LT(indexOf(ribbon), indexOf(medal)) << "the ribbon is drawn under the medal";

    std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("levelflow_award_medal_l" + std::to_string(c.level) + ".png")).string();
    ASSERT_TRUE(game.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = eng::Image::decode(bytes);
    ASSERT_TRUE(shot.has_value());
    const eng::Rect m = GameDriver::screenRect(medal);
    const eng::Vec2 centre(m.midX(), m.midY());
    // Samples run just inside the disc's edge: a medal 100 wide gives a radius of 47, and the
    // points lie 46 from the centre.
    const float r = m.size.width * 0.47f;
    int red = 0, samples = 0;
    for (int a = 0; a < 360; a += 4, ++samples) {
        const float t = static_cast<float>(a) * 3.14159265f / 180;
        const int x = static_cast<int>(std::lround(centre.x + (r - 1) * std::cos(t)));
        const int y = static_cast<int>(std::lround(centre.y + (r - 1) * std::sin(t)));
        const unsigned char* p =
            &shot->pixels[static_cast<size_t>(((shot->height - 1 - y) * shot->width + x) * 4)];
        red += p[0] > 150 && p[1] < 110 ? 1 : 0;
    }
    // A step of 4 degrees makes 90 samples, so up to 4 red points are allowed.
    EXPECT_LE(red, samples / 20) << "points of the disc's rim are red";
}

const std::vector<MessageCase> kTable = {
    {"Level2Award", 2, -1, "Your attention level is very high!", 3, 0},
    {"Level6Award", 6, -1, "Awesome! Only 10% of players", 3, 0},
    {"Level10Award", 10, -1, "Your math skills are very high!", 2, 0},
    {"Level15Award", 15, -1, "Incredible! Only 1% of players", 3, 0},
    {"Level14Award", 14, -1, "Your skills are awesome!", 2, 0},
    {"Outstanding", 14, 1, "Outstanding! Great result!", 1, 0},
    {"Normal", 14, 3, "Your result is normal.", 2, 0},
    {"Poor", 14, 5, "Your result is poor.", 2, 0},
};

// Repeats the table for each height, with clean attempts only if awardsOnly is set. The eight rows
// at two heights give 16 cases; the five award rows at one height give 5. The loop variable is a
// copy, so kTable keeps its zeros.
std::vector<MessageCase> cases(bool awardsOnly, std::vector<int> heights) {
    std::vector<MessageCase> out;
    for (int height : heights)
        for (MessageCase c : kTable)
            if (!awardsOnly || c.mistakes < 0) {
                c.frameHeight = height;
                out.push_back(c);
            }
    return out;
}

// The height keeps names unique within a suite, as GoogleTest requires: Poor_640 and Poor_720.
std::string caseName(const ::testing::TestParamInfo<MessageCase>& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.frameHeight);
}

INSTANTIATE_TEST_SUITE_P(Messages, ResultLayoutTest, ::testing::ValuesIn(cases(false, {640, 720})), caseName);
// One height is enough for the shots, and their file names carry only the level, so a second
// height would overwrite the first. The layout test of the base class does not run again under
// this suite.
INSTANTIATE_TEST_SUITE_P(Awards, AwardShotTest, ::testing::ValuesIn(cases(true, {640})), caseName);

} // namespace
} // namespace levelflow
