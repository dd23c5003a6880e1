#include "social/SocialService.h"

#include "social/OfflineSocial.h"

namespace social {

namespace {
SocialService* g_shared = nullptr;

SocialService& fallback() {
    // Never destroyed: its courier node must not outlive the engine's runners
    // at process exit.
    static SocialService* none = new OfflineSocial("");
    return *none;
}
} // namespace

SocialService& SocialService::shared() {
    return g_shared ? *g_shared : fallback();
}
void SocialService::setShared(SocialService* service) {
    g_shared = service;
}
bool SocialService::hasShared() {
    return g_shared != nullptr;
}

std::string SocialService::recordSlot(const std::string& id) {
    constexpr size_t kIdLength = 15;
    std::string fitted = id.size() > kIdLength ? id.substr(id.size() - kIdLength)
                                               : std::string(kIdLength - id.size(), '0') + id;
    return fitted + ";";
}

} // namespace social
