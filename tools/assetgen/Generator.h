#pragma once
// Makes every asset of the catalogue into a resource folder, in parallel,
// and lists what it wrote.
#include <string>

namespace gen {

class Generator {
  public:
    struct Options {
        std::string root;       // resource root: files go to ROOT/iphonehd, the list to ROOT/manifest.txt
        std::string contactDir; // when set, also draw the contact sheet there
        int jobs = 0;           // threads; 0 = one per core
        bool quiet = false;
    };

    // Returns the process exit status.
    static int run(const Options& options);
};

} // namespace gen
