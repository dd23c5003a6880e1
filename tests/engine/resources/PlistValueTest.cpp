/*
 * Tests the property list reader: text goes through parsePlist into a tree of PlistValue, which is
 * then read with typed accessors and find. Accessors never fail but fall back, while a malformed
 * document gives no tree and one log line naming its source. The fixture gathers the log lines for
 * these checks. parsePair and parseQuad, which read number groups out of strings, are tested apart
 * at the end.
 */
#include "engine/internal/PlistValue.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::PlistValue;

// The sink captures this, so TearDown has to remove it before logLines is destroyed.
class PlistValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { eng::Log::setSink({}); }
    std::vector<std::string> logLines;
};

TEST_F(PlistValueTest, ReadsEveryValueType) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string> a &amp; b </string>
  <key>empty</key><string/>
  <key>count</key><integer>-42</integer>
  <key>rate</key><real>2.5e1</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <!-- comments are skipped -->
  <key>list</key><array><integer>1</integer><dict><key>k</key><real>+0.5</real></dict></array>
</dict>
</plist>)";
    auto root = eng::parsePlist(xml, "all.plist");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->dict().size(), 7u);
    // Entries keep the order of the file, so the first key written is the first one here.
    EXPECT_EQ(root->dict()[0].first, "name");
    // Spaces around the text are part of the value, and the entity is decoded.
    EXPECT_EQ(root->find("name")->asString(), " a & b ");
    EXPECT_EQ(root->find("empty")->asString(), "");
    EXPECT_EQ(root->find("count")->type(), PlistValue::Type::Integer);
    EXPECT_EQ(root->find("count")->asInteger(), -42);
    // Integers and reals convert to each other: -42 reads as -42.0, and the real 2.5e1 below as
    // the integer 25.
    EXPECT_DOUBLE_EQ(root->find("count")->asReal(), -42.0);
    EXPECT_DOUBLE_EQ(root->find("rate")->asReal(), 25.0);
    EXPECT_EQ(root->find("rate")->asInteger(), 25);
    EXPECT_TRUE(root->find("on")->asBool());
    // The fallback is true, so a false result can only come from the file.
    EXPECT_FALSE(root->find("off")->asBool(true));
    const PlistValue* list = root->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->array().size(), 2u);
    EXPECT_EQ(list->array()[0].asInteger(), 1);
    EXPECT_DOUBLE_EQ(list->array()[1].find("k")->asReal(), 0.5);
    EXPECT_EQ(root->find("absent"), nullptr);
    EXPECT_TRUE(logLines.empty());
}

// A string of digits is still a string: asInteger returns the fallback 7 and does not parse the
// "12". Containers behave alike, with an empty array and a null find, so callers can chain on a
// value of the wrong type without a check.
TEST_F(PlistValueTest, WrongTypeAccessorsFallBack) {
    PlistValue s = PlistValue::makeString("12");
    EXPECT_EQ(s.asInteger(7), 7);
    EXPECT_DOUBLE_EQ(s.asReal(1.5), 1.5);
    EXPECT_TRUE(s.asBool(true));
    EXPECT_TRUE(s.array().empty());
    EXPECT_EQ(s.find("x"), nullptr);
    EXPECT_EQ(PlistValue::makeInteger(3).asString(), "");
}

TEST_F(PlistValueTest, BareTopValueWithoutPlistElement) {
    auto root = eng::parsePlist("<array><string>x</string></array>", "bare");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->array().size(), 1u);
    EXPECT_EQ(root->array()[0].asString(), "x");
}

TEST_F(PlistValueTest, MalformedDocumentsGiveNothingAndOneLogLine) {
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",       // unterminated
        "<plist><dict><key>a</key><string>x</dict></plist>", // mismatched closing tag
        "<plist><dict><key>a</key></dict></plist>",          // key without value
        "<plist><dict><string>x</string></dict></plist>",    // value without key
        "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>",
        "<plist><dict><key>a</key><real>fast</real></dict></plist>",
        "<plist><dict><key>a</key><colour>red</colour></dict></plist>",
        "<plist></plist>",
    };
    for (const char* xml : cases) {
        // Cleared for each document, so exactly one line per failure is checked, not a total.
        logLines.clear();
        EXPECT_FALSE(eng::parsePlist(xml, "bad.plist")) << xml;
        ASSERT_EQ(logLines.size(), 1u) << xml;
        EXPECT_NE(logLines[0].find("\"bad.plist\""), std::string::npos) << logLines[0];
    }
}

TEST_F(PlistValueTest, DeepNestingIsRefusedNotRecursedInto) {
    // 100,000 levels overflowed the XML parser's stack before any check of ours.
    for (const char* open : {"<array>", "<dict><key>k</key>", "<array><!-- x --><a b='>'>"}) {
        SCOPED_TRACE(open);
        std::string xml;
        // Nothing is closed, so the text would be refused anyway; what counts is that the parser
        // returns at all and does not run out of stack. The third opener hides a > in a quoted
        // attribute and adds a comment, to mislead a simple count of tags.
        for (int i = 0; i < 100000; ++i)
            xml += open;
        EXPECT_FALSE(eng::parsePlist(xml, "deep.plist"));
    }
    // Stray closing tags buy no extra depth.
    std::string sneaky(10000 * 8, ' ');
    sneaky.clear();
    // If each of these lowered a depth counter below zero, 10,000 further levels could open before
    // the limit was noticed.
    for (int i = 0; i < 10000; ++i)
        sneaky += "</array>";
    for (int i = 0; i < 100000; ++i)
        sneaky += "<array>";
    EXPECT_FALSE(eng::parsePlist(sneaky, "deep.plist"));
    // Wide is fine: depth is what counts.
    std::string wide = "<array>";
    // 40,000 elements side by side, none more than two levels deep.
    for (int i = 0; i < 20000; ++i)
        wide += "<array/><integer>1</integer>";
    wide += "</array>";
    ASSERT_TRUE(eng::parsePlist(wide, "wide.plist"));
}

// Each text goes to both parsers, and nullopt means that this parser has to refuse it. Four
// numbers are no pair and two are no quad; three suit neither. Inner braces are allowed for a
// quad, so {{3,4},{5,6}} gives 3, 4, 5, 6.
TEST(PlistNumbers, PairsAndQuads) {
    struct Case {
        const char* text;
        std::optional<std::array<float, 2>> pair;
        std::optional<std::array<float, 4>> quad;
    };
    using P = std::array<float, 2>;
    using Q = std::array<float, 4>;
    const Case cases[] = {
        {"{1,2}", P{1, 2}, std::nullopt},
        {" { -1.5 , 2e1 } ", P{-1.5f, 20}, std::nullopt},
        {"{0,0,128,64}", std::nullopt, Q{0, 0, 128, 64}},
        {"{{3,4},{5,6}}", std::nullopt, Q{3, 4, 5, 6}},
        {"{1,2,3}", std::nullopt, std::nullopt},
        {"{1,,2}", std::nullopt, std::nullopt},
        {"{a,b}", std::nullopt, std::nullopt},
        {"{}", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::parsePair(c.text), c.pair) << c.text;
        EXPECT_EQ(eng::parseQuad(c.text), c.quad) << c.text;
    }
}

} // namespace
