#pragma once
// The friends service client for the desktop program: its HTTP comes from the
// module built beside the program (libzintara_http.so, see
// ThreadedHttpTransport.h), loaded on the first call.
#include <memory>
#include <string>

#include "social/FriendsServiceSocial.h"

namespace backend {

// The client for a base address ("http://HOST:PORT" or "https://...");
// nothing, with a log line, for an address it cannot use or without the module.
std::unique_ptr<social::FriendsServiceSocial> connectFriendsService(const std::string& dataDir,
                                                                    const std::string& url);

} // namespace backend
