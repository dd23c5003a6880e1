#pragma once
// Level 6, "find numbers": the numbers 1..N lie scattered over a patterned
// wall and the player taps them in ascending order as fast as possible. A
// wrong number only sounds an error; a round ends when the last number is
// found or the level frame's clock runs out, and its result is the seconds
// it took.
//
//   eng::SceneManager::instance().replaceScene(FindNumLevel::scene());
#include "Levels/BoxSet.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class FindNumLevel : public Level<FindNumLevel> {
  public:
    static constexpr const char* kName = "FindNumLevel";

    // Numbers in play and the glow's opacity in rounds 1, 2 and 3.
    static constexpr int diffIncrease[3] = {20, 35, 50};
    static constexpr int bgOpacity[3] = {240, 200, 220};
    static constexpr int kMaxBlocks = 50;
    // The child of every block that shows its number.
    static constexpr int kNumberTag = 53;

    // Places (offsets from the screen centre) of rounds 1, 2 and 3.
    static constexpr int pos1[20][2] = {{-418, -204}, {110, 54},    {-296, 210}, {316, -204}, {-422, 12},
                                        {-314, -152}, {344, 88},    {-106, 6},   {138, -144}, {-292, 40},
                                        {-55, 190},   {-122, -204}, {420, -102}, {198, 180},  {-132, 195},
                                        {230, -102},  {420, 262},   {-420, -76}, {68, -204},  {44, 262}};
    static constexpr int pos2[35][2] = {
        {-450, 178}, {-313, 72},   {240, -2},   {440, -8},    {-60, -30},   {-446, 14},   {-370, -6},
        {-420, -52}, {-280, -64},  {98, 164},   {-444, -124}, {-440, 94},   {-15, 112},   {-263, 142},
        {-304, 262}, {-256, -238}, {285, -238}, {130, 262},   {-206, 82},   {94, 46},     {342, -114},
        {-22, 218},  {440, 164},   {-142, 262}, {174, -157},  {-106, 62},   {-333, -160}, {48, -238},
        {-434, 262}, {440, 262},   {-342, 168}, {440, -238},  {-432, -238}, {68, -78},    {-136, -122}};
    // Round 3's third place stands left of the level frame's triangle: a
    // number under it could not be tapped without pulling the panel down.
    static constexpr int pos3[50][2] = {
        {-410, 285}, {194, 20},    {-110, 285}, {-116, -130}, {-338, 96},  {-455, 18},   {-402, 0},
        {-74, -240}, {-330, 285},  {101, 166},  {-340, 210},  {-455, 94},  {-196, -240}, {-264, 178},
        {152, 246},  {-304, -28},  {-8, -184},  {36, 248},    {-204, 120}, {117, 86},    {-250, 236},
        {-72, 208},  {435, 96},    {113, -18},  {225, -166},  {-160, -4},  {-455, -240}, {311, 98},
        {-455, 234}, {255, 210},   {-396, 158}, {336, -220},  {-58, -38},  {-162, 238},  {131, -240},
        {220, -64},  {-243, -155}, {15, 110},   {330, -14},   {-78, 112},  {59, -138},   {-455, -118},
        {435, -14},  {-200, -74},  {224, -240}, {-334, -155}, {435, 285},  {435, -132},  {-314, -240},
        {120, -88}};

    static constexpr int roundTimes[3] = {40, 110, 180};
    static constexpr int ratings[3][5] = {
        {40, 25, 100, 110, 120}, {110, 80, 200, 210, 220}, {180, 145, 300, 310, 320}};
    static constexpr int totalRatings[5] = {250, 267, 284, 302, 320};

    static constexpr eng::Color3 kBlack{0, 0, 0};
    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kWhite{255, 255, 255};

    // --- the level frame's call-backs ----------------------------------------
    // A fresh round: new places, then the numbers appear.
    void newTurn() override;
    // The failed round again: the same places.
    void restartTurn() override;

  protected:
    void initSceneGraphic() override;
    // Only logs where the finger came down; the tap marker does the rest.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    // Out of sight and locked, its number clear; `opacity` is the block's own.
    void hideBlock(int i, uint8_t opacity);
    // The walls off and the blocks beyond this round's count hidden.
    void clearRound();
    void locateBlocks();
    void relocateBlocks();
    void showBlocks();
    void hideBlocks();
    void startMonitoringBlocks();
    void blockPressed(TouchableSprite* block);
    eng::Node* numberOf(int i) const;

    eng::Sprite* glow = nullptr;
    // The boxes of this round.
    int blockCount() const { return perRound(diffIncrease); }
    // Block i carries the number i + 1.
    BoxSet blocks;
    eng::Sprite* backgrounds[3] = {};
    int nextNumber = 0;
    TouchableSprite* lastFound = nullptr;
};
