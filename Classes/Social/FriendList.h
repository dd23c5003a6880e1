#pragma once
// The friends ranking: the player's Facebook friends who play, ranked by the
// awards they have earned, with their photos, and two buttons that invite
// more friends. While it is on stage it, not the application, receives the
// social network's Facebook answers.
//
//   eng::SceneManager::instance().replaceSceneWithFade(FriendList::scene(), 0.5);
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/Texture.h"
#include "social/SocialDelegate.h"

namespace eng {
class ColorLayer;
class Sprite;
class TextLabel;
} // namespace eng
class TouchableSprite;

class FriendList : public eng::Layer,
                   public eng::TableViewSource,
                   public eng::TableViewDelegate,
                   public social::SocialDelegate {
  public:
    static constexpr int kLoadingWindowTag = 999;
    static constexpr int kPieceCount = 9;
    // Pieces that carry a button.
    enum Piece { kHeader = 0, kInviteWide = 1, kInviteCube = 2, kTableFrame = 5, kBack = 6 };
    static constexpr int kPhotoSize = 68;

    // A new scene holding a new ranking.
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<FriendList> create();
    bool init() override;
    ~FriendList() override;
    void onEnter() override;
    void onExit() override;
    // Refreshes the row whose photo arrived and asks for the next photo.
    void update(float dt) override;

    // --- the table ---------------------------------------------------------------
    eng::Size cellSize(eng::TableView& table) override;
    int cellCount(eng::TableView& table) override;
    eng::RefPtr<eng::TableCell> cellAt(eng::TableView& table, int index) override;
    void cellTouched(eng::TableView& table, eng::TableCell& cell) override;

    // --- the social network's answers ------------------------------------------------
    void fbSessionCallback(int code, const std::string& message) override;
    void fbUserDetailCallback(int code, const std::string& message, const social::SocialUser* user) override;
    void fbHighScoresCallback(int code, const std::string& message,
                              const std::vector<social::SocialFriend>* friends) override;
    void fbUserPhotoCallback(const std::string& path) override;
    void fbSendRequestCallback(int code, const std::string& message,
                               const std::vector<std::string>& recipients) override;
    void friendAddedCallback(int code, const std::string& message) override;

    // --- the flow ----------------------------------------------------------------------
    // Refused with a message box while a download runs.
    void showHighScoreList();
    void setFriendsData(const std::vector<social::SocialFriend>& list);
    // Ascending by key, keys and entries swapped together; equal keys keep their order.
    static void sortFriendsArray(std::vector<int>& keys, std::vector<social::SocialFriend>& list);
    // From the last friend to the first, one at a time.
    void downloadNextPhoto();
    void showLoadingAction();
    void hideLoadingAction();

    // --- buttons -------------------------------------------------------------------------
    void inviteFBFriendPressed(eng::Ref* sender);
    void backToMainMenu(eng::Ref* sender);
    // On a network of friend codes: the code copied, a copied code added.
    void copyCodePressed(eng::Ref* sender);
    void addFriendPressed(eng::Ref* sender);
    // The back key: Back, once it can be pressed.
    void backKeyPressed();

    // --- what the screen shows (tests read these) ------------------------------------------
    // No download is running (shared by every ranking screen).
    static bool isReady() { return ready; }
    const std::optional<std::vector<social::SocialFriend>>& friends() const { return m_friends; }
    int photoIndex() const { return m_photoIndex; }
    eng::TableView* table() const { return m_table; }
    eng::Sprite* loadingWindow() const { return m_loadingWindow; }
    eng::ColorLayer* background() const { return m_background; }
    TouchableSprite* button(int piece) const { return m_buttons[piece]; }
    // The line under the player's own row when no friend could be reached.
    eng::TextLabel* noFriendsNote() const { return m_noFriendsNote; }
    static constexpr const char* kNoFriendsText =
        "No friends are connected. Add a profile: social/profile.json in your data folder";
    // Shown once the network has told the player's friend code; null before.
    TouchableSprite* codeButton() const { return m_codeButton; }
    TouchableSprite* addFriendButton() const { return m_addFriendButton; }

  private:
    void initSceneGraphic();
    void buildLoadingWindow();
    // Without a login: the player alone, and how to bring friends in.
    void showOwnRowAlone();
    void showFriendCode(const std::string& code);
    // The decoded photo file, kept for the rows that show it again; null when
    // there is none or it cannot be read.
    eng::RefPtr<eng::Texture> photoTexture(const std::string& path);

    static bool ready;

    eng::Size m_win;
    float m_cx = 0, m_cy = 0;
    std::optional<std::vector<social::SocialFriend>> m_friends;
    std::string m_userId;
    int m_photoIndex = 0;
    bool m_photoReady = false;
    std::map<std::string, eng::RefPtr<eng::Texture>> m_photos;

    eng::ColorLayer* m_background = nullptr;
    eng::TableView* m_table = nullptr;
    eng::Sprite* m_loadingWindow = nullptr;
    eng::TextLabel* m_noFriendsNote = nullptr;
    eng::Sprite* m_separator = nullptr;
    TouchableSprite* m_buttons[kPieceCount] = {};
    TouchableSprite* m_codeButton = nullptr;
    TouchableSprite* m_addFriendButton = nullptr;
};
