// The program's command line: the input's lines are its arguments.
#include "FuzzInput.h"
#include "host/desktop/DesktopOptions.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Splits the input at newlines into arguments and aborts if parsing sets no exit status yet leaves
// a width or height of zero or less.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    std::vector<std::string> words{"zintara"};
    std::string current;
    for (char c : fuzz::text(data, size)) {
        if (c == '\n') {
            words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // A last line without a newline still counts: "a\n\nb" gives "a", "" and "b".
    if (!current.empty())
        words.push_back(current);
    // These pointers borrow from words, which must not change once they are taken.
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back(w.c_str());
    std::ostringstream out, err;
    auto parsed = desktop::DesktopOptions::parse(static_cast<int>(argv.size()), argv.data(), out, err);
    if (!parsed.exitStatus && (parsed.options.width <= 0 || parsed.options.height <= 0))
        std::abort();
    return 0;
}
