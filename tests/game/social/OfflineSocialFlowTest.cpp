// The social features played against the offline network: with the example
// profile everything works end to end; without one they fail as the player
// is told they would without a connection.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "GameApplication.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Menus/MainMenu.h"
#include "Social/FriendCell.h"
#include "Social/FriendList.h"
#include "SocialStage.h"
#include "engine/SceneManager.h"
#include "support/GameDriver.h"

namespace socialtest {
namespace {

namespace fs = std::filesystem;

// Runs the social features on the network the game installs by itself, fed by a profile and photos
// in the data folder. Tests that need the profile write it before running any frames, then reach
// the main menu and act through its blocks or open the ranking directly. Results are read from the
// ranking rows, the cheat and invite counters, the message boxes and the outbox file. Without the
// profile, the same actions must end in an error box or a failed login.
constexpr const char* kProfile = R"({
  "player": { "firstName": "Robin", "lastName": "Vale", "id": "100000000000001", "photo": "photos/robin.png" },
  "friends": [
    { "id": "100000000000002", "name": "Ada Moss", "score": 66051, "photo": "photos/ada.png" },
    { "id": "100000000000003", "name": "Jon Pike", "score": 256 },
    { "id": "100000000000004", "name": "Eve Tran", "score": 263429, "photo": "photos/eve.png" }
  ],
  "invitees": [ "100000000000005", "55" ]
})";

class OfflineSocialFlow : public ::testing::Test {
  protected:
    void writeProfile() {
        fs::path social = fs::path(game.dataDir()) / "social";
        fs::create_directories(social);
        // The temporary stream closes at the end of this statement, so the profile is complete on
        // disk before the game reads it.
        std::ofstream(social / "profile.json") << kProfile;
        writePhoto(social / "photos/robin.png", {70, 150, 90});
        writePhoto(social / "photos/ada.png", {200, 90, 70});
        writePhoto(social / "photos/eve.png", {60, 110, 200});
    }
    void toMainMenu() { game.advance(4); }
    void tapWhenLit(TouchableSprite* block) {
        // A failed ASSERT leaves only this helper, not the calling test, so later checks still run
        // after a missed tap.
        ASSERT_TRUE(game.runUntil([&] { return block->isVisible(); }, 3));
        game.tapNode(block);
    }
    FriendList* openRanking() {
        eng::SceneManager::instance().replaceScene(FriendList::scene());
        // One frame lets the scene change take effect before the search for the list.
        game.frames(1);
        return game.findType<FriendList>();
    }
    // Returns all the text written so far, or an empty string when the file does not exist yet.
    std::string outbox() {
        std::ifstream in(fs::path(game.dataDir()) / "social/outbox.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool boxShown(const std::string& title, const std::string& text) {
        for (auto& b : game.host().messageBoxes())
            if (b.title == title && b.text == text)
                return true;
        return false;
    }

    test::GameDriver game;
};

TEST_F(OfflineSocialFlow, TheRankingDownloadsTheProfilesFriendsAndPhotos) {
    writeProfile();
    // One award of kind 2 fills the middle byte of the score: 1 * 256 = 256, the value expected in
    // the outbox below.
    HostCalls::addAward(2);
    toMainMenu();
    FriendList* ranking = openRanking();
    ASSERT_NE(ranking, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return ranking->friends() && FriendList::isReady(); }, 3));
    ASSERT_EQ(ranking->friends()->size(), 4u);
    // Keys: Jon 1, Robin (the score just posted) 1, Ada 6, Eve 4 + 5 + 5 = 14.
    std::vector<std::string> names;
    for (auto& f : *ranking->friends())
        names.push_back(f.name);
    // Only rows 2 and 3 are checked by name, since Jon and Robin tie on key 1 and share the first
    // two rows.
    EXPECT_EQ(names[2], "Ada Moss");
    EXPECT_EQ(names[3], "Eve Tran");
    // Keys ascend, so the last row holds the best friend and carries rank 1.
    auto* top = dynamic_cast<FriendCell*>(ranking->table()->cellAtIndex(3));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->rankLabel()->text(), "#1");
    // Eve's 263429 is 4 * 65536 + 5 * 256 + 5, so her first award kind shows x4.
    EXPECT_EQ(top->countLabel(1)->text(), "x4");
    EXPECT_EQ(top->photo()->texture()->name(), (*ranking->friends())[3].photoPath);
    // The player's row is labelled ME instead of by name, and must appear exactly once among the
    // four.
    int meRows = 0;
    for (int i = 0; i < 4; ++i)
        if (auto* cell = dynamic_cast<FriendCell*>(ranking->table()->cellAtIndex(i)))
            meRows += cell->nameLabel()->text() == "ME";
    EXPECT_EQ(meRows, 1);
    EXPECT_NE(outbox().find(R"("kind":"score","score":256)"), std::string::npos);
    game.advance(4.5);
    EXPECT_EQ(ranking->loadingWindow()->getScaleX(), 0.0f);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-ranking-offline.png"));
}

TEST_F(OfflineSocialFlow, SharingTheLinkAndInvitingEarnCheats) {
    writeProfile();
    toMainMenu();
    MainMenu* menu = MainMenu::sharedInstance();
    tapWhenLit(menu->block(11));
    ASSERT_TRUE(game.runUntil([] { return HostCalls::fbLinkIsShared(); }, 1));
    // The player starts with one cheat, and the shared link adds one.
    EXPECT_EQ(HostCalls::cheatsCount(), 2);
    EXPECT_NE(outbox().find("Test and train your brain with this amazing game."), std::string::npos);

    game.advance(7); // the reward window has closed
    tapWhenLit(menu->buttonLabel(4));
    ASSERT_TRUE(game.runUntil([] { return HostCalls::countInvitedFriends() == 2; }, 1));
    // Each of the two invitees in the profile adds a cheat: 2 + 2 = 4.
    EXPECT_EQ(HostCalls::cheatsCount(), 4);
}

TEST_F(OfflineSocialFlow, WithoutAProfileEverySocialActionFailsPolitely) {
    toMainMenu();
    MainMenu* menu = MainMenu::sharedInstance();
    tapWhenLit(menu->block(11));
    game.frames(2);
    EXPECT_TRUE(boxShown("Error", "Internet connection is not available..."));

    GameApplication::shareAward(3, 7);
    // The share is remembered at once, while the login it depends on is still unanswered.
    EXPECT_EQ(willFBAction, kFBActionShareAward);
    game.frames(3);
    EXPECT_EQ(willFBAction, kFBActionNone) << "the failed login forgets the share";

    openRanking();
    game.frames(3);
    EXPECT_TRUE(boxShown("Facebook login", "Login failed"));
    // A failed login must still mark the list ready, or anything waiting on it would wait forever.
    EXPECT_TRUE(FriendList::isReady());
    EXPECT_EQ(HostCalls::cheatsCount(), 1);
}

} // namespace
} // namespace socialtest
