// Two players befriend each other through a real friends service: each adds
// the other's code on the ranking screen, and each then sees the other's
// awards and photo there.
#include "SocialStage.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "Social/FriendCell.h"
#include "Social/FriendList.h"
#include "engine/SceneManager.h"
#include "support/FriendsServiceProcess.h"
#include "support/TempDir.h"

namespace socialtest {
namespace {

// The offline profile a player already has: the name and photo they join with.
void writeProfile(const test::TempDir& dir, const std::string& first, const std::string& last,
                  eng::Color3 ground) {
    // The photo has to come first: writePhoto() creates the social folder on the way, and the
    // ofstream below would not create it. The names go into the JSON unescaped, so they must hold
    // no quotes or backslashes.
    writePhoto(dir.path() / "social" / "photos" / "me.png", ground);
    std::ofstream(dir.path() / "social" / "profile.json")
        << R"({"player": {"firstName": ")" << first << R"(", "lastName": ")" << last
        << R"(", "id": "1", "photo": "photos/me.png"}, "friends": []})";
}

class FriendsService : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        // A failed assertion in SetUp keeps the test body from running, so no sitting is tried
        // without a service.
        ASSERT_TRUE(service.start(why)) << why;
        writeProfile(ada, "Ada", "Moss", {200, 80, 60});
        writeProfile(bo, "Bo", "Reed", {60, 90, 200});
    }

    // One sitting of a player: the game booted on their data folder against the service.
    struct Sitting {
        // The game ends with the Sitting's scope, and what a player keeps between sittings is in
        // the data folder. A new Sitting on the same folder is therefore the same player coming
        // back.
        Sitting(const test::TempDir& dir, const std::string& url)
            : game(test::GameDriver::Options{.dataDir = dir.str(), .friendsServer = url}) {}
        // Frames go by while the answers travel: virtual time alone would not wait for them.
        bool waitFor(const std::function<bool()>& cond) {
            // The limit is ten seconds of real time. Each round steps one frame and then sleeps 2
            // ms, which gives the service's process time to answer. The condition is tested before
            // the clock, so one that already holds costs no frame.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!cond()) {
                if (std::chrono::steady_clock::now() > until)
                    return false;
                game.frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return true;
        }
        FriendList* openRanking() {
            // Lets the launch scene finish before the ranking replaces it.
            game.advance(4);
            eng::SceneManager::instance().replaceScene(FriendList::scene());
            game.frames(1);
            FriendList* ranking = game.findType<FriendList>();
            EXPECT_TRUE(ranking);
            EXPECT_TRUE(waitFor([&] { return ranking->addFriendButton() && ranking->friends(); }));
            return ranking;
        }
        // Photos come one by one after the list.
        bool waitForPhotos(FriendList* ranking) {
            return waitFor([&] { return FriendList::isReady() && ranking->photoIndex() == 0; });
        }
        bool boxSaid(const std::string& fragment) {
            for (auto& box : game.host().messageBoxes())
                if (box.text.find(fragment) != std::string::npos)
                    return true;
            return false;
        }
        test::GameDriver game;
    };

    test::TempDir db{"friends-db"};
    // Takes its file from db and so must be declared after it. On the way out the service is then
    // destroyed before the folder its database lies in.
    test::FriendsServiceProcess service{"sqlite:" + db.file("friends.db")};
    test::TempDir ada{"ada"}, bo{"bo"};
};

// Gives a pointer into the ranking's own list, or null when nobody has that name. Look the entry
// up again after anything that may replace the list.
const social::SocialFriend* entryNamed(FriendList* ranking, const std::string& name) {
    for (const auto& f : *ranking->friends())
        if (f.name == name)
            return &f;
    return nullptr;
}

TEST_F(FriendsService, TwoPlayersAddEachOthersCodesAndSeeEachOthersAwardsAndPhotos) {
    // Declared outside the sittings because each player's code is needed after the game that
    // showed it has ended.
    std::string adaCode, boCode;
    {
        Sitting s(ada, service.url());
        // One award of kind 1 and two of kind 2 make the score Bo reads in the last sitting: 1 *
        // 65536 + 2 * 256 = 66048. Bo's single award of kind 3 counts 1.
        HostCalls::addAward(1);
        HostCalls::addAward(2);
        HostCalls::addAward(2);
        FriendList* ranking = s.openRanking();
        ASSERT_TRUE(ranking);
        // The list holds the player as well, so it has one entry before there are any friends.
        ASSERT_EQ(ranking->friends()->size(), 1u) << "nobody but Ada yet";
        EXPECT_EQ((*ranking->friends())[0].name, "Ada Moss");
        EXPECT_EQ(s.game.findText("ME")->isVisible(), true);
        adaCode = social::SocialService::shared().friendCode();
        ASSERT_EQ(adaCode.size(), 9u);
        EXPECT_NE(s.game.findText("YOUR CODE\n" + adaCode), nullptr);
        s.game.tapNode(ranking->codeButton());
        s.game.frames(2);
        EXPECT_EQ(s.game.host().clipboardText(), adaCode);
    }
    {
        Sitting s(bo, service.url());
        HostCalls::addAward(3);
        FriendList* ranking = s.openRanking();
        ASSERT_TRUE(ranking);
        boCode = social::SocialService::shared().friendCode();
        // The code sits inside a sentence here and stands alone in Ada's next sitting. Adding a
        // friend has to work from both.
        s.game.host().setClipboardText("my code is " + adaCode);
        s.game.tapNode(ranking->addFriendButton());
        ASSERT_TRUE(s.waitFor([&] { return s.boxSaid("once they add your code " + boCode); }));
        // Waits until the list and its photos have settled, so that Ada's absence below is not
        // just a list still on its way.
        ASSERT_TRUE(s.waitForPhotos(ranking));
        EXPECT_EQ(entryNamed(ranking, "Ada Moss"), nullptr) << "Ada has not added Bo back";
    }
    {
        Sitting s(ada, service.url());
        FriendList* ranking = s.openRanking();
        ASSERT_TRUE(ranking);
        EXPECT_EQ(social::SocialService::shared().friendCode(), adaCode) << "the record keeps who Ada is";
        s.game.host().setClipboardText(boCode);
        s.game.tapNode(ranking->addFriendButton());
        ASSERT_TRUE(s.waitFor([&] { return s.boxSaid("You are friends now."); }));
        // The message box and the new list are waited for separately, since the box may show
        // before Bo's entry is there.
        ASSERT_TRUE(s.waitFor([&] { return entryNamed(ranking, "Bo Reed") != nullptr; }));
        ASSERT_TRUE(s.waitForPhotos(ranking));
        // Looked up only after the photos are in, so that the path has been filled.
        const social::SocialFriend* pal = entryNamed(ranking, "Bo Reed");
        EXPECT_EQ(pal->score, 1u) << "one lightning";
        ASSERT_FALSE(pal->photoPath.empty());
        ASSERT_NE(s.game.findText("Bo Reed"), nullptr);
    }
    {
        // Bo adds nobody in this sitting. Ada's answer to the earlier request is enough for her to
        // appear.
        Sitting s(bo, service.url());
        FriendList* ranking = s.openRanking();
        ASSERT_TRUE(ranking);
        ASSERT_TRUE(s.waitForPhotos(ranking));
        const social::SocialFriend* pal = entryNamed(ranking, "Ada Moss");
        ASSERT_NE(pal, nullptr);
        EXPECT_EQ(pal->score, 65536u + 2 * 256);
        ASSERT_FALSE(pal->photoPath.empty());
        std::ifstream photo(pal->photoPath, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(photo)),
                                         std::istreambuf_iterator<char>());
        std::string why;
        auto image = eng::Image::decodeOutside(bytes, why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->width, 100);
        // Ada's ground colour came through the service's re-encoding.
        EXPECT_EQ(image->pixels[0], 200);
    }
}

} // namespace
} // namespace socialtest
