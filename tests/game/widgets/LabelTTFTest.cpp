// LabelTTF: one engine text label per line, stacked downwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "General/LabelTTF.h"
#include "engine/Actions.h"
#include "support/GameDriver.h"

#include "WidgetStage.h"

namespace {

class LabelTTFTest : public widgettest::WidgetStage {
  protected:
    // Lines sit among the children in reading order. at() throws when the index is too high, and
    // the cast gives null for a child that is not a TextLabel, so the tests check the count first
    // where it matters.
    static eng::TextLabel* line(const LabelTTF& l, size_t i) {
        return dynamic_cast<eng::TextLabel*>(l.children().at(i).get());
    }
};

TEST_F(LabelTTFTest, TwoLinesHangDownWithTheSpacing) {
    auto label = LabelTTF::create("ROUND 1\nGO", "imagine_font.ttf", 26, 20);
    ASSERT_EQ(label->children().size(), 2u);
    float h = line(*label, 0)->boundingBox().size.height;
    ASSERT_GT(h, 26);
    // The spacing goes between lines only: two line heights and one gap of 20, with nothing added
    // below the last line.
    EXPECT_FLOAT_EQ(label->getHeight(), 2 * h + 20);
    EXPECT_EQ(line(*label, 0)->getPosition(), eng::Vec2(0, 0));
    // The second line's offset loses its fraction: a line height of 31.5 would give 51.5 and place
    // the line at -51.
    EXPECT_EQ(line(*label, 1)->getPosition(), eng::Vec2(0, -std::trunc(h + 20)));
    EXPECT_EQ(line(*label, 1)->text(), "GO");
}

TEST_F(LabelTTFTest, LinesAreSplitAtNewlines) {
    struct Row {
        const char* text;
        size_t lines;
    };
    // A newline at the very end opens no further line, but a line holding a single space counts,
    // so "ONE\n \nTWO" makes three.
    for (const Row& r :
         {Row{"", 0}, Row{"ONE", 1}, Row{"ONE\n", 1}, Row{"ONE\n \nTWO", 3}, Row{"A\nB\nC\nD", 4}}) {
        SCOPED_TRACE(r.text);
        auto label = LabelTTF::create(r.text, "avant_garde_book.ttf", 24, 10);
        EXPECT_EQ(label->children().size(), r.lines);
        if (r.lines == 0) {
            EXPECT_EQ(label->getHeight(), 0);
        }
    }
}

TEST_F(LabelTTFTest, ColourAndOpacityReachEveryLineAndLaterOnes) {
    auto label = LabelTTF::create("A\nB", "imagine_font.ttf", 26, 20);
    label->setColor({90, 90, 90});
    label->setOpacity(100);
    label->setFontSize(40);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(line(*label, i)->getColor(), eng::Color3(90, 90, 90));
        EXPECT_EQ(line(*label, i)->getOpacity(), 100);
        EXPECT_EQ(line(*label, i)->fontSize(), 40);
    }
    label->setHorizontalAlignment(eng::TextAlign::Left);
    EXPECT_EQ(line(*label, 1)->alignment(), eng::TextAlign::Left);

    // Going from two lines to three means the last one has no earlier line to inherit from; its
    // colour and opacity must come from the label.
    label->setString("C\nD\nE");
    ASSERT_EQ(label->children().size(), 3u);
    EXPECT_EQ(line(*label, 2)->getColor(), eng::Color3(90, 90, 90));
    EXPECT_EQ(line(*label, 2)->getOpacity(), 100);
    EXPECT_EQ(line(*label, 2)->alignment(), eng::TextAlign::Center) << "alignment is not remembered";
}

TEST_F(LabelTTFTest, ChildActionFadesTheVisibleLines) {
    auto label = LabelTTF::create("A\nB", "imagine_font.ttf", 26, 20);
    scene->addChild(label);
    label->runChildAction([] { return eng::FadeOut::create(0.5); });
    // Half of the fade is 15 frames. Each frame takes off 255 / 30 = 8.5, so the margin of 5 is
    // smaller than one lost frame.
    game.advance(0.25);
    EXPECT_NEAR(line(*label, 1)->getOpacity(), 128, 5);
    game.advance(0.25);
    EXPECT_EQ(line(*label, 0)->getOpacity(), 0);
    EXPECT_EQ(line(*label, 1)->getOpacity(), 0);
    EXPECT_EQ(label->getOpacity(), 0);
}

} // namespace
