// zintara [options]: the game in a window, or headless for scripts.
#include <iostream>

#include "History/Calendar.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/DesktopProgram.h"
#include "host/desktop/HistoryReport.h"
#include "host/desktop/ScriptParser.h"

int main(int argc, char** argv) {
    auto parsed = desktop::DesktopOptions::parse(argc, argv, std::cout, std::cerr);
    if (parsed.exitStatus)
        return *parsed.exitStatus;
    // For the report and for the game alike.
    if (!parsed.options.today.empty())
        Calendar::setToday(Calendar::parse(parsed.options.today));
    if (parsed.options.workout)
        return desktop::HistoryReport::workout(parsed.options, std::cout, std::cerr);
    if (parsed.options.history || !parsed.options.exportHistory.empty())
        return desktop::HistoryReport::run(parsed.options, std::cout, std::cerr);

    // A bad script stops the program before anything starts.
    std::optional<desktop::Script> script;
    // "-": the commands come from standard input as the program runs.
    if (!parsed.options.script.empty() && parsed.options.script != "-") {
        script = desktop::ScriptParser::parseFile(parsed.options.script);
        if (!script->ok()) {
            std::cerr << script->error << "\n";
            return desktop::DesktopOptions::kUsageError;
        }
    }
    desktop::DesktopProgram program(parsed.options, std::move(script));
    return program.run();
}
