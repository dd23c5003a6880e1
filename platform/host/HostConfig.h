#pragma once
// What a host sets up around the entry points of HostEntry.h, and how it
// tells the game about the background.
#include <string>

namespace host {

// The host's calling environment, kept by the start call for the host calls.
extern void* mEnv;

// The player's data folder (the record, the offline social profile). Set it
// before the start call.
void setDataDir(const std::string& dir);
const std::string& dataDir();

// The window was hidden / shown again (nothing happens before the start call).
void enterBackground();
void enterForeground();

// Tears the game down completely: scenes, the kept main menu, the
// application object and the offline social service the start call
// installed, so the next start call boots afresh (tests).
void shutdownForTests();

} // namespace host
