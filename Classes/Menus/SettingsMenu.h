#pragma once
// The settings screen: a wall of grey and red blocks over the main menu, like
// the statistics screen, with the player's switches. Sounds and Music on or
// off, the colour-safe colours of the levels that ask two colours apart, and
// Reset progress (after a confirmation; the old record is kept beside the
// new one). Reached by the gear on the main menu; Back and the back key
// return there.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "engine/Scene.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class LabelTTF;

class SettingsMenu : public eng::Layer {
  public:
    enum Switch { kSounds, kMusic, kColourSafe, kSwitchCount };

    // Created on first use and added to the main menu; null while there is
    // no main menu.
    static SettingsMenu* sharedInstance();
    static eng::RefPtr<SettingsMenu> create();
    bool init() override;
    ~SettingsMenu() override;

    // Reads the switches afresh and brings the screen in.
    static void animateBlocksIn();
    // sender: the block of the pressed button.
    void animateBlocksOut(eng::Ref* sender);

    void backPressed(eng::Ref* sender);
    // A switch block: flips its setting.
    void switchPressed(eng::Ref* sender);
    // Opens the confirmation.
    void resetPressed(eng::Ref* sender);
    void confirmResetPressed(eng::Ref* sender);
    void cancelResetPressed(eng::Ref* sender);
    // After the reset: closes the window saying where the old record went.
    void donePressed(eng::Ref* sender);
    // The back key: closes the confirmation, or presses Back. False when the
    // screen is not showing.
    static bool backKeyPressed();

    // --- what the screen shows (tests read these) -------------------------------------
    TouchableSprite* backButton() const { return m_back; }
    TouchableSprite* switchBlock(Switch s) const { return m_switches[s]; }
    // "ON" or "OFF".
    std::string switchText(Switch s) const;
    TouchableSprite* resetButton() const { return m_reset; }
    TouchableSprite* confirmWindow() const { return m_window; }
    TouchableSprite* confirmButton() const { return m_confirm; }
    TouchableSprite* cancelButton() const { return m_cancel; }
    TouchableSprite* doneButton() const { return m_done; }
    bool confirmationIsOpen() const { return m_windowOpen; }
    // The confirmation's caption and text as shown now.
    std::string windowCaption() const;
    std::string windowText() const;

  private:
    void initSceneGraphic();
    void buildWindow();
    void blocksIn();
    void showSwitch(Switch s);
    void lockButtons();
    void unlockButtons();
    void openWindow(const std::string& caption, const std::string& text, bool asking);
    void closeWindow();
    eng::Sprite* addBlock(const char* image, eng::Vec2 offset, eng::Color3 colour, bool touchable);

    static SettingsMenu* m_sharedInstance;

    eng::Vec2 m_centre;
    // Everything that flickers in and out; children go with their block.
    std::vector<eng::Sprite*> m_blocks;
    TouchableSprite* m_back = nullptr;
    eng::Sprite* m_backCopy = nullptr;
    TouchableSprite* m_switches[kSwitchCount] = {};
    eng::TextLabel* m_switchTexts[kSwitchCount] = {};
    TouchableSprite* m_reset = nullptr;
    TouchableSprite* m_window = nullptr;
    TouchableSprite* m_confirm = nullptr;
    TouchableSprite* m_cancel = nullptr;
    TouchableSprite* m_done = nullptr;
    // The plates under the three window buttons, in that order.
    eng::Node* m_plates[3] = {};
    eng::TextLabel* m_windowCaption = nullptr;
    LabelTTF* m_windowText = nullptr;
    bool m_windowOpen = false;
    bool m_showing = false;
};
