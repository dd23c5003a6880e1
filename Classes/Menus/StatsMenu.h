#pragma once
// The statistics screen: a mosaic of grey and red blocks over the main menu
// that shows how far the player has come (an animated bar and percentage of
// the levels with stars), the awards of each kind, the medals won and the
// cheats left. Two blocks are buttons (back to the menu, friends ranking);
// a tap on a medal shares the award count.
#include <string>

#include "General/TouchableSprite.h"
#include "engine/Scene.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class AnimatedSprite;

class StatsMenu : public eng::Layer {
  public:
    static constexpr int kBlockCount = 18; // 16 blocks and the two edge bars
    static constexpr int kMedalBlocks[3] = {13, 14, 15};
    // Award kind shown by medal block 13, 14, 15.
    static constexpr int kMedalKinds[3] = {1, 3, 2};
    static constexpr int kHistoryBlock = 5;
    // Grey levels of blocks 0..12 (0 and 1 colour the copies behind the two buttons).
    static const int numberBlockColor[13];

    // Created on first use and added to the main menu; null while there is
    // no main menu.
    static StatsMenu* sharedInstance();
    static eng::RefPtr<StatsMenu> create();
    static eng::RefPtr<eng::Scene> scene();
    bool init() override;
    ~StatsMenu() override;

    // Brings the screen in on the shared statistics screen.
    static void animateBlocksIn();
    // sender: the block of the pressed button.
    void animateBlocksOut(eng::Ref* sender);
    void showProgress(float delay);
    void progressRun();
    void progressEnded();

    void menuPressed(eng::Ref* sender);
    // The back key: Menu, once it can be pressed. False when the statistics
    // screen is not showing.
    static bool backKeyPressed();
    void rankFriendsPressed(eng::Ref* sender);
    // The top-right block: the history screen.
    void historyPressed(eng::Ref* sender);
    void shareAward(eng::Ref* sender);
    void goToRankFriendsScene();
    void lockButtons();
    void unlockButtons();
    void destroyTap(eng::Node* node);

    // --- what the screen shows (tests read these) ---------------------------------------
    eng::Sprite* block(int index) const { return m_blocks[index]; }
    TouchableSprite* menuButton() const { return m_buttons[0]; }
    TouchableSprite* rankButton() const { return m_buttons[1]; }
    TouchableSprite* historyButton() const { return static_cast<TouchableSprite*>(m_blocks[kHistoryBlock]); }
    eng::Sprite* medal(int i, bool lit) const { return lit ? m_medalLit[i] : m_medalOff[i]; }
    AnimatedSprite* glow(int i) const { return m_glows[i]; }
    eng::Sprite* progressBar() const { return m_bar; }
    eng::Sprite* pointer() const { return m_pointer; }
    eng::Sprite* pointerTip() const { return m_pointerTip; }
    eng::TextLabel* percentageLabel() const { return m_percentage; }
    eng::TextLabel* cheatsLabel() const { return m_cheatsCount; }
    // By award kind 1..3.
    eng::TextLabel* awardsLabel(int kind) const { return m_awardLabels[kind - 1]; }

  private:
    void initSceneGraphic();
    void blocksIn();
    template <class T> T* decorate(int block, eng::RefPtr<T> part, eng::Vec2 offset, float rotation = 0);

    static StatsMenu* m_sharedInstance;

    eng::Size m_win;
    float m_cx = 0, m_cy = 0;
    eng::Sprite* m_blocks[kBlockCount] = {};
    eng::Sprite* m_copies[2] = {};
    TouchableSprite* m_buttons[2] = {};
    // Between animateBlocksIn and animateBlocksOut.
    bool m_showing = false;
    eng::Sprite* m_medalLit[3] = {};
    eng::Sprite* m_medalOff[3] = {};
    AnimatedSprite* m_glows[3] = {};
    eng::TextLabel* m_awardLabels[3] = {};
    eng::TextLabel* m_cheatsCount = nullptr;
    eng::TextLabel* m_percentage = nullptr;
    eng::Sprite* m_pointer = nullptr;
    eng::Sprite* m_pointerTip = nullptr;
    eng::Sprite* m_bar = nullptr;
    eng::Sprite* m_caption = nullptr;
    // Never shown; carries the percentage updates while the bar grows.
    eng::Sprite* m_timerHolder = nullptr;
    int m_percent = 0;
};
