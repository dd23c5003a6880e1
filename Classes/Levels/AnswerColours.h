#pragma once
// The two colours a level's answer depends on telling apart, and the words
// its texts use for them. As drawn they are red and green; with the player's
// colour-safe setting on, the red stays and the green becomes a blue that
// stays far apart from it for protan, deutan and tritan vision as well (the
// tests measure it on the levels' screenshots).
//
//   const AnswerColours colours = AnswerColours::current();   // once, when the level is built
//   box->setColor(isGreen ? colours.second : colours.first);
//   addLevelFrame(colours.named("Count all green and all red boxes"));   // "...all blue and all red..."
#include <string>

#include "engine/Types.h"

struct AnswerColours {
    eng::Color3 first;
    eng::Color3 second;
    // The second colour's word, lower case ("green", "blue").
    const char* secondName;
    bool colourSafe;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kSafeBlue{0, 100, 255};

    static AnswerColours standard();
    static AnswerColours safe();
    // As the player's setting says.
    static AnswerColours current();

    // The text with every "green" (also "Green", "GREEN") naming the second colour.
    std::string named(const std::string& text) const;
    // The second colour lit like a red key of this shade (0..255): green
    // keeps the red's level in its own channel, the blue is dimmed to it.
    eng::Color3 secondShade(int shade) const;
};
