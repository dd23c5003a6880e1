#pragma once
// The phone's back key (Esc on the desktop), answered as a player expects:
// in a running level it pauses (the panel comes down), with the panel down it
// presses Menu, on the level menu and the statistics screen it goes back to
// the main menu, and on the friends ranking it presses Back. Each only when
// a finger could press the same thing now. The main menu's own screen is the
// host's: there the key closes the game (host::backKey).
class BackKey {
  public:
    BackKey() = delete;
    // False when no screen but the main menu's own one is there to answer it.
    static bool press();
};
