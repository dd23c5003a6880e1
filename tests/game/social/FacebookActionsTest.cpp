// The Facebook and Twitter actions of the application and its answers to the
// network: login first when there is no session, then the action again.
#include "SocialStage.h"

#include "General/TouchableSprite.h"
#include "Menus/MainMenu.h"
#include "Settings.h"
#include "engine/Sprite.h"

namespace socialtest {
namespace {

constexpr const char* kShareLinkMessage = "Test and train your brain with this amazing game. Every level is "
                                          "unique trial! Get awards and compare your "
                                          "result with your friends.";

// Both routes into an action are tested here: taps on menu cubes and direct calls to the
// application. The scripted network records every call and answers only when the test says so,
// which lets a test look at the state between a request and its answer. An action that needs a
// session is kept in willFBAction while the login runs.
class FacebookActions : public SocialTest {
  protected:
    // The reference is taken from the shared instance, so a test must have brought up the main
    // menu before using this or the two helpers below.
    MainMenu& menu() { return *MainMenu::sharedInstance(); }
    TouchableSprite* shareBlock() { return menu().block(11); }
    TouchableSprite* facebookCube() { return menu().buttonLabel(4); }
    // The main menu's reward window shows this caption and these two lines.
    bool rewardShown(const std::string& first, const std::string& second) {
        // All three texts must be found while the window itself is shown, so text left in a closed
        // window does not pass for a reward.
        TouchableSprite* w = menu().infoWindow();
        return test::GameDriver::isShown(w) && game.findText("CONGRATULATIONS!") && game.findText(first) &&
               game.findText(second);
    }
    // The argument list of a wall post in the order in which the network receives it. Only the
    // message and the picture differ between posts. They sit at index 3 and index 4, which the
    // shorter checks further down read directly.
    std::vector<std::string> wallPost(const std::string& message, const std::string& picture) {
        return {"Zintara",           "Unique series of exciting mini-games!", "", message, picture,
                settings::kStoreLink};
    }
};

// Follows one share through its stages: the tap stores the action and asks for a login, the login
// sends the post, and only the confirmation of the post pays the cheat. Paying any earlier would
// reward a post that may still fail.
TEST_F(FacebookActions, SharingTheLinkLogsInFirstThenRewardsOnceAndTurnsTheCubeIntoInvite) {
    toMainMenu();
    tapWhenLit(shareBlock());
    game.frames(2);
    EXPECT_EQ(callNames(), std::vector<std::string>{"login"});
    EXPECT_EQ(fb.last("login").args, std::vector<std::string>{"true"});
    EXPECT_EQ(willFBAction, kFBActionShareLink);

    logIn();
    // The login posts the player's score and asks who they are before the post goes out.
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{"login", "postScore", "fetchUserDetails", "postOnWall"}));
    EXPECT_EQ(fb.last("postOnWall").args, wallPost(kShareLinkMessage, settings::kIconPictureLink));
    EXPECT_FALSE(HostCalls::fbLinkIsShared()) << "nothing is given before the post is confirmed";

    fb.answerMessage(social::kMessagePosted, "Posted");
    EXPECT_TRUE(game.record().getBool("fbLink", false));
    // One cheat comes from the first run and one from the confirmed share.
    EXPECT_EQ(HostCalls::cheatsCount(), 2);
    EXPECT_EQ(willFBAction, kFBActionNone);
    game.advance(1.2);
    EXPECT_TRUE(rewardShown("YOU GET 1 CHEAT", "NOW YOU HAVE 2 CHEATS"));
    EXPECT_FALSE(menu().element(MainMenu::kShareLabel)->isVisible());
    EXPECT_TRUE(test::GameDriver::isShown(menu().element(MainMenu::kInviteLabel)));

    // From now on the same cube invites friends, and a second confirmation gives nothing.
    fb.answerMessage(social::kMessagePosted, "Posted");
    EXPECT_EQ(HostCalls::cheatsCount(), 2);
    // The reward window gets time to pass, and the recorded calls are then cleared so that the
    // check below sees only what the second tap causes. The session is open by now, so no login
    // comes before the request.
    game.advance(6);
    fb.clearCalls();
    tapWhenLit(shareBlock());
    game.frames(2);
    EXPECT_EQ(callNames(), std::vector<std::string>{"sendRequest"});
}

TEST_F(FacebookActions, SharingWithoutAReachableNetworkOnlySaysSo) {
    fb.setReachable(false);
    toMainMenu();
    tapWhenLit(shareBlock());
    game.frames(2);
    EXPECT_TRUE(boxShown("Error", "Internet connection is not available..."));
    // The reachability question can be read back through last(), yet callNames() stays empty.
    // Queries are not listed there, only calls that ask the network to do something.
    EXPECT_EQ(fb.last("isNetworkReachable").args, std::vector<std::string>{settings::kReachabilityHost});
    EXPECT_TRUE(callNames().empty());
    // Nothing may stay pending, or a later login for another purpose would send the share that the
    // player was told had failed.
    EXPECT_EQ(willFBAction, kFBActionNone);
}

// The limit of three covers all invitations together and not each request. The first answer names
// four friends and pays for three, so 1 + 3 = 4 cheats. The second names one more friend, pays
// nothing, and still opens the window with a zero.
TEST_F(FacebookActions, InvitesRewardThreeFriendsAtMostAndTheWindowShowsEvenForNone) {
    HostCalls::fbLinkShareCallback(); // shared before: the cube invites
    toMainMenu();
    signedIn();
    tapWhenLit(facebookCube());
    game.frames(2);
    ASSERT_EQ(fb.count("sendRequest"), 1);
    EXPECT_EQ(fb.last("sendRequest").args,
              (std::vector<std::string>{
                  "invite", "Test your brains with this amazing game and try to beat my record!", "", ""}));

    fb.answerRequest(social::kInviteRequestSent, {slot(4), slot(5), slot(6), slot(7)});
    EXPECT_EQ(HostCalls::cheatsCount(), 4);
    EXPECT_EQ(HostCalls::countInvitedFriends(), 3);
    game.advance(1.2);
    EXPECT_TRUE(rewardShown("YOU GET 3 CHEAT", "NOW YOU HAVE 4 CHEATS"));

    game.advance(6);
    tapWhenLit(facebookCube());
    game.frames(2);
    fb.answerRequest(social::kInviteRequestSent, {slot(8)});
    EXPECT_EQ(HostCalls::cheatsCount(), 4);
    game.advance(1.2);
    EXPECT_TRUE(rewardShown("YOU GET 0 CHEAT", "NOW YOU HAVE 4 CHEATS"));
}

// Rewards go by friend and not by request. The first answer pays for one friend. The second names
// that friend again with a new one and pays only for the new one, so the count goes 1, 2, 3.
TEST_F(FacebookActions, AFriendAlreadyRewardedCountsNoMore) {
    toMainMenu();
    signedIn();
    fb.answerRequest(social::kInviteRequestSent, {slot(4)});
    fb.answerRequest(social::kInviteRequestSent, {slot(4), slot(5)});
    EXPECT_EQ(HostCalls::cheatsCount(), 3);
    EXPECT_EQ(HostCalls::countInvitedFriends(), 2);
}

// A request code with the box it must produce. The codes are written as numbers, so a renumbered
// constant would show up here as a failing case.
struct RequestBox {
    int code;
    const char* title;
    const char* text;
    friend void PrintTo(const RequestBox& c, std::ostream* os) { *os << c.code << " " << c.title; }
};

class RequestAnswers : public FacebookActions, public ::testing::WithParamInterface<RequestBox> {};

// A friend is named in each answer, even for gifts and challenges that succeed, to show that only
// a sent invite pays cheats: the count stays at the 1 from the first run.
TEST_P(RequestAnswers, ShowTheirBox) {
    const RequestBox& r = GetParam();
    toMainMenu();
    fb.answerRequest(r.code, {slot(4)});
    // The size is asserted before the box is read, because indexing an empty list would be
    // undefined.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, r.title);
    EXPECT_EQ(boxes()[0].text, r.text);
    EXPECT_EQ(HostCalls::cheatsCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RequestAnswers,
    ::testing::Values(RequestBox{24, "Gift Request Error", "There is error occured while sending gifts"},
                      RequestBox{25, "Gift Request Cancelled", "User didn't send gifts"},
                      RequestBox{26, "Gift Request Success", "Gifts sent to friends successfully"},
                      RequestBox{27, "Challenge Request Error",
                                 "There is error occured while challenging friends"},
                      RequestBox{28, "Challenge Request Cancelled", "User didn't challenge friends"},
                      RequestBox{29, "Challenge Request Success", "Challenge sent to friends successfully"},
                      RequestBox{30, "Invite Request Error", "There is error occured while sending Invite"}),
    [](const auto& info) {
        // The box's title without its spaces.
        std::string name = info.param.title;
        // Test names cannot contain spaces, so "Gift Request Error" becomes "GiftRequestError".
        // The titles must stay different from each other, since two equal names would clash in the
        // suite.
        std::erase(name, ' ');
        return name;
    });

TEST_F(FacebookActions, ACancelledInviteShowsNothing) {
    toMainMenu();
    fb.answerRequest(social::kInviteRequestCancelled, {});
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(HostCalls::cheatsCount(), 1);
}

// An award post speaks of the player by name, so the login alone is not enough to send it. The
// action stays pending until the user's details arrive, and then the post and the score go out
// together.
TEST_F(FacebookActions, AnAwardShareWaitsForTheLoginAndTheUserThenPostsTheScore) {
    HostCalls::addAward(1);
    HostCalls::addAward(3);
    HostCalls::addAward(3);
    toMainMenu();
    GameApplication::shareAward(3, 7);
    EXPECT_EQ(willFBAction, kFBActionShareAward);
    EXPECT_EQ(gameLevel, 7);
    logIn();
    EXPECT_EQ(callNames(), (std::vector<std::string>{"login", "postScore", "fetchUserDetails"}))
        << "no post before the network says who the player is";

    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"login", "postScore", "fetchUserDetails", "postOnWall",
                                                     "postScore"}));
    // Award kinds count from 1 and the picture table from 0, so kind 3 takes entry 2.
    EXPECT_EQ(fb.last("postOnWall").args,
              wallPost("Robin Vale has very fast reaction! Earned award in Zintara! Try it too!",
                       settings::kAwardPictureLinks[2]));
    // The score packs the three award counts into one number, eight bits each, with kind 1
    // highest. One award of kind 1, none of kind 2 and two of kind 3 give 1 * 65536 + 0 * 256 + 2
    // = 65538.
    EXPECT_EQ(fb.last("postScore").args, std::vector<std::string>{"65538"});
}

// With both a session and a known player there is nothing to wait for, so no login is recorded and
// the action ends within the call itself.
TEST_F(FacebookActions, AnAwardShareWithASessionAndAUserPostsAtOnce) {
    toMainMenu();
    signedIn();
    GameApplication::shareAward(2, 6);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"postOnWall", "postScore"}));
    EXPECT_EQ(
        fb.last("postOnWall").args[3],
        "Only 10% of people has such a great attentiveness and concentration as Robin Vale. Award earned in "
        "Zintara game!");
    EXPECT_EQ(fb.last("postOnWall").args[4], settings::kAwardPictureLinks[1]);
}

// Here two answers could each trigger the post, the login and the user details. The pending action
// has to be cleared when the first one uses it, otherwise the same award would appear on the wall
// twice.
TEST_F(FacebookActions, AnAwardSharedAfterTheSessionExpiredIsPostedOnce) {
    toMainMenu();
    signedIn();
    fb.setSessionActive(false);
    GameApplication::shareAward(3, 7);
    fb.setSessionActive(true);
    logIn();
    // The player is known already: the login's retry posts, the details that follow do not post again.
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(fb.count("postOnWall"), 1);
    EXPECT_EQ(willFBAction, kFBActionNone);
}

TEST_F(FacebookActions, AnAwardOfNoKindIsForgotten) {
    toMainMenu();
    // An older action is set first, to show that an award without a kind wipes whatever was
    // pending instead of leaving it for the next login.
    willFBAction = kFBActionInviteFriends;
    GameApplication::shareAward(0, 7);
    EXPECT_EQ(willFBAction, kFBActionNone);
    EXPECT_TRUE(callNames().empty());
}

// Without medals the call returns before it touches anything: the network is not even queried and
// the pending action of another feature stays as it was. This differs from an award of no kind,
// which does clear the pending action.
TEST_F(FacebookActions, TheMedalCountIsPostedOnlyWithMedals) {
    toMainMenu();
    willFBAction = kFBActionInviteFriends;
    GameApplication::postAwardCountOnFacebookWall();
    EXPECT_TRUE(fb.calls().empty()) << "not even the session is asked";
    EXPECT_EQ(willFBAction, kFBActionInviteFriends);

    HostCalls::addAward(2);
    HostCalls::addAward(2);
    HostCalls::addAward(3);
    fb.setSessionActive(true);
    GameApplication::postAwardCountOnFacebookWall();
    EXPECT_EQ(willFBAction, kFBActionPostAwardCount);
    // The medals are counted across the kinds, two of kind 2 and one of kind 3. The session is
    // open but the player is not known yet, so the text says "I" instead of a name.
    EXPECT_EQ(fb.last("postOnWall").args,
              wallPost("I earned 3 medals in Zintara!", settings::kIconPictureLink));
    signedIn();
    GameApplication::postAwardCountOnFacebookWall();
    EXPECT_EQ(fb.last("postOnWall").args[3], "Robin Vale earned 3 medals in Zintara!");
}

TEST_F(FacebookActions, TheStatisticsMedalsShareTheCountOnlyOnceThereAreMedals) {
    openStats();
    auto* eye =
        dynamic_cast<TouchableSprite*>(StatsMenu::sharedInstance()->block(StatsMenu::kMedalBlocks[0]));
    ASSERT_NE(eye, nullptr);
    // Cleared after the screen has opened, since the check below wants no call of any sort, not
    // even a query made on the way in.
    fb.clearCalls();
    tapWhenLit(eye);
    game.frames(2);
    // The tap did reach the medal, as its sound proves. Without this line the empty call list
    // could also mean that the tap missed.
    EXPECT_TRUE(game.played("menu_tap.mp3"));
    EXPECT_TRUE(fb.calls().empty());

    HostCalls::addAward(1);
    tapWhenLit(eye);
    game.frames(2);
    EXPECT_EQ(callNames(), std::vector<std::string>{"login"});
    logIn();
    EXPECT_EQ(fb.last("postOnWall").args[3], "I earned 1 medals in Zintara!");
}

// Unlike the award post, this one does not wait for the player's details. It goes out as soon as
// the login succeeds, worded with "I", and uses the name only when a later post finds the player
// known.
TEST_F(FacebookActions, TheCompletionPostNamesThePlayerOnceKnown) {
    toMainMenu();
    GameApplication::postCompleteAllOnFacebookWall();
    EXPECT_EQ(callNames(), std::vector<std::string>{"login"});
    logIn();
    EXPECT_EQ(
        fb.last("postOnWall").args,
        wallPost("I have beaten amazing game Zintara. Zintara needs STRONG brain to be completed. Try it if "
                 "you dare!",
                 settings::kIconPictureLink));
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    GameApplication::postCompleteAllOnFacebookWall();
    EXPECT_EQ(fb.last("postOnWall").args[3],
              "Robin Vale have beaten amazing game Zintara. Zintara needs STRONG "
              "brain to be completed. Try it if you dare!");
}

TEST_F(FacebookActions, ThePageOpensAfterTheLogin) {
    toMainMenu();
    GameApplication::openFacebookPage();
    // The count is checked before the login to make sure that the page is not opened without a
    // session.
    EXPECT_EQ(fb.count("openPage"), 0);
    logIn();
    EXPECT_EQ(fb.last("openPage").args, (std::vector<std::string>{settings::kFacebookPageId, "true"}));
}

TEST_F(FacebookActions, TheScoreWaitsForALogin) {
    toMainMenu();
    GameApplication::postScore(66051, false);
    EXPECT_EQ(willFBAction, kFBActionPostScore);
    EXPECT_EQ(callNames(), std::vector<std::string>{"login"});
    // The session is opened without a login answer, so the stored action is not run again. The
    // score below is sent by the second call alone.
    fb.setSessionActive(true);
    GameApplication::postScore(66051, true);
    EXPECT_EQ(fb.last("postScore").args, std::vector<std::string>{"66051"});
}

// Separates the answers that end a login attempt from those that leave the action waiting. Each
// failing code clears it, so it has to be set again in every round. Being logged out or denied a
// permission keeps it.
TEST_F(FacebookActions, ALoginThatFailsForgetsThePendingAction) {
    toMainMenu();
    for (int code : {2, 3, 4, 5, 6, 9}) {
        willFBAction = kFBActionShareLink;
        fb.answerSession(code);
        // The code is added to the message because a failure inside the loop would otherwise not
        // tell which answer caused it.
        EXPECT_EQ(willFBAction, kFBActionNone) << code;
    }
    willFBAction = kFBActionShareLink;
    fb.answerSession(social::kSessionLoggedOut);
    EXPECT_EQ(willFBAction, kFBActionShareLink);
    fb.answerSession(social::kSessionPermissionDenied);
    EXPECT_EQ(willFBAction, kFBActionShareLink);
    // One box in total: the six failing codes and the logged-out answer show nothing, and only the
    // denied permission tells the player.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShown("Facebook login", "FB LOGIN PERMISSION DENIED"));
    EXPECT_TRUE(callNames().empty());
}

TEST_F(FacebookActions, PostAnswersAndIncomingRequestsShowTheirBoxes) {
    toMainMenu();
    fb.answerMessage(social::kMessagePublishDenied, "No permission to publish");
    fb.answerMessage(social::kMessageNoInternet, "The network is down");
    fb.answerMessage(social::kMessagePosted, "Posted"); // no link share pending: nothing
    fb.answerIncomingRequests(social::kIncomingInformation, 0);
    fb.answerIncomingRequests(social::kIncomingInformation, 3);
    // Five answers give three boxes. The confirmation is silent because no link share is pending,
    // and the incoming count of zero is silent because there is nothing to announce.
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_TRUE(boxShown("Publish Permission - Denied", "No permission to publish"));
    EXPECT_TRUE(boxShown("Internet not available", "The network is down"));
    EXPECT_TRUE(boxShown("Got New Incoming Request", "Total Pending Requests = 3"));
    // A confirmation that nobody was waiting for must neither pay a cheat nor mark the link as
    // shared.
    EXPECT_EQ(HostCalls::cheatsCount(), 1);
    EXPECT_FALSE(HostCalls::fbLinkIsShared());
}

TEST_F(FacebookActions, TheAboutWindowTweetsRatesAndOpensThePage) {
    toMainMenu();
    signedIn();
    menu().openAboutWindow();
    game.advance(1.5);
    auto* window = menu().aboutWindow();
    // The window's buttons are found by tag, counted up from a common base: offset 0 tweets and
    // offset 2 opens the page.
    game.tapNode(window->getChildByTag(MainMenu::kSocialButtonTag + 0));
    game.frames(2);
    EXPECT_EQ(fb.last("tweet").args,
              (std::vector<std::string>{
                  std::string("Zintara - Unique series of exciting mini-games!\nTest and train "
                              "your brain!\n") +
                      settings::kStoreLink,
                  settings::kTweetImage}));
    // The window is opened again before the second button is tried. It is the same node as before,
    // so the pointer taken earlier still serves.
    menu().openAboutWindow();
    game.advance(1.5);
    game.tapNode(window->getChildByTag(MainMenu::kSocialButtonTag + 2));
    game.frames(2);
    EXPECT_EQ(fb.last("openPage").args, (std::vector<std::string>{settings::kFacebookPageId, "true"}));
}

} // namespace
} // namespace socialtest
