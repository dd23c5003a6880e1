/*
 * Makes the client of the friends service and hands it an HTTP transport that comes out of a
 * shared library opened at run time. The address is checked first, so an unusable one never causes
 * the library to load. The transport's factory is then found by name and called with the checked
 * address, and the client takes ownership of what it returns.
 */
#include "backend/net/FriendsServiceLink.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace backend {

namespace {

constexpr const char* kModule = "libzintara_http.so";

using MakeTransport = social::HttpTransport* (*)(const char*);

// Beside the program first, then where this build put it (the tests' programs
// live a folder further down).
MakeTransport loadModule() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string why;
    // Without a readable link to the program, the bare name leaves the search to dlopen's usual
    // library paths.
    for (const std::filesystem::path& file :
         {ec ? std::filesystem::path(kModule) : program.parent_path() / kModule,
          std::filesystem::path(ZINTARA_HTTP_MODULE)}) {
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
            if (void* entry = dlsym(handle, "zintaraHttpTransport"))
                return reinterpret_cast<MakeTransport>(entry);
        const char* error = dlerror();
        why = error ? error : file.string();
    }
    eng::log("Cannot load the friends service's network module: %s", why.c_str());
    return nullptr;
}

} // namespace

std::unique_ptr<social::FriendsServiceSocial> connectFriendsService(const std::string& dataDir,
                                                                    const std::string& url) {
    auto base = social::FriendsServiceSocial::serviceAddress(url);
    if (!base)
        return nullptr;
    // Looked up once per process; a failure is kept too, so later calls return null without
    // another try or log line.
    static const MakeTransport make = loadModule();
    if (!make)
        return nullptr;
    return std::make_unique<social::FriendsServiceSocial>(
        dataDir, *base, std::unique_ptr<social::HttpTransport>(make(base->c_str())));
}

} // namespace backend
