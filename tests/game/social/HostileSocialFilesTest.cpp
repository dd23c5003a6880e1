// The offline network's files are anyone's to write: a friend's photo that
// names a file outside the social folder, and FIFOs put where the profile,
// the outbox or the profile's temporary copy go. The ranking opens as it
// would without them (nothing read from outside, nothing waited on), with
// one log line for what was refused.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "HostCalls.h"
#include "Social/FriendList.h"
#include "SocialStage.h"
#include "engine/SceneManager.h"
#include "support/GameDriver.h"

namespace socialtest {
namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* name;
    // The photo entry of Ada's friend record ("" for none).
    const char* photo;
    // A FIFO in this file's place, relative to the data folder ("" for none).
    const char* fifo;
    // A log line that must appear exactly once ("" for none).
    const char* logged;
    bool photoShown;
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

// Opens the other end of a FIFO now and then, so a game blocked on one goes
// on (and the test can fail instead of hanging).
class FifoUnblocker {
  public:
    static constexpr std::chrono::seconds kPatience{2};
    explicit FifoUnblocker(std::string path) : m_path(std::move(path)) {
        // A write into a FIFO whose reader went is an error, not the end of the test.
        m_oldPipe = std::signal(SIGPIPE, SIG_IGN);
        m_thread = std::thread([this] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() - start < kPatience)
                    continue;
                for (int flags : {O_RDONLY | O_NONBLOCK, O_WRONLY | O_NONBLOCK}) {
                    int fd = ::open(m_path.c_str(), flags);
                    if (fd < 0)
                        continue;
                    char buf[4096];
                    if ((flags & O_ACCMODE) == O_RDONLY)
                        while (::read(fd, buf, sizeof buf) > 0) {
                        }
                    ::close(fd);
                }
            }
        });
    }
    ~FifoUnblocker() {
        m_stop = true;
        m_thread.join();
        std::signal(SIGPIPE, m_oldPipe);
    }

  private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    void (*m_oldPipe)(int) = nullptr;
};

class HostileSocialFilesTest : public ::testing::TestWithParam<Hostile> {
  protected:
    fs::path social() const { return fs::path(game.dataDir()) / "social"; }
    void writeProfile(const std::string& adaPhoto) {
        fs::create_directories(social());
        std::string ada = R"({ "id": "100000000000002", "name": "Ada Moss", "score": 66051)";
        if (!adaPhoto.empty())
            ada += R"(, "photo": ")" + adaPhoto + "\"";
        std::ofstream(social() / "profile.json")
            << R"({ "player": { "firstName": "Robin", "lastName": "Vale", "id": "100000000000001" },
                    "friends": [ )"
            << ada << " } ] }";
    }

    test::GameDriver game;
};

TEST_P(HostileSocialFilesTest, TheRankingOpensWithoutReadingOrWaitingOnThem) {
    const Hostile& c = GetParam();
    // A picture outside the social folder, that no profile may reach.
    const fs::path outside = fs::path(game.dataDir()) / "outside.png";
    writePhoto(outside, {250, 0, 0});
    writePhoto(social() / "photos/ada.png", {200, 90, 70});
    fs::create_symlink(outside, social() / "photos/link.png");
    std::string photo = c.photo;
    if (photo == "ABSOLUTE")
        photo = outside.string();
    writeProfile(photo);
    std::optional<FifoUnblocker> unblocker;
    if (*c.fifo) {
        const fs::path fifo = fs::path(game.dataDir()) / c.fifo;
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        unblocker.emplace(fifo.string());
    }
    HostCalls::addAward(2); // a score to post, through the outbox and the profile's copy
    game.advance(4);

    const auto started = std::chrono::steady_clock::now();
    eng::SceneManager::instance().replaceScene(FriendList::scene());
    game.frames(1);
    auto* ranking = game.findType<FriendList>();
    ASSERT_NE(ranking, nullptr);
    game.runUntil([&] { return ranking->friends() && FriendList::isReady(); }, 3);
    game.advance(1);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(waited, 1.5) << "the game waited on a FIFO until the test opened its other end";

    if (*c.logged) {
        EXPECT_EQ(game.countLogged(c.logged), 1) << c.logged;
    }
    if (std::string(c.fifo) == "social/profile.json")
        return; // no profile: the ranking is that of a player without one
    ASSERT_TRUE(ranking->friends());
    std::string adaPhoto;
    for (auto& f : *ranking->friends())
        if (f.name == "Ada Moss")
            adaPhoto = f.photoPath;
    EXPECT_EQ(!adaPhoto.empty(), c.photoShown) << adaPhoto;
    EXPECT_EQ(adaPhoto.find("outside"), std::string::npos) << adaPhoto;
    if (std::string(c.fifo) == "social/profile.json.tmp") {
        std::ifstream in(social() / "profile.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"score\": 256"), std::string::npos) << "the score was not written back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileSocialFilesTest,
    ::testing::Values(
        Hostile{"PhotoInside", "photos/../photos/ada.png", "", "", true},
        Hostile{"PhotoUpAndOut", "../../../outside.png", "", "is refused: it leads outside the social folder",
                false},
        Hostile{"PhotoOneUp", "../outside.png", "", "is refused: it leads outside the social folder", false},
        Hostile{"PhotoAbsolute", "ABSOLUTE", "", "is refused: it is not a path inside the social folder",
                false},
        Hostile{"PhotoLinkedOut", "photos/link.png", "", "is refused: it leads outside the social folder",
                false},
        Hostile{"PhotoIsTheFolder", ".", "", "is refused: it leads outside the social folder", false},
        Hostile{"ProfileIsAFifo", "photos/ada.png", "social/profile.json", "is not a regular file", false},
        Hostile{"OutboxIsAFifo", "photos/ada.png", "social/outbox.jsonl", "cannot be written", true},
        Hostile{"ProfileCopyIsAFifo", "photos/ada.png", "social/profile.json.tmp", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace socialtest
