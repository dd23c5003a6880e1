/*
 * Parses sprite sheets from plist text and checks what comes out: frame order, rectangles,
 * rotation, trim offsets and the fallbacks for absent keys. Parsing is tried straight from a
 * string first, then by name through a resource folder, where a failed load must also show up in
 * the ResourcePath's list of missing names. One sheet text serves both routes, so a change to it
 * affects the frame counts of two tests.
 */
#include "engine/internal/SheetData.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

namespace {

using restest::ResourceTestDir;

// Four entries, three of them usable: norect.png lacks the rect a frame needs. star.png is both
// rotated and trimmed, and plain.png leaves out offset and original so that the defaults show.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>menu_atlas.png</string>
  <key>frames</key>
  <dict>
    <key>t_play0.png</key>
    <dict>
      <key>rect</key><string>{2,4,100,50}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>original</key><string>{100,50}</string>
    </dict>
    <key>star.png</key>
    <dict>
      <key>rect</key><string>{110,4,30,60}</string>
      <key>offset</key><string>{-1.5,2}</string>
      <key>rotated</key><true/>
      <key>original</key><string>{64,34}</string>
    </dict>
    <key>plain.png</key>
    <dict>
      <key>rect</key><string>{0,70,8,16}</string>
      <key>rotated</key><true/>
    </dict>
    <key>norect.png</key>
    <dict><key>offset</key><string>{0,0}</string></dict>
  </dict>
</dict>
</plist>)";

TEST(SheetData, ReadsFramesInFileOrderWithRotationAndTrim) {
    ResourceTestDir dir; // captures the log
    auto sheet = eng::parseSheet(kSheet, "menu_atlas.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->texture, "menu_atlas.png");
    ASSERT_EQ(sheet->frames.size(), 3u);
    EXPECT_EQ(sheet->frames[0].name, "t_play0.png");

    const eng::SheetFrame* star = sheet->find("star.png");
    ASSERT_TRUE(star);
    // The rect {110,4,30,60} is kept as stored in the texture; width and height are not swapped
    // for a rotated frame.
    EXPECT_EQ(star->x, 110);
    EXPECT_EQ(star->y, 4);
    EXPECT_EQ(star->width, 30);
    EXPECT_EQ(star->height, 60);
    EXPECT_TRUE(star->rotated);
    EXPECT_FLOAT_EQ(star->offsetX, -1.5f);
    EXPECT_FLOAT_EQ(star->offsetY, 2.0f);
    EXPECT_EQ(star->originalWidth, 64);
    EXPECT_EQ(star->originalHeight, 34);

    // Without "original" the untrimmed size is the stored one turned upright.
    const eng::SheetFrame* plain = sheet->find("plain.png");
    ASSERT_TRUE(plain);
    // The rect {0,70,8,16} is rotated, so 8 by 16 in the texture is 16 by 8 upright.
    EXPECT_EQ(plain->originalWidth, 16);
    EXPECT_EQ(plain->originalHeight, 8);
    EXPECT_FLOAT_EQ(plain->offsetX, 0.0f);

    // An entry without a rect is dropped with one log line naming it, and the rest of the sheet
    // still loads.
    EXPECT_EQ(sheet->find("norect.png"), nullptr);
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_NE(dir.logLines[0].find("norect.png"), std::string::npos);
}

TEST(SheetData, TextureDefaultsToTheSheetsPng) {
    auto sheet = eng::parseSheet("<plist><dict><key>frames</key><dict/></dict></plist>", "extras.plist");
    ASSERT_TRUE(sheet);
    // The default is the sheet's own name with the extension exchanged. An empty frames dict is a
    // valid sheet, not a failure.
    EXPECT_EQ(sheet->texture, "extras.png");
    EXPECT_TRUE(sheet->frames.empty());
}

TEST(SheetData, LoadReportsMissingAndUnusableSheets) {
    ResourceTestDir dir;
    dir.write("good.plist", kSheet);
    dir.write("noframes.plist", "<plist><dict><key>texture</key><string>x.png</string></dict></plist>");
    // Ends before its closing tags, so the XML itself is broken, whereas noframes.plist is well
    // formed but has no frames key.
    dir.write("broken.plist", "<plist><dict>");

    auto good = eng::loadSheet("good.plist", dir.res);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->frames.size(), 3u);
    EXPECT_TRUE(dir.res.missing().empty());

    EXPECT_FALSE(eng::loadSheet("noframes.plist", dir.res));
    EXPECT_FALSE(eng::loadSheet("broken.plist", dir.res));
    EXPECT_FALSE(eng::loadSheet("absent.plist", dir.res));
    // A sheet that is found but unusable is listed like an absent one, in the order of the calls.
    EXPECT_EQ(dir.res.missing(),
              (std::vector<std::string>{"noframes.plist", "broken.plist", "absent.plist"}));
}

} // namespace
