// Compares the screenshots two builds kept (ZINTARA_SHOT_ARCHIVE, see
// support/OffscreenShot.h): run the suite of each with its own folder, then
//
//   ZINTARA_SHOT_BEFORE=old ZINTARA_SHOT_AFTER=new build/tests/e2e_tests --gtest_filter='ShotArchive*'
//
// Every shot of the older folder must be in the newer one, pixel for pixel.
// Without the two folders there is nothing to compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/resources/Image.h"

namespace {

std::optional<eng::Image> readPng(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Image::decode(bytes);
}

TEST(ShotArchive, EveryEarlierShotIsDrawnTheSame) {
    const char* before = std::getenv("ZINTARA_SHOT_BEFORE");
    const char* after = std::getenv("ZINTARA_SHOT_AFTER");
    if (!before || !after)
        GTEST_SKIP() << "ZINTARA_SHOT_BEFORE and ZINTARA_SHOT_AFTER name no folders";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(before)) {
        if (entry.path().extension() != ".png")
            continue;
        const auto other = std::filesystem::path(after) / entry.path().filename();
        SCOPED_TRACE(entry.path().filename().string());
        auto a = readPng(entry.path());
        auto b = readPng(other);
        ASSERT_TRUE(a.has_value());
        if (!b) {
            ADD_FAILURE() << "not taken by the newer build";
            continue;
        }
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        size_t differ = 0;
        for (size_t i = 0; i < a->pixels.size(); ++i)
            differ += a->pixels[i] != b->pixels[i];
        EXPECT_EQ(differ, 0u);
        ++compared;
    }
    std::printf("%d shots compared\n", compared);
    EXPECT_GT(compared, 0);
}

} // namespace
