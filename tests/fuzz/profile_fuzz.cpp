// The offline social profile: a checked profile, or a reason; and a photo
// it names is inside the social folder or refused.
#include "FuzzInput.h"
#include "social/SocialProfile.h"

#include <cstdlib>
#include <filesystem>

// Parses the input as a profile, then resolves the player's and every friend's photo name against
// one fixed folder, aborting on any broken promise.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto profile = social::SocialProfile::parse(std::string(fuzz::text(data, size)), why);
    if (!profile) {
        if (why.empty())
            std::abort();
        return 0;
    }
    for (const auto& f : profile->highScores())
        if (f.score > 16777215)
            std::abort();
    (void)profile->photoFileOf(profile->player.id);
    static const std::string social =
        (std::filesystem::temp_directory_path() / "zintara-profile-fuzz").string();
    // The closing slash keeps a sibling folder whose name merely starts the same from passing as
    // inside; weakly_canonical works even if the folder doesn't exist.
    static const std::string inside = std::filesystem::weakly_canonical(social).string() + "/";
    std::vector<std::string> photos = {profile->playerPhoto};
    for (const auto& f : profile->friends)
        photos.push_back(f.photoFile);
    for (const std::string& photo : photos) {
        std::string refused;
        const std::string path = social::SocialProfile::photoPathIn(social, photo, refused);
        // An empty path must come with a reason; any other must begin with the folder, since rfind
        // from 0 matches only at the start.
        if (path.empty() ? refused.empty() : path.rfind(inside, 0) != 0)
            std::abort();
    }
    return 0;
}
