#pragma once
// The entry points a phone host calls, as the game's own functions. The
// desktop program and the test driver call them the same way.

namespace host {

// The host hands over its virtual machine; returns the host interface
// version the game speaks (as a number, 1.4).
double libraryLoad(void* vm);
// The start call: the host's environment and the frame in pixels. The first
// call creates the game and runs its launch step; later calls (a recreated
// surface) only store the environment.
void start(void* env, int widthPx, int heightPx);
// Ends the game.
void nativeCloseApp();
// True while the main menu's own screen is showing.
bool nativeInMainMenu();
// The phone's back key: the game goes back a step where it can; in the main
// menu it closes the game, and then returns true (the host stops as well).
bool backKey();

} // namespace host
