// The friends ranking: login or the player's details on entry, the scores,
// the order, the rows, the photos one by one, and the failures on the way.
#include "SocialStage.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "General/TouchableSprite.h"
#include "LevelFlow/Awards.h"
#include "Menus/MainMenu.h"
#include "Social/AwardScore.h"
#include "Social/FriendCell.h"
#include "Social/FriendList.h"
#include "engine/ColorLayer.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"

namespace socialtest {
namespace {

using Friends = std::vector<social::SocialFriend>;

// The score packs three award counts into one number, one byte each: 0x010203, or 66051, means one
// of the first kind, two of the second and three of the third.
social::SocialFriend pal(const std::string& id, const std::string& name, uint64_t score) {
    return {id, name, score, ""};
}

class FriendRanking : public SocialTest {
  protected:
    // Opened over the main menu, as the statistics screen's ranking button does.
    void openRanking() {
        toMainMenu();
        // Clears what the way to the main menu has recorded, so the call lists in the tests begin
        // with the ranking's own first request.
        fb.clearCalls();
        eng::SceneManager::instance().replaceScene(FriendList::scene());
        // The new scene takes the stage in the next frame; only then can the ranking be found in
        // it.
        game.frames(1);
        ranking = game.findType<FriendList>();
        ASSERT_NE(ranking, nullptr);
    }
    // Signed in: the entry asks who the player is, and the scores follow.
    void openWithScores(const Friends& friends) {
        // Set before the screen opens, because the ranking chooses between logging in and asking
        // for the player as it is entered.
        fb.setSessionActive(true);
        openRanking();
        fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
        ASSERT_EQ(fb.count("getHighScores"), 1);
        fb.answerHighScores(social::kHighScoresFetched, friends);
    }
    // Rows count from the bottom of the ranking: row 0 is the last place and the highest index is
    // rank 1. The result is null where the table has no such cell.
    FriendCell* row(int index) { return dynamic_cast<FriendCell*>(ranking->table()->cellAtIndex(index)); }
    // The list has the same order as the rows, lowest score first.
    std::vector<std::string> namesInOrder() {
        std::vector<std::string> names;
        for (auto& f : *ranking->friends())
            names.push_back(f.name);
        return names;
    }
    // The last photo asked for, answered with a file (or none).
    std::string answerPhoto(const std::string& path) {
        // Read before answering, since the answer lets the next request go out and that would then
        // be the last one. The frame after the answer gives it time to do so.
        std::string id = fb.last("getProfilePicture").args.at(0);
        fb.answerPhoto(path);
        game.frames(1);
        return id;
    }
    // 0 while the loading window is closed, 1 when it is fully open.
    float loadingScale() { return ranking->loadingWindow()->getScaleX(); }

    FriendList* ranking = nullptr;
};

// Follows the whole entry without a session: login, then the score is posted, then the player's
// details are asked for, and only their answer leads to the scores.
TEST_F(FriendRanking, WithoutASessionItLogsInPostsTheScoreAndAsksWhoThePlayerIs) {
    HostCalls::addAward(1);
    openRanking();
    EXPECT_EQ(callNames(), std::vector<std::string>{"login"});
    EXPECT_EQ(fb.facebookDelegate(), ranking);

    logIn();
    EXPECT_EQ(callNames(), (std::vector<std::string>{"login", "postScore", "fetchUserDetails"}));
    // One award of kind 1 sits in the highest of the three bytes: 1 * 65536.
    EXPECT_EQ(fb.last("postScore").args, std::vector<std::string>{"65536"});
    EXPECT_EQ(willFBAction, kFBActionNone) << "the application's pending action is not run here";

    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(fb.count("getHighScores"), 1);
    // The scores have been asked for but not answered, so the download still counts as running.
    EXPECT_FALSE(FriendList::isReady());
}

TEST_F(FriendRanking, WithASessionItAsksForThePlayerAtOnce) {
    fb.setSessionActive(true);
    openRanking();
    EXPECT_EQ(callNames(), std::vector<std::string>{"fetchUserDetails"});
    EXPECT_EQ(fb.last("fetchUserDetails").args, std::vector<std::string>{"false"});
}

TEST_F(FriendRanking, TheLoadingWindowOpensForTheDownloadAndClosesFourSecondsAfter) {
    fb.setSessionActive(true);
    openRanking();
    EXPECT_EQ(loadingScale(), 0.0f);
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    // The window does not open at once: after 0.4 s it has not begun to grow, and after 1.2 s in
    // all it is fully open.
    game.advance(0.4);
    EXPECT_EQ(loadingScale(), 0.0f);
    game.advance(0.8);
    EXPECT_FLOAT_EQ(loadingScale(), 1.0f);
    game.advance(5); // a slow network: still waiting
    EXPECT_FLOAT_EQ(loadingScale(), 1.0f);

    fb.answerHighScores(social::kHighScoresFetched, Friends{pal("2", "Ada Moss", 66051)});
    game.frames(1);
    // The only friend's photo ends the download, even when there is none. The ranking is ready
    // from this moment, while the window stays open for about four seconds more.
    answerPhoto("");
    EXPECT_TRUE(FriendList::isReady());
    // The two steps bracket the closing: still open at 3.9 s, shut at 4.4 s.
    game.advance(3.9);
    EXPECT_FLOAT_EQ(loadingScale(), 1.0f);
    game.advance(0.5);
    EXPECT_EQ(loadingScale(), 0.0f);
}

TEST_F(FriendRanking, AFriendsScoreShowsItsThreeCountsInTheirColours) {
    // 66051 is 0x010203, so the counts are 1, 2 and 3 with a sum of 6. The plain 5 fills only the
    // lowest byte, which is the third kind. Six beats five, so Ada has the upper row.
    openWithScores({pal("2", "Ada Moss", 66051), pal("3", "Jon Pike", 5)});
    FriendCell* ada = row(1);
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->nameLabel()->text(), "Ada Moss");
    const eng::Color3 lit{245, 0, 0}, none{137, 137, 137};
    // Each kind's count happens to equal its number, so a swapped byte order would show at once.
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(ada->countLabel(kind)->text(), "x" + std::to_string(kind));
        EXPECT_EQ(ada->countLabel(kind)->getColor(), lit);
        EXPECT_TRUE(ada->awardImage(kind)->isVisible());
        EXPECT_FALSE(ada->noAwardImage(kind)->isVisible());
    }
    FriendCell* jon = row(0);
    ASSERT_NE(jon, nullptr);
    // A count of zero is still written, but in grey and with the other picture in place of the
    // award.
    EXPECT_EQ(jon->countLabel(1)->text(), "x0");
    EXPECT_EQ(jon->countLabel(1)->getColor(), none);
    EXPECT_FALSE(jon->awardImage(1)->isVisible());
    EXPECT_TRUE(jon->noAwardImage(1)->isVisible());
    EXPECT_EQ(jon->countLabel(3)->text(), "x5");
    EXPECT_EQ(jon->countLabel(3)->getColor(), lit);
}

TEST_F(FriendRanking, EqualKeysKeepTheNetworksOrderAndTheLastListedRanksFirst) {
    // Keys 5, 2, 5.
    openWithScores(
        {pal("2", "Ada Moss", 0x000500), pal("3", "Jon Pike", 0x000002), pal("4", "Eve Tran", 0x050000)});
    // The order rises by the sum of the three counts, and friends with the same sum stay as the
    // network listed them: Jon with 2, then Ada and Eve with 5 each.
    EXPECT_EQ(namesInOrder(), (std::vector<std::string>{"Jon Pike", "Ada Moss", "Eve Tran"}));
    ASSERT_TRUE(row(0) && row(1) && row(2));
    EXPECT_EQ(row(2)->nameLabel()->text(), "Eve Tran");
    // The rank counts down as the index goes up: with three rows, index 2 is #1 and index 0 is #3.
    // That puts Eve, listed after Ada, ahead of her in the tie.
    EXPECT_EQ(row(2)->rankLabel()->text(), "#1");
    EXPECT_EQ(row(1)->rankLabel()->text(), "#2");
    EXPECT_EQ(row(0)->rankLabel()->text(), "#3");
    // Rank 1 is the top row on screen.
    EXPECT_GT(test::GameDriver::screenCentre(row(2)).y, test::GameDriver::screenCentre(row(1)).y);
    EXPECT_GT(test::GameDriver::screenCentre(row(1)).y, test::GameDriver::screenCentre(row(0)).y);
}

TEST_F(FriendRanking, ThePlayersOwnRowReadsMe) {
    // The player is known by the id and not by the name: the network's "Robin Vale" is replaced by
    // "ME".
    openWithScores({pal(kPlayer.id, "Robin Vale", 0x010000), pal("2", "Ada Moss", 66051)});
    FriendCell* me = row(0);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->nameLabel()->text(), "ME");
    EXPECT_EQ(me->nameLabel()->fontFile(), "imagine_font.ttf");
    EXPECT_EQ(me->nameLabel()->getColor(), (eng::Color3{245, 0, 0}));
    EXPECT_EQ(row(1)->nameLabel()->text(), "Ada Moss");
    EXPECT_EQ(row(1)->nameLabel()->getColor(), (eng::Color3{0, 0, 0}));
}

TEST_F(FriendRanking, PhotosComeOneAtATimeFromTheTopOfTheRankingDown) {
    namespace fs = std::filesystem;
    const fs::path photos = fs::path(game.dataDir()) / "photos";
    // The sums are 6, 1 and 3, which puts Ada on row 2, Eve on row 1 and Jon on row 0. The photos
    // are therefore asked for in the order of the ids 2, 4, 3.
    openWithScores({pal("2", "Ada Moss", 66051), pal("3", "Jon Pike", 1), pal("4", "Eve Tran", 0x030000)});
    game.frames(1);
    ASSERT_EQ(fb.count("getProfilePicture"), 1);
    EXPECT_EQ(fb.last("getProfilePicture").args, (std::vector<std::string>{"2", "68", "68", "false"}));
    EXPECT_TRUE(row(2)->photo()->texture()->name().find("fb_user_icon") != std::string::npos);

    std::string adaPhoto = writePhoto(photos / "ada.png", {200, 90, 70});
    EXPECT_EQ(answerPhoto(adaPhoto), "2");
    EXPECT_EQ(row(2)->photo()->texture()->name(), adaPhoto);
    // The photo is scaled to a side of 68: a scale of 0.68 fits a picture 100 wide, and Jon's,
    // written 68 wide, keeps its full size below.
    EXPECT_FLOAT_EQ(row(2)->photo()->getScale(), 0.68f);
    // The answer to one photo is what sends the request for the next; there are never two under
    // way.
    EXPECT_EQ(fb.count("getProfilePicture"), 2);
    EXPECT_EQ(answerPhoto(""), "4"); // no photo: the icon stays
    EXPECT_EQ(answerPhoto(writePhoto(photos / "jon.png", {60, 120, 200}, 68)), "3");
    EXPECT_EQ(fb.count("getProfilePicture"), 3);
    EXPECT_TRUE(FriendList::isReady());
    EXPECT_TRUE(row(1)->photo()->texture()->name().find("fb_user_icon") != std::string::npos);
    EXPECT_FLOAT_EQ(row(0)->photo()->getScale(), 1.0f);
    // A few idle frames, to show that the queue does not begin again once it has reached the
    // bottom row.
    game.frames(3);
    EXPECT_EQ(fb.count("getProfilePicture"), 3) << "nothing more is asked";
}

TEST_F(FriendRanking, AnUnreadablePhotoKeepsTheIcon) {
    openWithScores({pal("2", "Ada Moss", 66051)});
    game.frames(1);
    // A path is given but no file was written there. The row must keep its icon, and the failure
    // goes to the log.
    answerPhoto((std::filesystem::path(game.dataDir()) / "missing.png").string());
    EXPECT_TRUE(row(0)->photo()->texture()->name().find("fb_user_icon") != std::string::npos);
    EXPECT_TRUE(game.logged("cannot be read"));
}

TEST_F(FriendRanking, ASecondRequestIsRefusedWhilePhotosDownload) {
    openWithScores({pal("2", "Ada Moss", 66051), pal("3", "Jon Pike", 1)});
    game.frames(1);
    // The player's details would normally lead to a request for the scores. With two photos still
    // due it is turned down with a box, and the count stays at 1.
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(fb.count("getHighScores"), 1);
    EXPECT_TRUE(boxShown("Downloading Hiscores", "Downloading in progess. \nTry after sometime"));

    // Both photos have to be answered, even without a file, before the ranking is idle.
    answerPhoto("");
    answerPhoto("");
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(fb.count("getHighScores"), 2) << "idle again, a new request goes out";
}

// One way the entry can fail, and the box it must end in. The step says how far the exchange goes
// before the failing answer; withList tells an empty list of friends from no list at all.
struct Failure {
    const char* name;
    int step; // 0 login, 1 user details, 2 high scores
    int code;
    bool withList;
    const char* title;
    const char* text;
    friend void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class RankingFailures : public FriendRanking, public ::testing::WithParamInterface<Failure> {};

TEST_P(RankingFailures, EndWithABoxAndLeaveTheScreenUsable) {
    const Failure& f = GetParam();
    openRanking();
    if (f.step == 0) {
        fb.answerSession(f.code, "no");
    } else {
        // Later steps are reached by answering the earlier ones well, so just the last answer is
        // the failing one.
        logIn();
        if (f.step == 1) {
            fb.answerUserDetails(f.code, std::nullopt);
        } else {
            fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
            if (f.withList)
                fb.answerHighScores(f.code, Friends{}, "Scores are down");
            else
                fb.answerHighScores(f.code, std::nullopt, "Scores are down");
        }
    }
    // Asserted, since the box is read by index below; it also shows that a failure brings up one
    // box and not several.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, f.title);
    EXPECT_EQ(boxes()[0].text, f.text);
    EXPECT_TRUE(FriendList::isReady());
    // A failed login leaves the player's own row; the other failures no row.
    EXPECT_EQ(ranking->cellCount(*ranking->table()), f.step == 0 ? 1 : 0);
    // The screen must still obey after the failure: Back has to lead to the main menu.
    game.tapNode(ranking->button(FriendList::kBack));
    game.frames(2);
    EXPECT_EQ(game.scene(), MainMenu::scene());
}

// A good code alone is not enough: kHighScoresFetched with no list and with an empty list both end
// in the "nobody is playing" box. Only the failing code shows the message that came with the
// answer.
INSTANTIATE_TEST_SUITE_P(
    Steps, RankingFailures,
    ::testing::Values(
        Failure{"LoginFailed", 0, social::kSessionLoginFailed, false, "Facebook login", "Login failed"},
        Failure{"LoginDenied", 0, social::kSessionPermissionDenied, false, "Facebook login", "Login failed"},
        Failure{"NoUser", 1, social::kUserDetailsFailed, false, "Friends score",
                "Sorry, friends data not available.\nCheck internet connection."},
        Failure{"ScoresFailed", 2, social::kHighScoresFailed, false, "High Score - Error", "Scores are down"},
        Failure{"NoScores", 2, social::kHighScoresFetched, false, "High Score",
                "None of your friend is playing"},
        Failure{"NobodyPlays", 2, social::kHighScoresFetched, true, "High Score",
                "None of your friend is playing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FriendRanking, InvitingFromTheRankingRewardsNewFriends) {
    fb.setSessionActive(true);
    openRanking();
    game.tapNode(ranking->button(FriendList::kInviteWide));
    game.frames(2);
    EXPECT_EQ(fb.count("sendRequest"), 1);
    fb.answerRequest(social::kInviteRequestSent, {slot(4), slot(5)});
    // The one cheat of the first start and one for each of the two new friends.
    EXPECT_EQ(HostCalls::cheatsCount(), 3);
    EXPECT_TRUE(boxShown("CONGRATULATIONS!", "YOU GET 2 CHEAT\nYOU HAVE 3 CHEATS"));

    game.tapNode(ranking->button(FriendList::kInviteCube));
    game.frames(2);
    EXPECT_EQ(fb.count("sendRequest"), 2);
    // This friend was rewarded above and counts only once, so the cheats stay at 3.
    fb.answerRequest(social::kInviteRequestSent, {slot(4)}); // nobody new: no box
    fb.answerRequest(social::kInviteRequestError, {});
    // One box for the reward and one for the error; the repeated invitation has added none.
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxShown("Invite Friends Error", "Check internet connection."));
    EXPECT_EQ(HostCalls::cheatsCount(), 3);
}

TEST_F(FriendRanking, BackHandsTheNetworkToTheApplicationAndReturnsToTheMenu) {
    fb.setSessionActive(true);
    openRanking();
    game.tapNode(ranking->button(FriendList::kBack));
    game.frames(2);
    EXPECT_EQ(game.scene(), MainMenu::scene());
    // The application must be the delegate again before the ranking goes, or a late answer would
    // reach a screen that no longer exists.
    EXPECT_EQ(fb.facebookDelegate(), GameApplication::instance());
    EXPECT_EQ(game.audio().currentMusic(), "menu_loop.mp3");
    // Which of the three sounds is played is left open, so any one of them will do.
    EXPECT_TRUE(game.played("trans1.mp3") || game.played("trans2.mp3") || game.played("trans3.mp3"));
    // A late answer goes to the application, not to the ranking that has gone.
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    EXPECT_EQ(fb.count("getHighScores"), 0);
}

TEST_F(FriendRanking, TheBackKeyPressesBack) {
    fb.setSessionActive(true);
    openRanking();
    // The key acts through the Back button, so the test waits until that can be pressed.
    ASSERT_TRUE(game.runUntil([&] { return ranking->button(FriendList::kBack)->isPressable(); }, 3));
    game.backKey();
    game.frames(2);
    EXPECT_TRUE(game.logged("Friends ranking: back pressed"));
    EXPECT_EQ(game.scene(), MainMenu::scene());
    // The same key press must not go on to the main menu and end the game there.
    EXPECT_FALSE(eng::SceneManager::instance().hasEnded());
}

TEST_F(FriendRanking, TheStatisticsScreenOpensItAndBackReturnsThere) {
    fb.setSessionActive(true);
    openStats();
    tapWhenLit(StatsMenu::sharedInstance()->rankButton());
    // Waits for the change of scene to finish as well, since both screens can exist while it runs.
    ASSERT_TRUE(game.runUntil(
        [&] { return game.findType<FriendList>() && !eng::SceneManager::instance().inTransition(); }, 3));
    EXPECT_EQ(fb.count("fetchUserDetails"), 1);
    // This test does not go through openRanking, so the fixture's pointer has to be set here.
    ranking = game.findType<FriendList>();
    tapWhenLit(ranking->button(FriendList::kBack));
    game.frames(1);
    EXPECT_EQ(game.scene(), MainMenu::scene());
    // The statistics belong to the main menu's scene. Returning there has to bring them back into
    // view, so the scene is the main menu's while the menu itself stays hidden.
    ASSERT_TRUE(game.runUntil([] { return StatsMenu::sharedInstance()->menuButton()->isVisible(); }, 3));
    EXPECT_FALSE(MainMenu::mainMenuIsVisible());
}

TEST_F(FriendRanking, TheDarkSkinHidesTheWhiteGround) {
    openRanking();
    EXPECT_TRUE(ranking->background()->isVisible());
    // The setting is changed before a new ranking is made, and that one is looked up afresh,
    // because the fixture's pointer still means the screen that was replaced.
    MainMenu::setWhiteBackgroundVisible(false);
    eng::SceneManager::instance().replaceScene(FriendList::scene());
    game.frames(1);
    EXPECT_FALSE(game.findType<FriendList>()->background()->isVisible());
}

TEST_F(FriendRanking, Screenshots) {
    namespace fs = std::filesystem;
    const fs::path photos = fs::path(game.dataDir()) / "photos";
    fb.setSessionActive(true);
    openRanking();
    fb.answerUserDetails(social::kUserDetailsFetched, kPlayer);
    game.advance(1.2);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-ranking-loading.png"));

    // The sums are 6, 6, 1, 15 and 0, so Eve leads, Robin stands ahead of Ada as the later listed
    // of the two, and Jon and Sam follow.
    fb.answerHighScores(social::kHighScoresFetched,
                        Friends{pal("2", "Ada Moss", 66051), pal(kPlayer.id, "Robin Vale", 0x020103),
                                pal("3", "Jon Pike", 0x000100), pal("4", "Eve Tran", 0x040506),
                                pal("5", "Sam Oduya", 0)});
    const eng::Color3 grounds[5] = {
        {200, 90, 70}, {70, 150, 90}, {60, 110, 200}, {180, 140, 40}, {130, 80, 160}};
    // One answer for each of the five friends; the frame before it lets the request go out first.
    for (int i = 0; i < 5; ++i) {
        game.frames(1);
        if (i == 3) {
            answerPhoto(""); // one friend without a photo
            continue;
        }
        answerPhoto(writePhoto(photos / ("p" + std::to_string(i) + ".png"), grounds[i]));
    }
    // Longer than the four seconds the loading window stays after the last photo, so the picture
    // shows the ranking uncovered.
    game.advance(5);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-ranking.png"));
}

} // namespace
} // namespace socialtest

namespace socialtest {
namespace {

// Without a profile the login fails: after its box the player's own row
// and one line on how to bring friends in, never an empty table.
TEST_F(FriendRanking, AFailedLoginLeavesThePlayersOwnRowAndHowToAddFriends) {
    // Two awards of one kind and one of another, so that the "x2" looked for below can come only
    // from the player's own record: the network has delivered nothing.
    HostCalls::addAward(awardMemory);
    HostCalls::addAward(awardMemory);
    HostCalls::addAward(awardReaction);
    openRanking();
    fb.answerSession(social::kSessionLoginFailed, "no profile");
    game.advance(1.0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Login failed");
    ASSERT_EQ(ranking->cellCount(*ranking->table()), 1);
    FriendCell* own = row(0);
    ASSERT_TRUE(own);
    EXPECT_TRUE(test::GameDriver::isShown(own));
    EXPECT_TRUE(game.findText("ME"));
    EXPECT_TRUE(game.findText("#1"));
    EXPECT_TRUE(game.findText("x2")) << "the player's two star awards";
    eng::TextLabel* note = ranking->noFriendsNote();
    ASSERT_TRUE(note);
    EXPECT_TRUE(test::GameDriver::isShown(note));
    EXPECT_NE(note->text().find("No friends are connected"), std::string::npos);
    EXPECT_NE(note->text().find("social/profile.json"), std::string::npos);
    EXPECT_EQ(note->text().find('\n'), std::string::npos) << "one line";
    // Inside the table's frame, clear of the row.
    const eng::Rect n = test::GameDriver::screenRect(note), r = test::GameDriver::screenRect(own);
    const eng::Rect frame = test::GameDriver::screenRect(ranking->button(FriendList::kTableFrame));
    // The note has to fit the frame from side to side, and may lie above or below the row but not
    // overlap it.
    EXPECT_GT(n.minX(), frame.minX());
    EXPECT_LT(n.maxX(), frame.maxX());
    EXPECT_TRUE(n.maxY() < r.minY() || n.minY() > r.maxY());
    const std::filesystem::path dir = std::filesystem::path(ZINTARA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "social_ranking_login_failed.png").string();
    ASSERT_TRUE(game.screenshot(path));

    // The title's white letters lie wholly on the lit part of their block, right
    // of the centre glow's edge (a window-wide glow of 900 units).
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = eng::Image::decode(bytes);
    ASSERT_TRUE(shot.has_value());
    const eng::Rect title = test::GameDriver::screenRect(ranking->button(FriendList::kHeader));
    // The glow is centred and 900 wide, so its left edge is 450 from the middle: in a window 1136
    // wide, 568 - 450 = 118.
    const float glowEdge = game.windowSize().width / 2 - 450;
    // Larger than any column, so the first white pixel found replaces it.
    float left = 1e9f;
    int letters = 0;
    // Four rows are left out at the top and bottom, to keep the block's border out of the count.
    for (int y = static_cast<int>(title.minY()) + 4; y < static_cast<int>(title.maxY()) - 4; ++y)
        for (int x = std::max(0, static_cast<int>(title.minX())); x < static_cast<int>(title.maxX()); ++x) {
            // Screen coordinates grow upwards while the image's rows run downwards, so y = 0 reads
            // the last row. Each pixel takes four bytes.
            const unsigned char* p =
                &shot->pixels[static_cast<size_t>(((shot->height - 1 - y) * shot->width + x) * 4)];
            // Only nearly pure white counts, which leaves out the blended edges of the letters.
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) {
                left = std::min(left, static_cast<float>(x));
                ++letters;
            }
        }
    // Without this the next check would pass on a picture with no title at all, since left would
    // still have its huge starting value.
    EXPECT_GT(letters, 1500) << "the title is drawn";
    EXPECT_GT(left, glowEdge + 4) << "the title starts on the darker edge";
}

} // namespace
} // namespace socialtest
