/*
 * Plays the social account out of local files: calls that need an account first load the profile,
 * and what the player sends is added to the outbox as a line of JSON. The file work happens inside
 * the call, but its outcome goes back through later(), which hangs a one-shot action on the
 * courier node. That action looks up the receiver only when it fires, so answers carry copies of
 * their data, not references into a profile that is gone by then. Sending a score gets no answer;
 * opening a page goes straight to the host.
 */
#include "social/OfflineSocial.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Action.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "social/SocialCodes.h"

namespace social {

namespace {
namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

// Waits out the frame it was started in, then calls once. A plain call-back
// action started from a touch handler would still fire in that same frame.
class OnLaterFrame : public eng::Action {
  public:
    explicit OnLaterFrame(std::function<void()> fn) : m_fn(std::move(fn)) {}
    // The first advance uses up the whole step by returning 0 and the second makes the call. From
    // then on the time is handed back unused.
    double advance(double dt) override {
        if (m_done)
            return dt;
        if (!m_waited) {
            m_waited = true;
            return 0;
        }
        // Marked done and emptied before the call, and no member is touched after it, so the
        // call-back may even cause this action to be dropped.
        m_done = true;
        auto fn = std::move(m_fn);
        fn();
        return dt;
    }
    bool isDone() const override { return m_done; }
    double duration() const override { return 0; }

  private:
    std::function<void()> m_fn;
    bool m_waited = false;
    bool m_done = false;
};

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// An ordered object keeps its keys as inserted, so outbox lines begin with "time" and "kind" and
// the caller's fields follow.
ordered_json entry(const char* kind) {
    ordered_json e;
    e["time"] = utcNow();
    e["kind"] = kind;
    return e;
}

// The social files are anyone's to replace: only a regular file is opened,
// and never so that opening waits (a FIFO in a file's place would hang the
// game). -1 with errno set otherwise (EINVAL for what is no regular file).
int openRegular(const std::string& path, int flags, mode_t mode = 0) {
    // O_NONBLOCK is what keeps a FIFO from blocking the open. The mode matters only to callers
    // that pass O_CREAT.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it holds for the very file that
    // will be read or written.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself; readFile tells a wrong kind of file
        // from a missing one by this value.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// A write may take only part of the text, so it goes on from where the last one stopped. An
// interrupted write is retried, and a result of 0 counts as failure so the loop cannot spin.
bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> readFile(const std::string& path) {
    int fd = openRegular(path, O_RDONLY);
    if (fd < 0) {
        // A file that is merely absent stays silent, since having no profile is an ordinary state.
        if (errno == EINVAL)
            eng::log("Social file %s is not a regular file; it is not read", path.c_str());
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

struct RequestCodes {
    const char* name;
    int error, cancelled, sent;
};

// Invite leaves the switch for the final return, which also covers a value outside the enum, so a
// full set of codes always comes back.
RequestCodes codesFor(SocialService::RequestKind kind) {
    switch (kind) {
    case SocialService::RequestKind::Gift:
        return {"gift", kGiftRequestError, kGiftRequestCancelled, kGiftRequestSent};
    case SocialService::RequestKind::Challenge:
        return {"challenge", kChallengeRequestError, kChallengeRequestCancelled, kChallengeRequestSent};
    case SocialService::RequestKind::Invite:
        break;
    }
    return {"invite", kInviteRequestError, kInviteRequestCancelled, kInviteRequestSent};
}

constexpr const char* kNoProfile = "No social profile";
} // namespace

OfflineSocial::OfflineSocial(std::string dataDir)
    : m_dataDir(std::move(dataDir)), m_courier(eng::Node::create()) {
    // Off stage but running, so the action runner advances what it carries.
    m_courier->onEnter();
}

// Waiting answers hold a pointer to this object, so they are stopped before the members go.
OfflineSocial::~OfflineSocial() {
    m_courier->stopAllActions();
    m_courier->onExit();
}

std::string OfflineSocial::profilePath() const {
    return m_dataDir.empty() ? std::string() : (fs::path(m_dataDir) / kProfileFile).string();
}

std::string OfflineSocial::outboxPath() const {
    return m_dataDir.empty() ? std::string() : (fs::path(m_dataDir) / kOutboxFile).string();
}

std::optional<SocialProfile> OfflineSocial::loadProfile() {
    if (m_dataDir.empty())
        return std::nullopt;
    std::string path = profilePath();
    auto text = readFile(path);
    if (!text)
        return std::nullopt;
    std::string why;
    auto profile = SocialProfile::parse(*text, why);
    if (!profile) {
        // Compares the whole text: the same bad profile is logged once however often it is loaded,
        // while an edit that is still bad is logged again. A good load clears the memory, so a
        // later return to the old bad text is reported anew.
        if (m_reportedBad != *text)
            eng::log("Social profile %s is malformed (%s); playing as if there were none", path.c_str(),
                     why.c_str());
        m_reportedBad = *text;
        return std::nullopt;
    }
    m_reportedBad.reset();
    return profile;
}

void OfflineSocial::later(std::function<void()> fn) {
    m_courier->runAction(eng::RefPtr<eng::Action>(new OnLaterFrame(std::move(fn))));
}

void OfflineSocial::answerFacebook(std::function<void(SocialDelegate&)> fn) {
    // The receiver is looked up on delivery: a screen may have taken over.
    later([this, fn = std::move(fn)] {
        if (SocialDelegate* d = facebookDelegate())
            fn(*d);
    });
}

// Expects JSON dumped without indentation: line breaks inside strings are escaped there, so the
// newline added here is the only one and each record keeps to one line. False means nothing may be
// reported as sent.
bool OfflineSocial::appendToOutbox(const std::string& jsonLine) {
    if (m_dataDir.empty())
        return false;
    fs::path path = outboxPath();
    std::error_code ec;
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed open just below.
    fs::create_directories(path.parent_path(), ec);
    int fd = openRegular(path.string(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    const bool written = fd >= 0 && writeAll(fd, jsonLine + '\n');
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        eng::log("Social outbox %s cannot be written", path.string().c_str());
        return false;
    }
    return true;
}

// Works on the raw JSON instead of a SocialProfile, so keys the game does not know, and the order
// of all keys, survive the rewrite.
void OfflineSocial::writeBackScore(uint64_t score) {
    std::string path = profilePath();
    auto text = readFile(path);
    if (!text)
        return;
    ordered_json doc = ordered_json::parse(*text, nullptr, false);
    // Text that failed to parse is no object either, so this one test also stops a broken profile
    // from being overwritten.
    if (!doc.is_object() || !doc.contains("player") || !doc["player"].is_object())
        return;
    doc["player"]["score"] = score;
    // Write beside it and rename, so a crash never leaves half a profile. The
    // file beside it is ours: whatever stands in its way goes first.
    std::string tmp = path + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    // O_EXCL refuses anything still standing at that name, a symbolic link included. The write
    // then fails and the profile stays as it was.
    int fd = openRegular(tmp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool written = fd >= 0 && writeAll(fd, doc.dump(2) + '\n');
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        eng::log("Social profile %s cannot be updated", path.c_str());
        return;
    }
    fs::rename(tmp, path, ec);
    if (ec)
        eng::log("Social profile %s cannot be updated (%s)", path.c_str(), ec.message().c_str());
}

// Both must hold: deleting or breaking the profile while playing ends the session without a
// logout, and mending it brings the session back without a new login.
bool OfflineSocial::isSessionActive() {
    return m_session && loadProfile().has_value();
}

void OfflineSocial::login(bool) {
    auto profile = loadProfile();
    // Set at once, so the session already counts as active before the receiver hears of it. A
    // failed login also ends an earlier session.
    m_session = profile.has_value();
    if (profile) {
        std::string message = "Logged in as " + profile->player.firstName + " " + profile->player.lastName;
        answerFacebook([message](SocialDelegate& d) { d.fbSessionCallback(kSessionLoggedIn, message); });
    } else {
        answerFacebook([](SocialDelegate& d) { d.fbSessionCallback(kSessionLoginFailed, kNoProfile); });
    }
}

void OfflineSocial::fetchUserDetails(bool) {
    auto profile = loadProfile();
    if (profile) {
        // The user is copied into the answer. The receiver gets a pointer to that copy, good only
        // during the call-back.
        SocialUser user = profile->player;
        answerFacebook([user](SocialDelegate& d) { d.fbUserDetailCallback(kUserDetailsFetched, "", &user); });
    } else {
        answerFacebook(
            [](SocialDelegate& d) { d.fbUserDetailCallback(kUserDetailsFailed, kNoProfile, nullptr); });
    }
}

void OfflineSocial::postScore(uint64_t score) {
    if (!loadProfile()) {
        eng::log("Social: score %llu not posted, no profile", static_cast<unsigned long long>(score));
        return;
    }
    ordered_json e = entry("score");
    e["score"] = score;
    appendToOutbox(e.dump());
    // Reached whether or not the outbox took the entry, so the profile's own score still follows
    // the game. Without it, getHighScores would go on listing the old value.
    writeBackScore(score);
}

void OfflineSocial::postOnWall(const std::string& heading, const std::string& caption,
                               const std::string& description, const std::string& message,
                               const std::string& pictureLink, const std::string& targetLink) {
    if (!loadProfile()) {
        answerFacebook([](SocialDelegate& d) { d.fbMessageCallback(kMessageNoInternet, kNoProfile); });
        return;
    }
    ordered_json e = entry("wall");
    e["heading"] = heading;
    e["caption"] = caption;
    e["description"] = description;
    e["message"] = message;
    e["picture"] = pictureLink;
    e["link"] = targetLink;
    if (appendToOutbox(e.dump()))
        answerFacebook([](SocialDelegate& d) { d.fbMessageCallback(kMessagePosted, "Posted"); });
    else
        answerFacebook([](SocialDelegate& d) {
            d.fbMessageCallback(kMessageNoInternet, "The outbox cannot be written");
        });
}

// Each path gives exactly one answer, with a code of the request's own kind. For a gift that is 24
// without a profile or a writable outbox, 25 without recipients and 26 once written.
void OfflineSocial::sendRequest(RequestKind kind, const std::string& message,
                                const std::vector<std::string>& presetFriends, const std::string& data) {
    RequestCodes codes = codesFor(kind);
    auto profile = loadProfile();
    if (!profile) {
        answerFacebook(
            [code = codes.error](SocialDelegate& d) { d.fbSendRequestCallback(code, kNoProfile, {}); });
        return;
    }
    // Friends named by the caller replace the profile's invitees and are not checked against it.
    // The reference may point into the local profile, so it must not be captured by an answer.
    const std::vector<std::string>& to = presetFriends.empty() ? profile->invitees : presetFriends;
    if (to.empty()) {
        // Nobody to send to: as if the player closed the dialog.
        answerFacebook([code = codes.cancelled](SocialDelegate& d) {
            d.fbSendRequestCallback(code, "No recipients", {});
        });
        return;
    }
    ordered_json e = entry("request");
    e["type"] = codes.name;
    e["message"] = message;
    e["recipients"] = to;
    e["data"] = data;
    if (!appendToOutbox(e.dump())) {
        answerFacebook([code = codes.error](SocialDelegate& d) {
            d.fbSendRequestCallback(code, "The outbox cannot be written", {});
        });
        return;
    }
    // The outbox keeps the full identifiers, while the receiver gets them as record slots, in the
    // same order.
    std::vector<std::string> slots;
    for (auto& id : to)
        slots.push_back(recordSlot(id));
    answerFacebook(
        [code = codes.sent, slots](SocialDelegate& d) { d.fbSendRequestCallback(code, "Sent", slots); });
}

void OfflineSocial::openPage(const std::string& pageId, bool) {
    eng::Host::openLink(kPageAddress + pageId);
}

void OfflineSocial::getHighScores() {
    auto profile = loadProfile();
    if (!profile) {
        answerFacebook(
            [](SocialDelegate& d) { d.fbHighScoresCallback(kHighScoresFailed, kNoProfile, nullptr); });
        return;
    }
    auto list = profile->highScores();
    answerFacebook([list](SocialDelegate& d) { d.fbHighScoresCallback(kHighScoresFetched, "", &list); });
}

// An answer is sent in every case, with an empty path when there is no profile, no photo named for
// this friend, a refused path or no such file. The size and shape asked for are ignored.
void OfflineSocial::getProfilePicture(const std::string& friendId, int, int, bool) {
    std::string path;
    if (auto profile = loadProfile()) {
        std::string file = profile->photoFileOf(friendId);
        if (!file.empty()) {
            std::string why;
            const fs::path social = fs::path(m_dataDir) / "social";
            const std::string full = SocialProfile::photoPathIn(social.string(), file, why);
            std::error_code ec;
            if (full.empty())
                eng::log("Social photo \"%s\" of %s is refused: it %s", file.c_str(), friendId.c_str(),
                         why.c_str());
            else if (fs::is_regular_file(full, ec))
                path = full;
            else
                eng::log("Social photo %s of %s is missing", (social / file).string().c_str(),
                         friendId.c_str());
        }
    }
    answerFacebook([path](SocialDelegate& d) { d.fbUserPhotoCallback(path); });
}

// The host name plays no part and no login is needed: a readable profile is the network.
bool OfflineSocial::isNetworkReachable(const std::string&) {
    return loadProfile().has_value();
}

// Needs no profile, only an outbox that can be written, and answers the Twitter receiver instead
// of the Facebook one.
void OfflineSocial::tweet(const std::string& text, const std::string& imageFile) {
    ordered_json e = entry("tweet");
    e["text"] = text;
    e["image"] = imageFile;
    int code = appendToOutbox(e.dump()) ? kTweetSent : kTweetFailed;
    later([this, code] {
        if (SocialDelegate* d = twitterDelegate())
            d->twitterCallback(code, "");
    });
}

} // namespace social
