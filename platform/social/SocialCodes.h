#pragma once
// Response codes the social plug-in hands to its receiver. Each call-back has
// its own set; the numbers are what the game's receivers switch on.
namespace social {

// fbSessionCallback
constexpr int kSessionOpenFailed = 2;
constexpr int kSessionCancelled = 3;
constexpr int kSessionClosed = 4;
constexpr int kSessionTokenExpired = 5;
constexpr int kSessionReauthorizeFailed = 6;
constexpr int kSessionPermissionDenied = 7;
constexpr int kSessionLoggedIn = 8;
constexpr int kSessionLoginFailed = 9;
constexpr int kSessionLoggedOut = 10;
// 2..6 and 9: the login did not happen; the game forgets its pending action.
constexpr bool isSessionFailure(int code) {
    return (code >= kSessionOpenFailed && code <= kSessionReauthorizeFailed) || code == kSessionLoginFailed;
}

// fbUserDetailCallback (the game only looks at whether a user came with it)
constexpr int kUserDetailsFetched = 12;
constexpr int kUserDetailsFailed = 13;

// fbMessageCallback
constexpr int kMessageNoInternet = 0;
constexpr int kMessagePublishDenied = 2;
constexpr int kMessagePosted = 15;

// fbSendRequestCallback
constexpr int kGiftRequestError = 24;
constexpr int kGiftRequestCancelled = 25;
constexpr int kGiftRequestSent = 26;
constexpr int kChallengeRequestError = 27;
constexpr int kChallengeRequestCancelled = 28;
constexpr int kChallengeRequestSent = 29;
constexpr int kInviteRequestError = 30;
constexpr int kInviteRequestCancelled = 31;
constexpr int kInviteRequestSent = 32;

// fbIncomingRequestCallback
constexpr int kIncomingNoConnection = 0;
constexpr int kIncomingError = 44;
constexpr int kIncomingInformation = 46;

// fbHighScoresCallback
constexpr int kHighScoresFetched = 22;
constexpr int kHighScoresFailed = 23;

// friendAddedCallback
constexpr int kFriendAsked = 50;  // the other side has not added back yet
constexpr int kFriendMutual = 51; // friends now: each sees the other
constexpr int kFriendAddFailed = 52;

// twitterCallback
constexpr int kTweetSent = 1;
constexpr int kTweetFailed = 0;

} // namespace social
