#pragma once
// The receiver of the social plug-in's answers. Every answer arrives on the
// engine's main thread, on a frame after the request, one at a time. Bodies
// are empty so a screen only overrides what it listens to.
#include <string>
#include <vector>

#include "social/SocialFriend.h"
#include "social/SocialUser.h"

namespace social {

class SocialDelegate {
  public:
    virtual ~SocialDelegate() = default;

    virtual void fbSessionCallback(int /*code*/, const std::string& /*message*/) {}
    // user is null when no details could be had.
    virtual void fbUserDetailCallback(int /*code*/, const std::string& /*message*/,
                                      const SocialUser* /*user*/) {}
    virtual void fbMessageCallback(int /*code*/, const std::string& /*message*/) {}
    // recipients: one 16-character record slot per friend who got the request
    // (SocialService::recordSlot), in the order the request reached them.
    virtual void fbSendRequestCallback(int /*code*/, const std::string& /*message*/,
                                       const std::vector<std::string>& /*recipients*/) {}
    virtual void fbIncomingRequestCallback(int /*code*/, const std::string& /*message*/, int /*pending*/) {}
    // friends is null when no list came back.
    virtual void fbHighScoresCallback(int /*code*/, const std::string& /*message*/,
                                      const std::vector<SocialFriend>* /*friends*/) {}
    // path: a local image file, empty when the friend has no photo.
    virtual void fbUserPhotoCallback(const std::string& /*path*/) {}
    // The answer to addFriend: kFriendAsked, kFriendMutual or kFriendAddFailed.
    virtual void friendAddedCallback(int /*code*/, const std::string& /*message*/) {}
    virtual void twitterCallback(int /*code*/, const std::string& /*message*/) {}
    virtual void fbPostPhotoCallback(int /*code*/, const std::string& /*message*/) {}
    virtual void mailCallback(int /*code*/, const std::string& /*message*/) {}
};

} // namespace social
