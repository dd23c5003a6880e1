// Colour-safe colours: in every level whose answer depends on telling two
// colours apart (2, 3, 4, 12, 15), the two colours taken from a screenshot
// stay at least 40 apart in CIELAB for protan, deutan and tritan vision once
// the setting is on, and the level's texts name the colour shown. Off, the
// levels look as drawn, and their red and green are the pair a deutan
// player takes for one colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "HostCalls.h"
#include "Levels/AnswerColours.h"
#include "Levels/PairLevel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/resources/Image.h"
#include "support/ColourVision.h"
#include "support/GameDriver.h"
#include "support/bots/BlinkColorBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/LineRunBot.h"
#include "support/bots/PairBot.h"

namespace coloursafe {
namespace {

using test::ColourVision;
using test::GameDriver;

constexpr double kApart = 40;

// The colour of the screenshot around a point (design units, origin bottom
// left; the frame is the design size): the mean of a 5 x 5 patch.
eng::Color3 colourAt(const eng::Image& shot, eng::Vec2 p) {
    int sum[3] = {0, 0, 0}, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = static_cast<int>(p.x) + dx, row = shot.height - 1 - (static_cast<int>(p.y) + dy);
            if (x < 0 || row < 0 || x >= shot.width || row >= shot.height)
                continue;
            const unsigned char* px = &shot.pixels[static_cast<size_t>((row * shot.width + x) * 4)];
            for (int c = 0; c < 3; ++c)
                sum[c] += px[c];
            ++n;
        }
    if (n == 0)
        return {};
    return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
            static_cast<uint8_t>(sum[2] / n)};
}

std::optional<eng::Image> shoot(GameDriver& game, const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / ("zintara-" + name + ".png")).string();
    if (!game.screenshot(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Image::decode(bytes);
}

bool showsImage(const eng::Node* n, const char* image) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->frame() && s->frame()->name == image && GameDriver::isShown(n);
}

// The two colours the player must tell apart, as the screen shows them.
struct Seen {
    eng::Color3 first, second;
};

struct LevelCase {
    int level;
    const char* name;
    // A line of the instruction as drawn and with colour-safe colours.
    const char* line;
    const char* safeLine;
    std::function<std::optional<Seen>(GameDriver&, const AnswerColours&, const std::string& shot)> look;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }
};

// Level 2: the box that blinks, and the boxes around it.
std::optional<Seen> thimbles(GameDriver& game, const AnswerColours&, const std::string& shot) {
    if (!test::startFromPanel(game))
        return std::nullopt;
    auto glow = [&] {
        return game.find([](eng::Node* n) {
            return showsImage(n, "greenbox_102x102_glow.png") || showsImage(n, "whitebox_102x102_glow.png");
        });
    };
    if (!game.runUntil([&] { return glow() != nullptr; }, 10))
        return std::nullopt;
    eng::Node* other = game.find([](eng::Node* n) { return showsImage(n, "whitebox_102x102_s.png"); });
    auto image = shoot(game, shot);
    if (!other || !image)
        return std::nullopt;
    return Seen{colourAt(*image, GameDriver::screenCentre(other)),
                colourAt(*image, GameDriver::screenCentre(glow()))};
}

// Level 3: a red face and the face that was green, both turned up.
std::optional<Seen> pairs(GameDriver& game, const AnswerColours& colours, const std::string& shot) {
    test::PairBot bot(game);
    if (!bot.startFromPanel() || !bot.waitForBoard())
        return std::nullopt;
    const eng::Color3 wanted[2] = {PairLevel::tileColors[0],
                                   colours.colourSafe ? PairLevel::kColourSafeGreenFace
                                                      : PairLevel::tileColors[PairLevel::kGreenFace]};
    eng::Node* faces[2] = {};
    for (int i = 0; i < 2; ++i) {
        faces[i] = game.find([&](eng::Node* n) {
            return n->getTag() >= PairLevel::kFaceTag && n->getTag() < PairLevel::kFaceTag + 100 &&
                   n->getColor() == wanted[i];
        });
        if (!faces[i] || !bot.turn(GameDriver::screenCentre(faces[i])))
            return std::nullopt;
    }
    if (faces[0]->getScaleX() < 1)
        return std::nullopt;
    auto image = shoot(game, shot);
    if (!image)
        return std::nullopt;
    // Beside the white shape, on the tile.
    const eng::Vec2 beside(-30, 30);
    return Seen{colourAt(*image, GameDriver::screenCentre(faces[0]) + beside),
                colourAt(*image, GameDriver::screenCentre(faces[1]) + beside)};
}

// Level 4: a falling box of each colour, both wholly on the screen.
std::optional<Seen> fallingBoxes(GameDriver& game, const AnswerColours& colours, const std::string& shot) {
    if (!test::startFromPanel(game))
        return std::nullopt;
    auto box = [&](eng::Color3 c) {
        return game.find([&](eng::Node* n) {
            const eng::Rect r = GameDriver::screenRect(n);
            return showsImage(n, "whitebox_102x102_s.png") && n->getColor() == c && n->getOpacity() == 255 &&
                   r.minY() > 0 && r.maxY() < game.windowSize().height;
        });
    };
    if (!game.runUntil([&] { return box(colours.first) && box(colours.second); }, 30))
        return std::nullopt;
    eng::Node* boxes[2] = {box(colours.first), box(colours.second)};
    auto image = shoot(game, shot);
    if (!image)
        return std::nullopt;
    return Seen{colourAt(*image, GameDriver::screenCentre(boxes[0])),
                colourAt(*image, GameDriver::screenCentre(boxes[1]))};
}

// Level 12: the square lit in each colour, one screenshot each.
std::optional<Seen> flashes(GameDriver& game, const AnswerColours& colours, const std::string& shot) {
    test::BlinkColorBot bot(game);
    if (!test::startFromPanel(game))
        return std::nullopt;
    eng::Color3 seen[2];
    for (int i = 0; i < 2; ++i) {
        const eng::Color3 c = i == 0 ? colours.first : colours.second;
        if (!game.runUntil(
                [&] {
                    eng::Node* s = bot.square();
                    return s && GameDriver::isShown(s) && s->getOpacity() == 255 && s->getColor() == c;
                },
                30))
            return std::nullopt;
        auto image = shoot(game, shot + (i == 0 ? "-first" : "-second"));
        if (!image)
            return std::nullopt;
        // Above the middle, clear of the answer's place.
        seen[i] = colourAt(*image, GameDriver::screenCentre(bot.square()) + eng::Vec2(0, 100));
    }
    return Seen{seen[0], seen[1]};
}

// Level 15: both bars on their way.
std::optional<Seen> lines(GameDriver& game, const AnswerColours&, const std::string& shot) {
    test::LineRunBot bot(game);
    if (!test::startFromPanel(game) || !bot.waitForRun())
        return std::nullopt;
    game.advance(0.9);
    const eng::Rect red = GameDriver::screenRect(bot.bar(test::LineRunBot::kRed));
    const eng::Rect other = GameDriver::screenRect(bot.bar(test::LineRunBot::kGreen));
    auto image = shoot(game, shot);
    if (!image)
        return std::nullopt;
    // Behind each leading end, away from where the bars cross.
    return Seen{colourAt(*image, {red.maxX() - 60, red.midY()}),
                colourAt(*image, {other.midX(), other.maxY() - 60})};
}

class ColourSafeLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ColourSafeLevelTest, TheTwoColoursStayApartForEveryColourBlindness) {
    const LevelCase& c = GetParam();
    for (bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-safe" : "as drawn");
        GameDriver game;
        game.record().setBool(HostCalls::kColourSafe, safe);
        ASSERT_TRUE(test::openLevel(game, c.level, c.level == 3 ? 3 : 1));
        const AnswerColours colours = AnswerColours::current();
        ASSERT_EQ(colours.colourSafe, safe);
        ASSERT_TRUE(game.runUntil([&] { return game.findText(safe ? c.safeLine : c.line) != nullptr; }, 3))
            << "the instruction reads \"" << (safe ? c.safeLine : c.line) << "\"";

        const std::string shot = eng::format("level%d-%s", c.level, safe ? "colour-safe" : "as-drawn");
        const std::optional<Seen> seen = c.look(game, colours, shot);
        ASSERT_TRUE(seen) << "both colours never showed";
        const std::string how = ColourVision::describe(seen->first, seen->second);
        EXPECT_GT(ColourVision::distance(seen->first, seen->second, ColourVision::kCommon), kApart) << how;
        if (safe)
            EXPECT_GE(ColourVision::leastDistance(seen->first, seen->second), kApart) << how;
        else
            EXPECT_LT(ColourVision::distance(seen->first, seen->second, ColourVision::kDeutan), kApart)
                << "red and green, one colour to a deutan player: " << how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ColourSafeLevelTest,
    ::testing::Values(LevelCase{2, "Thimbles", "that blinks with green color.",
                                "that blinks with blue color.", thimbles},
                      LevelCase{3, "Pairs", "Find all pairs as soon as possible.",
                                "Find all pairs as soon as possible.", pairs},
                      LevelCase{4, "FallingBoxes", "Count all green and all red boxes",
                                "Count all blue and all red boxes", fallingBoxes},
                      LevelCase{12, "Flashes", "Count an amount of red and green flashes.",
                                "Count an amount of red and blue flashes.", flashes},
                      LevelCase{15, "Lines", "Tap red and green buttons", "Tap red and blue buttons", lines}),
    [](const auto& info) { return std::string(info.param.name); });

// The simulation as published: red against green is far apart for common
// vision, 43 for protan and 9 for deutan vision.
TEST(ColourVision, RedAgainstGreenAsTheSimulationGivesIt) {
    const eng::Color3 red{255, 0, 0}, green{0, 200, 0};
    EXPECT_NEAR(ColourVision::distance(red, green, ColourVision::kCommon), 152.9, 0.5);
    EXPECT_NEAR(ColourVision::distance(red, green, ColourVision::kProtan), 43.2, 1.0);
    EXPECT_NEAR(ColourVision::distance(red, green, ColourVision::kDeutan), 8.9, 1.0);
    EXPECT_NEAR(ColourVision::distance(red, green, ColourVision::kTritan), 142.1, 1.0);
    EXPECT_EQ(ColourVision::simulate(red, ColourVision::kCommon), red);
    // Grey stays grey: each matrix row sums to 1.
    for (ColourVision::Kind k : ColourVision::kDichromacies)
        EXPECT_LT(ColourVision::labDistance(ColourVision::simulate({128, 128, 128}, k), {128, 128, 128}),
                  1.5);
}

// Every pair the setting gives, as the game holds it.
TEST(ColourVision, TheColourSafePairsStayApart) {
    const AnswerColours safe = AnswerColours::safe();
    EXPECT_GE(ColourVision::leastDistance(safe.first, safe.second), kApart)
        << ColourVision::describe(safe.first, safe.second);
    // Level 3's purple keeps apart from the red and from every other face.
    for (const eng::Color3& face : PairLevel::tileColors) {
        if (face == PairLevel::tileColors[PairLevel::kGreenFace])
            continue;
        EXPECT_GE(ColourVision::leastDistance(face, PairLevel::kColourSafeGreenFace), kApart)
            << ColourVision::describe(face, PairLevel::kColourSafeGreenFace);
    }
}

TEST(AnswerColours, TextsNameTheColourShownInTheirOwnCase) {
    const AnswerColours safe = AnswerColours::safe();
    EXPECT_EQ(safe.named("FOLLOW GREEN BOX!"), "FOLLOW BLUE BOX!");
    EXPECT_EQ(safe.named("Green and green, not red."), "Blue and blue, not red.");
    EXPECT_EQ(safe.named("How many red squares have you seen?"), "How many red squares have you seen?");
    EXPECT_EQ(AnswerColours::standard().named("FOLLOW GREEN BOX!"), "FOLLOW GREEN BOX!");
    // The key shades: green as drawn keeps its own channel, the blue is dimmed.
    EXPECT_EQ(AnswerColours::standard().secondShade(230), eng::Color3(0, 230, 0));
    EXPECT_EQ(safe.secondShade(255), safe.second);
    EXPECT_EQ(safe.secondShade(0), eng::Color3(0, 0, 0));
}

} // namespace
} // namespace coloursafe
