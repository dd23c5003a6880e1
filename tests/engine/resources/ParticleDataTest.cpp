/*
 * Feeds particle plists to parseParticles, mostly as literal text, and checks the resulting
 * ParticleData field by field. Three things are kept apart: an absent key takes a default or a
 * value derived from other keys, an unusable value is replaced or capped with a log line, and a
 * document that is not a dictionary gives no result. Tests that look at the log create a
 * ResourceTestDir before they parse, since it collects the lines.
 */
#include "engine/internal/ParticleData.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

namespace {

using restest::ResourceTestDir;

TEST(ParticleData, EmptyDictGivesTheDefaults) {
    auto p = eng::parseParticles("<plist><dict/></plist>", "empty.plist");
    ASSERT_TRUE(p);
    const eng::ParticleData d;
    EXPECT_EQ(p->texture, "");
    EXPECT_EQ(p->count, d.count);
    EXPECT_FLOAT_EQ(p->duration, -1);
    EXPECT_FLOAT_EQ(p->life, 1);
    // The rate has no fixed default: it is worked out from count and life even when both of those
    // are defaults themselves.
    EXPECT_FLOAT_EQ(p->emissionRate, static_cast<float>(d.count) / d.life);
    EXPECT_FLOAT_EQ(p->endSize, -1);
    EXPECT_FLOAT_EQ(p->startColor.a, 1);
    EXPECT_FLOAT_EQ(p->startColorVariance.a, 0);
}

TEST(ParticleData, ReadsPresentKeysAndDerivesTheAbsentOnes) {
    ResourceTestDir dir; // captures the log
    const char* xml = R"(<plist version="1.0"><dict>
      <key>texture</key><string>spark.png</string>
      <key>count</key><integer>40</integer>
      <key>duration</key><real>0.5</real>
      <key>life</key><real>2</real>
      <key>lifeVariance</key><real>0.25</real>
      <key>speed</key><integer>120</integer>
      <key>angle</key><real>90</real>
      <key>angleVariance</key><real>360</real>
      <key>gravityY</key><real>-300</real>
      <key>positionVariance</key><string>{10,4}</string>
      <key>startSize</key><real>24</real>
      <key>startColor</key><string>{1,0.5,0,1}</string>
      <key>endColorVariance</key><string>{0.1,0.1,0.1,0}</string>
      <key>startSpin</key><real>45</real>
      <key>endSizeVariance</key><string>big</string>
    </dict></plist>)";
    auto p = eng::parseParticles(xml, "spark.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texture, "spark.png");
    EXPECT_EQ(p->count, 40);
    EXPECT_FLOAT_EQ(p->duration, 0.5f);
    EXPECT_FLOAT_EQ(p->life, 2);
    EXPECT_FLOAT_EQ(p->lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(p->emissionRate, 20); // count / life
    EXPECT_FLOAT_EQ(p->speed, 120);
    EXPECT_FLOAT_EQ(p->speedVariance, 0);
    EXPECT_FLOAT_EQ(p->angle, 90);
    EXPECT_FLOAT_EQ(p->angleVariance, 360);
    EXPECT_FLOAT_EQ(p->gravityX, 0);
    EXPECT_FLOAT_EQ(p->gravityY, -300);
    EXPECT_FLOAT_EQ(p->positionVarianceX, 10);
    EXPECT_FLOAT_EQ(p->positionVarianceY, 4);
    EXPECT_FLOAT_EQ(p->startSize, 24);
    // Unlike the end colour and the end spin, an absent end size does not take the start value: it
    // stays at -1 although startSize is 24.
    EXPECT_FLOAT_EQ(p->endSize, -1);
    EXPECT_FLOAT_EQ(p->endSizeVariance, 0); // wrong type: default, logged
    EXPECT_FLOAT_EQ(p->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(p->endColor.r, 1); // absent end colour follows the start colour
    EXPECT_FLOAT_EQ(p->endColor.g, 0.5f);
    EXPECT_FLOAT_EQ(p->endColor.b, 0);
    EXPECT_FLOAT_EQ(p->endColorVariance.r, 0.1f);
    EXPECT_FLOAT_EQ(p->startSpin, 45);
    // The file has no endSpin, so it follows startSpin.
    EXPECT_FLOAT_EQ(p->endSpin, 45);
    // Absent keys are not worth a log line; the one line is for the string given where
    // endSizeVariance needs a number.
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_NE(dir.logLines[0].find("endSizeVariance"), std::string::npos);
}

// A given rate of 7 is kept as it is. Without one, count / life would be 30 / 0, and the count
// itself, 30, is used as the rate.
TEST(ParticleData, ExplicitRateWinsAndZeroLifeDoesNotDivide) {
    auto explicitRate = eng::parseParticles(
        "<plist><dict><key>emissionRate</key><real>7</real><key>life</key><real>0</real></dict></plist>",
        "a");
    ASSERT_TRUE(explicitRate);
    EXPECT_FLOAT_EQ(explicitRate->emissionRate, 7);
    auto zeroLife = eng::parseParticles(
        "<plist><dict><key>count</key><integer>30</integer><key>life</key><real>0</real></dict></plist>",
        "b");
    ASSERT_TRUE(zeroLife);
    EXPECT_FLOAT_EQ(zeroLife->emissionRate, 30);
}

TEST(ParticleData, NotADictOrMalformedGivesNothing) {
    ResourceTestDir dir;
    EXPECT_FALSE(eng::parseParticles("<plist><array/></plist>", "list.plist"));
    EXPECT_FALSE(eng::parseParticles("<plist><dict><key>count</key>", "cut.plist"));
    dir.write("cut.plist", "<plist><dict><key>count</key>");
    // The same broken text, now from a file: loadParticles also records the name as missing, which
    // parseParticles, having no ResourcePath, cannot do.
    EXPECT_FALSE(eng::loadParticles("cut.plist", dir.res));
    EXPECT_EQ(dir.res.missing(), std::vector<std::string>{"cut.plist"});
}

} // namespace

namespace {

// A count of 2e9 aborted the game on the allocation; NaN and huge reals were cast to int.
TEST(ParticleData, WildNumbersAreCappedOrIgnoredWithALogLine) {
    // One entry of a dictionary, the count expected after it, and a part of the log line, or
    // nullptr where nothing may be logged. The rows about other keys expect 100, the default
    // count.
    struct Case {
        const char* entry;
        int count;
        const char* logged;
    } cases[] = {
        {"<key>count</key><integer>2000000000</integer>", eng::ParticleData::kMaxCount,
         "\"count\" of 2e+09 is out of 0..2000"},
        {"<key>count</key><real>1e300</real>", eng::ParticleData::kMaxCount, "\"count\" of 1e+300 is out"},
        {"<key>count</key><integer>-5</integer>", 0, "\"count\" of -5 is out of 0..2000, 0 used"},
        {"<key>count</key><real>nan</real>", 100, "\"count\" is not a number"},
        {"<key>count</key><real>12.7</real>", 12, nullptr},
        {"<key>life</key><real>inf</real>", 100, "\"life\" is not a number of a usable size"},
        {"<key>speed</key><real>1e30</real>", 100, "\"speed\" is not a number of a usable size"},
        {"<key>startColor</key><string>{nan,0,0,1}</string>", 100, "\"startColor\" is not"},
    };
    // A finite count outside the range moves to the nearer limit, so 1e300 gives kMaxCount and -5
    // gives 0, while NaN has no nearer limit and leaves the default 100. A fraction is cut off
    // silently: 12.7 becomes 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        restest::ResourceTestDir dir;
        auto p =
            eng::parseParticles(std::string("<plist><dict>") + c.entry + "</dict></plist>", "wild.plist");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->count, c.count);
        // These three hold for every row: a life of inf, a speed of 1e30 and a colour with NaN in
        // it are dropped, so the defaults show through.
        EXPECT_FLOAT_EQ(p->life, 1);
        EXPECT_FLOAT_EQ(p->speed, 0);
        EXPECT_FLOAT_EQ(p->startColor.r, 1);
        if (c.logged) {
            // The directory is new for each row, so the count of lines belongs to this entry
            // alone.
            ASSERT_EQ(dir.logLines.size(), 1u);
            EXPECT_NE(dir.logLines[0].find(c.logged), std::string::npos) << dir.logLines[0];
        } else {
            EXPECT_TRUE(dir.logLines.empty());
        }
    }
}

} // namespace
