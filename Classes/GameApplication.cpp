/*
 * Starts the game, pauses and resumes it around the background, and carries social actions through
 * a login that answers later. An action notes itself in willFBAction and either runs at once or
 * starts a login; fbSessionCallback then runs the noted action again through its own method.
 * Sharing an award may wait a second time, for the player's details, and is resumed by
 * fbUserDetailCallback. The static methods reach the stored user and the pending award kind
 * through m_instance. Results come back as codes, which become message boxes, cheat rewards or log
 * lines.
 */
#include "GameApplication.h"

#include <algorithm>
#include <ctime>

#include "HostCalls.h"
#include "LaunchScene.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/MainMenu.h"
#include "Settings.h"
#include "Social/AwardScore.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/resources/ResourcePath.h"
#include "social/SocialCodes.h"
#include "social/SocialService.h"

// One slot, not a queue: an action started while another waits for its login replaces it, and only
// the later one runs. It can stay set after the work is sent, because fbMessageCallback reads it
// to tell what was posted.
tFacebookAction willFBAction = kFBActionNone;
// Written by shareAward together with the pending action, so that the repeat after a login or
// after the user's details names the same level.
int gameLevel = 0;

GameApplication* GameApplication::m_instance = nullptr;

GameApplication::GameApplication() {
    m_instance = this;
}

// Each delegate is cleared only if it is still this object. The friends ranking takes the
// call-backs over while it shows, and its registration must not be wiped here.
GameApplication::~GameApplication() {
    auto& service = social::SocialService::shared();
    if (service.facebookDelegate() == this)
        service.setFacebookDelegate(nullptr);
    if (service.twitterDelegate() == this)
        service.setTwitterDelegate(nullptr);
    if (m_instance == this)
        m_instance = nullptr;
}

GameApplication* GameApplication::instance() {
    return m_instance;
}

// Scales the frame to a design height between 640 and 720 and caps the width at 1136. The aspect
// is kept until the cap cuts the width: 1920x1080 gives 1136x640, where the exact width would be
// about 1137.8.
eng::Size GameApplication::designResolutionFor(int widthPx, int heightPx) {
    // Single precision throughout, so the odd widths (1066.67, 1092.27) come
    // out the same on every platform.
    const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
    constexpr float kMaxWidth = 1136.0f, kBaseHeight = 640.0f, kMaxHeight = 720.0f;
    float width, height;
    // Low frames are scaled to 640 high: 960x540 gives 1137.8, cut to 1136, while 800x480 gives
    // 1066.67 and 1024x600 gives 1092.27, both under the cap.
    if (h <= kBaseHeight) {
        height = kBaseHeight;
        width = std::min(kBaseHeight / h * w, kMaxWidth);
    } else {
        // Taller frames keep their own height up to 720: 1024x768 becomes 960x720, and 900x700
        // stays as it is.
        height = std::min(h, kMaxHeight);
        width = w * (height / h);
        // Too wide at that height, so the width is worked out again from 640. For 1280x800 the
        // first try is 1152x720, over the cap, and the second gives 1024x640, which needs no cut.
        if (width > kMaxWidth) {
            height = kBaseHeight;
            width = std::min(w * (kBaseHeight / h), kMaxWidth);
        }
    }
    return {width, height};
}

bool GameApplication::launch() {
    // Before anything reads the record: a hand-edited one may hold anything.
    HostCalls::limitRecordValues();
    eng::srand48(static_cast<long>(std::time(nullptr)));

    auto& service = social::SocialService::shared();
    // Registered before the first scene runs, so this object is the receiver until another screen
    // takes the call-backs over.
    service.setFacebookDelegate(this);
    service.setTwitterDelegate(this);

    // Our engine has no separate view or projection to hand over: the frame
    // size the host gave is the view, and drawing is always 2D.
    auto& sm = eng::SceneManager::instance();
    // The design resolution is derived from the frame size, so the host must have set that before
    // launch is called. Resolution and search directory are both in place before
    // LaunchScene::scene() builds anything.
    eng::Size frame = sm.frameSize();
    eng::Size design = designResolutionFor(static_cast<int>(frame.width), static_cast<int>(frame.height));
    sm.setDesignResolution(design.width, design.height);
    sm.setFrameInterval(1.0 / 60);
    eng::ResourcePath::shared().setSearchDir("iphonehd");

    sm.runScene(LaunchScene::scene());

    // No action may be pending at the start, or the first successful login would run it unasked.
    willFBAction = kFBActionNone;
    // A new player starts with one cheat; a stored count, even 0, is left alone.
    if (!HostCalls::cheatsSavedInDefault())
        HostCalls::addCheats(1);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    enterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    enterForeground();
}

// The animation stops before the sound is paused; enterForeground undoes both in the same order,
// after first dealing with a running level.
void GameApplication::enterBackground() {
    eng::SceneManager::instance().stopAnimation();
    eng::Audio::device().pauseMusic();
    eng::Audio::device().pauseAllEffects();
}

void GameApplication::enterForeground() {
    // The level is told before the animation starts again, so that it can pause before any further
    // frame moves it on.
    if (DropMenu* frame = DropMenu::sharedInstance())
        frame->pauseOnReturn();
    eng::SceneManager::instance().startAnimation();
    eng::Audio::device().resumeMusic();
    eng::Audio::device().resumeAllEffects();
}

// --- Facebook and Twitter actions ------------------------------------------------

namespace {
social::SocialService& network() {
    return social::SocialService::shared();
}

constexpr const char* kWallHeading = "Zintara";
constexpr const char* kWallCaption = "Unique series of exciting mini-games!";
constexpr const char* kShareLinkMessage =
    "Test and train your brain with this amazing game. Every level is unique "
    "trial! Get awards and compare your result with your friends.";
constexpr const char* kInviteMessage = "Test your brains with this amazing game and try to beat my record!";

// Sets the pending action; true when a session is there to do the work now,
// false when a login has been started instead.
bool readyFor(tFacebookAction action) {
    willFBAction = action;
    if (GameApplication::fbSessionIsActive())
        return true;
    GameApplication::performAutorizeFacebookUser();
    return false;
}

struct RequestBox {
    int code;
    const char* title;
    const char* text;
};
// Codes that need nothing but a message box. kInviteRequestSent is left out on purpose of the
// lookup in fbSendRequestCallback: a code found here returns at once and would never reach the
// reward.
constexpr RequestBox kRequestBoxes[] = {
    {social::kGiftRequestError, "Gift Request Error", "There is error occured while sending gifts"},
    {social::kGiftRequestCancelled, "Gift Request Cancelled", "User didn't send gifts"},
    {social::kGiftRequestSent, "Gift Request Success", "Gifts sent to friends successfully"},
    {social::kChallengeRequestError, "Challenge Request Error",
     "There is error occured while challenging friends"},
    {social::kChallengeRequestCancelled, "Challenge Request Cancelled", "User didn't challenge friends"},
    {social::kChallengeRequestSent, "Challenge Request Success", "Challenge sent to friends successfully"},
    {social::kInviteRequestError, "Invite Request Error", "There is error occured while sending Invite"},
};
} // namespace

bool GameApplication::fbSessionIsActive() {
    return network().isSessionActive();
}

void GameApplication::performAutorizeFacebookUser() {
    network().login(true);
}

bool GameApplication::networkIsAvailable(const std::string& hostName) {
    return network().isNetworkReachable(hostName);
}

void GameApplication::postOnWall(const std::string& message, const std::string& pictureLink) {
    network().postOnWall(kWallHeading, kWallCaption, "", message, pictureLink, settings::kStoreLink);
}

// After a login this runs a second time from runPendingAction, and readyFor then returns true. The
// action stays set after posting, since fbMessageCallback gives the cheat only while it is still
// kFBActionShareLink.
void GameApplication::shareFacebookLink() {
    if (readyFor(kFBActionShareLink))
        postOnWall(kShareLinkMessage, settings::kIconPictureLink);
}

void GameApplication::inviteFriends() {
    if (readyFor(kFBActionInviteFriends))
        network().sendRequest(social::SocialService::RequestKind::Invite, kInviteMessage, {}, "");
}

void GameApplication::openFacebookPage() {
    if (readyFor(kFBActionOpenPage))
        network().openPage(settings::kFacebookPageId, true);
}

void GameApplication::postAwardCountOnFacebookWall() {
    // Adds the awards of all three kinds, for example 2 + 0 + 1 = 3 medals. The check comes before
    // readyFor, so a player without medals neither starts a login nor replaces a waiting action.
    int medals = HostCalls::awardsCount(1) + HostCalls::awardsCount(2) + HostCalls::awardsCount(3);
    if (medals < 1)
        return;
    if (!readyFor(kFBActionPostAwardCount))
        return;
    // The details may not have come yet, because runPendingAction follows right after they are
    // requested. The text then speaks in the first person instead of waiting, unlike shareAward.
    const social::SocialUser* user = m_instance && m_instance->m_user ? &*m_instance->m_user : nullptr;
    std::string message = user ? eng::format("%s %s earned %d medals in Zintara!", user->firstName.c_str(),
                                             user->lastName.c_str(), medals)
                               : eng::format("I earned %d medals in Zintara!", medals);
    postOnWall(message, settings::kIconPictureLink);
}

void GameApplication::postCompleteAllOnFacebookWall() {
    if (!readyFor(kFBActionPostCompleteAll))
        return;
    const social::SocialUser* user = m_instance && m_instance->m_user ? &*m_instance->m_user : nullptr;
    std::string message =
        user ? eng::format(
                   "%s %s have beaten amazing game Zintara. Zintara needs STRONG brain to be completed. "
                   "Try it if you dare!",
                   user->firstName.c_str(), user->lastName.c_str())
             : std::string(
                   "I have beaten amazing game Zintara. Zintara needs STRONG brain to be completed. Try it "
                   "if you dare!");
    postOnWall(message, settings::kIconPictureLink);
}

// Levels 2, 6, 10 and 15 have their own text and ignore the kind. Elsewhere kind 2 praises memory,
// kind 3 reaction and any other value concentration. Every format must take exactly two strings,
// first name then last name, and a literal percent sign must be doubled, as in the text for level
// 6.
std::string GameApplication::awardMessage(int level, int kind, const social::SocialUser& user) {
    const char* format = nullptr;
    switch (level) {
    case 2:
        format =
            "%s %s has very high level of attentiveness and concentration! Award earned in Zintara game!";
        break;
    case 6:
        format =
            "Only 10%% of people has such a great attentiveness and concentration as %s %s. Award earned in "
            "Zintara game!";
        break;
    case 10:
        format =
            "%s %s math skills are very high. Not so many people can count so fast! Award earned in Zintara "
            "game.";
        break;
    case 15:
        format = "%s %s has incredible reaction speed! Award earned in Zintara game!";
        break;
    default:
        format = kind == 2   ? "%s %s has strong memory! Earned award in Zintara! Try it too!"
                 : kind == 3 ? "%s %s has very fast reaction! Earned award in Zintara! Try it too!"
                             : "%s %s has strong concentration! Earned award in Zintara! Try it too!";
        break;
    }
    return eng::format(format, user.firstName.c_str(), user.lastName.c_str());
}

// Can be entered up to three times for one award: from the game, after the login, and when the
// user's details arrive. Each entry goes as far as it can and leaves the kind and level stored for
// the next one.
void GameApplication::shareAward(int kind, int level) {
    // A kind outside 1 to 3 has no award to share. The pending action is dropped too, so that
    // later call-backs do not try it again; m_pendingAwardKind starts at 0 and would end here.
    if (kind < 1 || kind > 3) {
        willFBAction = kFBActionNone;
        return;
    }
    // Set before the session is checked, because the repeat after the login takes the action and
    // the level from these globals.
    willFBAction = kFBActionShareAward;
    gameLevel = level;
    GameApplication* app = m_instance;
    if (!fbSessionIsActive()) {
        if (app)
            app->m_pendingAwardKind = kind;
        performAutorizeFacebookUser();
        return;
    }
    if (!app || !app->m_user) {
        // The share goes out when the user's details arrive.
        if (app)
            app->m_pendingAwardKind = kind;
        return;
    }
    // Done: the user details that follow a login must not post it a second time.
    willFBAction = kFBActionNone;
    postOnWall(awardMessage(level, kind, *app->m_user), settings::awardImageURL(kind));
    postScore(AwardScore::playerScore(), true);
}

void GameApplication::postScore(uint64_t score, bool flag) {
    // With flag true the pending action is left alone. fbSessionCallback relies on this: it posts
    // the score first and runs the pending action after, and the score must not replace that
    // action.
    if (!flag)
        willFBAction = kFBActionPostScore;
    if (fbSessionIsActive())
        network().postScore(score);
    else
        // A successful login posts the player's score anyway.
        performAutorizeFacebookUser();
}

void GameApplication::loginViaTwitter(const std::string& text, const std::string& image) {
    network().tweet(text, image);
}

// Exactly one receiver gets the reward, a level before the main menu. Whoever takes it also gets
// the flag; the last branch ignores the flag and just adds the count.
void GameApplication::rewardCheats(int kind, bool flag, int count) {
    if (DropMenu* level = DropMenu::sharedInstance())
        level->getCheatsCallback(kind, flag, count);
    else if (MainMenu* menu = MainMenu::sharedInstance())
        menu->getCheatsCallback(kind, flag, count);
    else
        HostCalls::addCheats(count); // no window to show it in, but the reward is kept
}

// Calls the public method again instead of doing the work here, so each one repeats its own checks
// and sets the same action once more. kFBActionPostScore falls to the default because
// fbSessionCallback has already posted the score.
void GameApplication::runPendingAction() {
    switch (willFBAction) {
    case kFBActionShareLink:
        shareFacebookLink();
        break;
    case kFBActionInviteFriends:
        inviteFriends();
        break;
    case kFBActionOpenPage:
        openFacebookPage();
        break;
    case kFBActionShareAward:
        shareAward(m_pendingAwardKind, gameLevel);
        break;
    case kFBActionPostAwardCount:
        postAwardCountOnFacebookWall();
        break;
    case kFBActionPostCompleteAll:
        postCompleteAllOnFacebookWall();
        break;
    default:
        break;
    }
}

// --- social call-backs ---------------------------------------------------------------

void GameApplication::fbSessionCallback(int code, const std::string& message) {
    eng::log("Facebook session %d: %s", code, message.c_str());
    // The user's details are requested before the pending action runs. If they are not in yet,
    // shareAward keeps itself pending and fbUserDetailCallback finishes it; if they are, it posts
    // now and clears the action, so the later call-back does not post again.
    if (code == social::kSessionLoggedIn) {
        postScore(AwardScore::playerScore(), true);
        network().fetchUserDetails(false);
        runPendingAction();
    } else if (code == social::kSessionPermissionDenied) {
        eng::Host::messageBox("FB LOGIN PERMISSION DENIED", "Facebook login");
    } else if (social::isSessionFailure(code)) {
        // A failed login gives the waiting action up, otherwise a later login made for another
        // reason would still carry it out.
        willFBAction = kFBActionNone;
    }
}

void GameApplication::fbUserDetailCallback(int code, const std::string& message,
                                           const social::SocialUser* user) {
    // Without a user the details stored earlier are kept, and an award waiting for them stays
    // pending.
    if (!user) {
        eng::log("Facebook user %d: none (%s)", code, message.c_str());
        return;
    }
    eng::log("Facebook user %d: %s %s (%s)", code, user->firstName.c_str(), user->lastName.c_str(),
             user->id.c_str());
    // Stored before the award is shared, because shareAward reads m_user and would only wait again
    // without it.
    m_user = *user;
    if (willFBAction == kFBActionShareAward)
        shareAward(m_pendingAwardKind, gameLevel);
}

void GameApplication::fbMessageCallback(int code, const std::string& message) {
    eng::log("Facebook post %d: %s", code, message.c_str());
    if (code == social::kMessagePublishDenied) {
        eng::Host::messageBox(message, "Publish Permission - Denied");
    } else if (code == social::kMessageNoInternet) {
        // The reward needs both a finished post and a pending link share, so award and medal posts
        // earn nothing. Clearing the action afterwards keeps the next finished post from being
        // rewarded as a shared link.
        eng::Host::messageBox(message, "Internet not available");
    } else if (code == social::kMessagePosted && willFBAction == kFBActionShareLink) {
        HostCalls::fbLinkShareCallback();
        rewardCheats(kCheatsForSharedLink, true, 1);
        willFBAction = kFBActionNone;
    }
}

// Shows a box for the codes in kRequestBoxes and ends there. Only a sent invitation goes on to the
// cheat reward, and any other code is just logged.
void GameApplication::fbSendRequestCallback(int code, const std::string& message,
                                            const std::vector<std::string>& recipients) {
    eng::log("Facebook request %d: %s (%zu recipients)", code, message.c_str(), recipients.size());
    for (const RequestBox& box : kRequestBoxes) {
        if (box.code == code) {
            eng::Host::messageBox(box.text, box.title);
            return;
        }
    }
    if (code != social::kInviteRequestSent)
        return;
    int invited = HostCalls::countInvitedFriends();
    // With three or more friends already counted the reward window is told with flag false and a
    // count of 0, and the new recipients are not checked.
    if (invited > 2) {
        rewardCheats(kCheatsForInvitedFriends, false, 0);
        return;
    }
    std::string joined;
    for (const std::string& id : recipients)
        joined += id;
    int fresh = HostCalls::checkInvitedFriends(joined, invited);
    // One sending brings between 0 and 3 cheats: a result of 5 gives 3, and a negative one gives
    // 0.
    rewardCheats(kCheatsForInvitedFriends, true, std::clamp(fresh, 0, 3));
}

void GameApplication::fbIncomingRequestCallback(int code, const std::string& message, int pending) {
    eng::log("Facebook incoming requests %d: %s (%d pending)", code, message.c_str(), pending);
    if (pending > 0)
        eng::Host::messageBox(eng::format("Total Pending Requests = %d", pending),
                              "Got New Incoming Request");
}

// The high scores and photos are the friends ranking's; it takes the
// call-backs over while it shows.
void GameApplication::fbHighScoresCallback(int code, const std::string& message,
                                           const std::vector<social::SocialFriend>* friends) {
    // The list may be null, which is logged as 0 friends.
    eng::log("Facebook high scores %d: %s (%zu friends)", code, message.c_str(),
             friends ? friends->size() : 0);
}

void GameApplication::fbUserPhotoCallback(const std::string& path) {
    eng::log("Facebook photo: %s", path.c_str());
}

void GameApplication::twitterCallback(int code, const std::string&) {
    eng::log("Twitter %d", code);
}
void GameApplication::fbPostPhotoCallback(int code, const std::string&) {
    eng::log("Facebook photo post %d", code);
}
void GameApplication::mailCallback(int code, const std::string&) {
    eng::log("Mail %d", code);
}
