/*
 * Chooses the pair of colours an answer turns on and fits a level's wording and key shades to that
 * choice. The player's setting is read when current() builds the value, so a later change does not
 * reach an existing object. named() and secondShade() work from the object's own fields.
 */
#include "Levels/AnswerColours.h"

#include <algorithm>
#include <cctype>

#include "HostCalls.h"

AnswerColours AnswerColours::standard() {
    return {kRed, kGreen, "green", false};
}

AnswerColours AnswerColours::safe() {
    return {kRed, kSafeBlue, "blue", true};
}

AnswerColours AnswerColours::current() {
    return HostCalls::colourSafe() ? safe() : standard();
}

std::string AnswerColours::named(const std::string& text) const {
    static const std::string kWord = "green";
    // Lowering byte by byte keeps the length, so an offset found here also fits text. With blue as
    // the second colour, "GREEN" becomes "BLUE" and "Green" becomes "Blue".
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string out;
    size_t from = 0;
    for (size_t at; (at = lower.find(kWord, from)) != std::string::npos; from = at + kWord.size()) {
        out.append(text, from, at - from);
        // The name in the case the text wrote the word in.
        const bool upper = std::isupper(static_cast<unsigned char>(text[at + 1]));
        const bool capital = std::isupper(static_cast<unsigned char>(text[at]));
        std::string name = secondName;
        for (size_t k = 0; k < name.size(); ++k)
            if (upper || (capital && k == 0))
                name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
        out += name;
    }
    out.append(text, from, std::string::npos);
    return out;
}

eng::Color3 AnswerColours::secondShade(int shade) const {
    const int s = std::clamp(shade, 0, 255);
    if (!colourSafe)
        return {0, static_cast<uint8_t>(s), 0};
    // Safe blue at shade 128 gives {0, 50, 128}; the product is an int, so it does not wrap at
    // 255.
    auto dim = [s](uint8_t c) { return static_cast<uint8_t>(c * s / 255); };
    return {dim(second.r), dim(second.g), dim(second.b)};
}
