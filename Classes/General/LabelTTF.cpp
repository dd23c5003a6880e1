/*
 * Splits a text at its newlines and stacks one engine label per line below the node. The node
 * itself stores colour and opacity, from which addLines dresses new lines, while forEachLine
 * passes later changes on to the lines already there. setString throws the lines away and builds
 * them again.
 */
#include "General/LabelTTF.h"

#include <vector>

eng::RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                                       float lineSpacing) {
    return eng::makeRef<LabelTTF>(text, fontName, fontSize, lineSpacing);
}

bool LabelTTF::init(const std::string& text, const std::string& font, float size, float spacing) {
    fontName = font;
    fontSize = size;
    lineSpacing = spacing;
    // The base class setters fill in the values that addLines reads through getColor and
    // getOpacity, so they must run before it.
    eng::Node::setColor({255, 255, 255});
    eng::Node::setOpacity(255);
    addLines(text);
    return true;
}

template <class F> void LabelTTF::forEachLine(F&& f) const {
    for (auto& c : children())
        if (auto* line = dynamic_cast<eng::TextLabel*>(c.get()))
            f(*line);
}

void LabelTTF::addLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    // "A\n\nB" gives three lines with an empty one in the middle, "A\n" gives one line, and an
    // empty text gives none.
    while (from < text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    int y = 0;
    for (const std::string& s : lines) {
        auto line = eng::TextLabel::create(s, fontName, fontSize);
        line->setColor(getColor());
        line->setOpacity(getOpacity());
        line->setPosition(0, static_cast<float>(y));
        // Whole units, truncated, as the lines have always been stacked.
        y = static_cast<int>(static_cast<float>(y) - (line->boundingBox().size.height + lineSpacing));
        addChild(line);
    }
}

void LabelTTF::setString(const std::string& text) {
    removeAllChildren(true);
    addLines(text);
}

float LabelTTF::getHeight() const {
    if (children().empty())
        return 0;
    float first = children().front()->boundingBox().size.height;
    return static_cast<float>(children().size()) * (first + lineSpacing) - lineSpacing;
}

void LabelTTF::setOpacity(uint8_t opacity) {
    eng::Node::setOpacity(opacity);
    forEachLine([&](eng::TextLabel& l) { l.setOpacity(opacity); });
}

void LabelTTF::setColor(eng::Color3 color) {
    eng::Node::setColor(color);
    forEachLine([&](eng::TextLabel& l) { l.setColor(color); });
}

void LabelTTF::setFontSize(float size) {
    fontSize = size;
    forEachLine([&](eng::TextLabel& l) { l.setFontSize(size); });
}

void LabelTTF::setHorizontalAlignment(eng::TextAlign align) {
    forEachLine([&](eng::TextLabel& l) { l.setAlignment(align); });
}

void LabelTTF::setVerticalAlignment(eng::VerticalAlign align) {
    forEachLine([&](eng::TextLabel& l) { l.setVerticalAlignment(align); });
}

void LabelTTF::runChildAction(const std::function<eng::RefPtr<eng::Action>()>& make) {
    // A label with three lines calls make four times, once for the node and once per line.
    runAction(make());
    forEachLine([&](eng::TextLabel& l) { l.runAction(make()); });
}
