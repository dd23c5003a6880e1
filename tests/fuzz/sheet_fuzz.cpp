// Sprite sheets: frames with usable rectangles, or nothing.
#include "FuzzInput.h"
#include "engine/internal/SheetData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (auto sheet = eng::parseSheet(fuzz::text(data, size), "fuzz.plist"))
        for (const auto& f : sheet->frames)
            (void)sheet->find(f.name);
    return 0;
}
