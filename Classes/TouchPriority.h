#pragma once
// Who is asked first when a finger comes down: the lower number first. One
// table, so a new widget can be slotted between the ones it must beat and
// the ones that must beat it.
namespace TouchPriority {

// Windows over a screen and the buttons on them (the level frame's panel,
// the cheats window, the menus' notices). Their own buttons sit one below.
constexpr int kWindow = 0;
// The level frame's tap catcher, which starts or resumes a round.
constexpr int kTapCatcher = 1;
// A level layer that watches every touch (never swallows).
constexpr int kLevelWatcher = 2;
// The main menu wall watching touches for its sparks.
constexpr int kMenuWatcher = 5;
// Blocks of the menus and boxes, keys and tiles of the levels.
constexpr int kWidget = 10;
// Something lying under a widget that takes what the widget lets through.
constexpr int kBeneathWidget = kWidget + 1;

} // namespace TouchPriority
