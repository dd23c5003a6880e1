#pragma once
// Every sound the game plays, synthesised. Each function returns the finished,
// level-matched sound for one file name.
#include "Sound.h"

namespace gen::sfx {

// Taps and clicks.
Sound gameMenuTap(); // "game_menu_tap.mp3": soft click of the level frame's buttons
Sound menuTap();     // "menu_tap.mp3": soft click of the menus
Sound clik();        // "clik1.mp3": the tick of a blinking block or a launched box
Sound redDot();      // "red_dot.mp3": a dot or box appearing
Sound tick();        // "tick1.mp3": a short tick
Sound timer();       // "timer.mp3": the clock's last seconds

// Answers.
Sound beep();        // "beep1.mp3": bright beep for a right answer
Sound error();       // "error.mp3": low buzz for an error
Sound mistake();     // "mistake.mp3": a failed round
Sound perfect();     // "perfect.mp3": a completed round
Sound award();       // "award.mp3": short fanfare for an award
Sound completeBox(); // "Complete_box1.mp3": a rating block won
Sound emptyBox();    // "empty.mp3": a rating block missed

// The level frame.
Sound roundStart(); // "round_start.mp3"
Sound countdown();  // "321go.mp3": three beeps and a higher one
Sound go();         // "go.mp3"
Sound menuDown();   // "menu_down.mp3": rising whoosh, the panel comes down
Sound menuUp();     // "menu_up.mp3": falling whoosh, the panel goes up
Sound facebook();   // "facebook.mp3": the share button arrives

// Playing pieces.
Sound cardFlipUp();      // "card_flip_up.mp3"
Sound cardFlipBack();    // "card_flip_back.mp3"
Sound cardMatch();       // "card_match.mp3"
Sound boxCollide();      // "box_collide.mp3": a box hits a wall
Sound robot();           // "robot.mp3": the fronts and the zone slide open
Sound cubeFlip();        // "cube_flip.mp3": the logo cube turns, a figure slides
Sound transition(int n); // "trans%d.mp3", 1..3: the menus' blocks flicker

// Music loops (at least 30 s, seamless).
Sound menuLoop();  // "menu_loop.mp3"
Sound levelLoop(); // "music_levels1.mp3"

} // namespace gen::sfx
