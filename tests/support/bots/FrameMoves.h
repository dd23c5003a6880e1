#pragma once
// What every bot does with the level frame, the way a player does it: wait
// for the instruction panel to come to rest and tap below it, press a panel
// button once it has come to rest, pull the panel down with the triangle,
// and see whether the result screen or the round-failed panel is showing.
//
//   test::startFromPanel(game);          // round 1 begins
//   ...                                  // a mistake
//   test::waitForRoundFailed(game);
//   test::pressPanelButton(game, DropMenu::kRestartButton);
#include <string>

#include "support/GameDriver.h"

namespace test {

// Waits until the node is shown, fully opaque and still for six frames.
bool waitAtRest(GameDriver& game, const eng::Node* node, double maxSeconds = 6);
// Waits for the panel to come down and rest, taps the screen below it and
// waits for the panel to rise.
bool startFromPanel(GameDriver& game, double maxSeconds = 10);
// Waits for a panel button (DropMenu::ButtonIndex) to rest and taps it.
bool pressPanelButton(GameDriver& game, int index, double maxSeconds = 8);
// Taps the red triangle and waits for the panel to rest with its Restart button.
bool pullPanelDown(GameDriver& game);
// "ROUND FAILED!" is on the panel and the panel rests with its Restart button.
bool waitForRoundFailed(GameDriver& game, double maxSeconds = 8);
// The result screen's title is showing.
bool resultShown(const GameDriver& game);
// On the round-failed panel: presses Skip and, once the offer rests, the
// button that skips the round for a cheat.
bool skipRoundForACheat(GameDriver& game);
// Waits until the word "ROUND %d" of a round starting has been shown and
// has gone: the level has then set the round up.
bool waitForRoundWord(GameDriver& game, double maxSeconds = 10);
// The value in the result screen's caption ("MISTAKES: %d", "TIME: %d sec.",
// "SCORE: %d"), or -1 while none is shown.
int resultCaptionValue(const GameDriver& game);
// The node is part of the level frame (its panel, clock, words), not of the level.
bool inLevelFrame(const eng::Node* node);
// "MM:SS" the level frame's clock shows, or "" while it is not shown.
std::string clockShown(const GameDriver& game);

} // namespace test
