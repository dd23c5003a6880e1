#pragma once
// Links and names the game hands to the host and the social network.
namespace settings {

// The game's page in the app store (rate button, shared link, tweet).
constexpr const char* kStoreLink = "https://apps.zintara.example/app/zintara";

// The about window's four promotion buttons, one store link each.
constexpr const char* kPromotionLinks[4] = {
    "https://apps.zintara.example/app/zintara-words",
    "https://apps.zintara.example/app/zintara-numbers",
    "https://apps.zintara.example/app/zintara-colours",
    "https://apps.zintara.example/app/zintara-kids",
};

// The game's page on Facebook.
constexpr const char* kFacebookPageId = "zintara.brain.games";

// Picture attached to wall posts about the game.
constexpr const char* kIconPictureLink = "https://media.zintara.example/share/zintara-icon-512.png";

// Picture attached to a shared award, by award kind (1 concentration,
// 2 memory, 3 reaction).
constexpr const char* kAwardPictureLinks[3] = {
    "https://media.zintara.example/share/award-concentration.png",
    "https://media.zintara.example/share/award-memory.png",
    "https://media.zintara.example/share/award-reaction.png",
};
// The award picture of a kind; empty for any other kind.
constexpr const char* awardImageURL(int kind) {
    return kind >= 1 && kind <= 3 ? kAwardPictureLinks[kind - 1] : "";
}

// Asked before sharing, to tell whether the social network can be reached.
constexpr const char* kReachabilityHost = "social.zintara.example";

// The image file attached to a tweet.
constexpr const char* kTweetImage = "tweet_icon.png";

} // namespace settings
