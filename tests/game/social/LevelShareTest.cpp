// Sharing from a level: the result screen's award button, and rewards that
// arrive while a level runs, which the level frame shows, not the main menu.
#include "SocialStage.h"

#include "Settings.h"
#include "game/levelflow/LevelFlowStage.h"

namespace socialtest {
namespace {

// Plays level 7 on the scripted network to check what sharing sends and where rewards appear. One
// test finishes the level, taps the share button and reads the recorded calls: the wall post
// first, the score last. The other answers an invite request and a link post while the level is
// open, then looks for each reward text. Both begin with openLevel7, which has to write the saved
// round before opening the level.
constexpr int kLevel7 = 7; // a reaction award

// ScriptedNetwork comes first among the bases so that it is constructed, and installed as the
// shared network, before the stage boots the game. It is also destroyed last, after the game has
// gone.
class LevelShare : protected ScriptedNetwork, public levelflow::LevelFlowTest {
  protected:
    LevelShare() : levelflow::LevelFlowTest(test::GameDriver::Options{}) {}

    social::ScriptedSocial& net() { return fb; }
    // Level 7 resumed at its last round with no mistakes so far: finishing it wins the award.
    void openLevel7() {
        game.advance(4);
        auto& r = game.record();
        r.setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, kLevel7), true);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, kLevel7), 3);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelFinishResult, kLevel7), 0);
        open({}, kLevel7);
    }
    TouchableSprite* shareButton() {
        return dynamic_cast<TouchableSprite*>(game.find([](eng::Node* n) {
            auto* t = dynamic_cast<TouchableSprite*>(n);
            return t && t->getNormalTextureName() == "facebook_logo.png";
        }));
    }
    bool levelRewardShown(const std::string& line) {
        return game.findText("CONGRATULATIONS!") && game.findText(line) &&
               !test::GameDriver::isShown(MainMenu::sharedInstance()->infoWindow());
    }
};

TEST_F(LevelShare, TheResultScreenSharesTheAwardOfTheLevelThenPostsTheScore) {
    openLevel7();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    DropMenu::roundComplete(0);
    TouchableSprite* share = nullptr;
    // The predicate stores the button in share as it searches, so the pointer is ready for the
    // later tap. Full opacity is required because the button may exist before it has faded in.
    ASSERT_TRUE(game.runUntil([&] { return (share = shareButton()) && share->getOpacity() == 255; }, 9));
    game.advance(1.2); // the button slides in from the right
    EXPECT_TRUE(game.screenshot("/tmp/zintara-result-share-sliding.png"));
    game.advance(2);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-result-share.png"));
    ASSERT_EQ(HostCalls::awardsCount(3), 1);

    net().setSessionActive(true);
    net().answerUserDetails(social::kUserDetailsFetched, kPlayer);
    // Forgets the sign-in calls, so the counts below come from the tap alone.
    net().clearCalls();
    game.tapNode(share);
    game.frames(2);
    EXPECT_TRUE(game.played("game_menu_tap.mp3"));
    ASSERT_EQ(net().count("postOnWall"), 1);
    EXPECT_EQ(net().last("postOnWall").args[3],
              "Robin Vale has very fast reaction! Earned award in Zintara! Try it too!");
    // The links are indexed from zero, so award kind 3 uses entry 2.
    EXPECT_EQ(net().last("postOnWall").args[4], settings::kAwardPictureLinks[2]);
    // One award of kind 3 sits in the lowest byte of the packed score, which gives 1.
    EXPECT_EQ(net().last("postScore").args, std::vector<std::string>{"1"});
    EXPECT_EQ(net().calls().back().op, "postScore");
}

TEST_F(LevelShare, RewardsDuringALevelShowInTheLevelFrame) {
    openLevel7();
    ASSERT_TRUE(waitPanelDown());
    net().answerRequest(social::kInviteRequestSent, {slot(4)});
    EXPECT_EQ(HostCalls::cheatsCount(), 2);
    game.advance(1);
    EXPECT_TRUE(levelRewardShown("NOW YOU HAVE 2 CHEATS"));

    game.advance(6);
    // No share button was tapped here, so the pending action is set by hand for the posted answer
    // to count as the link share.
    willFBAction = kFBActionShareLink;
    net().answerMessage(social::kMessagePosted, "Posted");
    EXPECT_EQ(HostCalls::cheatsCount(), 3);
    EXPECT_TRUE(HostCalls::fbLinkIsShared());
    game.advance(1);
    EXPECT_TRUE(levelRewardShown("NOW YOU HAVE 3 CHEATS"));
}

} // namespace
} // namespace socialtest
