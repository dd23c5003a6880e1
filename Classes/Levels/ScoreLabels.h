#pragma once
// The round's number beside its mark, at the top right of the score levels:
// a big number ending where a smaller grey text (" / 40 min") begins, so the
// two read as one line.
//
//   ScoreLabels labels = ScoreLabels::addTo(this, winSize, "5", " / 10 min", 1);
//   labels.number->setText("12");
#include <string>

#include "engine/Types.h"

namespace eng {
class Node;
class TextLabel;
} // namespace eng

struct ScoreLabels {
    static constexpr const char* kFont = "imagine_font.ttf";
    static constexpr eng::Color3 kMarkGrey{120, 120, 120};

    eng::TextLabel* number = nullptr;
    eng::TextLabel* mark = nullptr;

    // Both labels added to `parent` at z; the number starts red.
    static ScoreLabels addTo(eng::Node* parent, eng::Size winSize, const std::string& number,
                             const std::string& mark, int z = 0);
};
