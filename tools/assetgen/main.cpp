// assetgen: draws and synthesises every asset the game names.
//
//   assetgen --out RESOURCE_ROOT [--contact-sheet DIR] [--jobs N]
//   assetgen --contact-sheet DIR      (only the review pages)
//   assetgen --list                   (the catalogue: name, kind, size, what it is)
#include "AssetCatalog.h"
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The switch has no default; a value outside the listed kinds falls through to the question mark.
const char* kindName(gen::Kind k) {
    switch (k) {
    case gen::Kind::Image:
        return "image";
    case gen::Kind::Frame:
        return "frame";
    case gen::Kind::Sound:
        return "sound";
    case gen::Kind::TrueType:
        return "truetype";
    case gen::Kind::BitmapFont:
        return "bitmap-font";
    case gen::Kind::Particles:
        return "particles";
    }
    return "?";
}

// Returns the exit status for bad arguments, so main can print the help and leave in one
// statement.
int usage(const char* argv0) {
    std::fprintf(stderr,
                 "usage: %s [--out RESOURCE_ROOT] [--contact-sheet DIR] [--jobs N] [--quiet] [--list]\n",
                 argv0);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    gen::Generator::Options opt;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i onto the option's value, so the loop does not read it again as an option. Gives
        // null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out") {
            const char* v = value();
            if (!v)
                return usage(argv[0]);
            opt.root = v;
        } else if (a == "--contact-sheet") {
            const char* v = value();
            if (!v)
                return usage(argv[0]);
            opt.contactDir = v;
        } else if (a == "--jobs") {
            const char* v = value();
            if (!v)
                return usage(argv[0]);
            // atoi yields 0 for text that does not start with a number.
            opt.jobs = std::atoi(v);
        } else if (a == "--quiet") {
            opt.quiet = true;
        } else if (a == "--list") {
            list = true;
        } else {
            return usage(argv[0]);
        }
    }
    // Listing wins over generating, even when an output directory was given. It runs after all
    // arguments are parsed, so an unknown option still ends in the usage text.
    if (list) {
        for (const gen::Asset& asset : gen::AssetCatalog::all()) {
            std::printf("%-34s %-11s", asset.name.c_str(), kindName(asset.kind));
            // Assets without a width get a blank field of the same 10 characters, which keeps the
            // notes aligned.
            if (asset.width)
                std::printf(" %4dx%-4d", asset.width, asset.height);
            else
                std::printf(" %9s", "");
            // The joined string is a temporary, but it lives until printf returns, so its c_str()
            // stays valid.
            std::printf(" %s%s%s\n", asset.sheet.empty() ? "" : ("[" + asset.sheet + "] ").c_str(),
                        asset.note.c_str(), "");
        }
        return 0;
    }
    // At least one of the two output places is required.
    if (opt.root.empty() && opt.contactDir.empty())
        return usage(argv[0]);
    return gen::Generator::run(opt);
}
