#pragma once
// Multi-line TrueType text: a plain node holding one engine text label per
// line, hanging downwards from the node's position with a fixed extra
// spacing, so colour, opacity and size are set for all lines at once.
//
//   auto text = LabelTTF::create("FIRST LINE\nSECOND LINE", "imagine_font.ttf", 26, 20);
//   text->setColor({90, 90, 90});
//   text->runChildAction([] { return eng::FadeIn::create(0.5); });
#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/TextLabel.h"

class LabelTTF : public eng::Node {
  public:
    static eng::RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                        float lineSpacing);

    // Replaces every line; new lines take the stored colour and opacity.
    void setString(const std::string& text);
    // 0 without lines; else lines × (first line's height + spacing) − spacing.
    float getHeight() const;

    void setOpacity(uint8_t opacity) override;
    void setColor(eng::Color3 color) override;
    void setFontSize(float size);
    float getFontSize() const { return fontSize; }
    float getLineSpacing() const { return lineSpacing; }
    // Takes effect with the next setString.
    void setLineSpacing(float spacing) { lineSpacing = spacing; }
    const std::string& getFontName() const { return fontName; }
    // Applied to the present lines only; lines made later keep the default.
    void setHorizontalAlignment(eng::TextAlign align);
    void setVerticalAlignment(eng::VerticalAlign align);

    // Runs one action made by `make` on this node and another, independent
    // one on every line (so fades reach the visible text).
    void runChildAction(const std::function<eng::RefPtr<eng::Action>()>& make);

    bool init(const std::string& text, const std::string& fontName, float fontSize, float lineSpacing);
    using eng::Node::init;

  private:
    void addLines(const std::string& text);
    template <class F> void forEachLine(F&& f) const;

    float fontSize = 0;
    float lineSpacing = 0;
    std::string fontName;
};
