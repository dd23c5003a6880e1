#pragma once
// The game's trip to the background and back, as the phone host would send
// it: minimising or losing focus, and the scripts' background/foreground.
namespace desktop {

// No frames are drawn, no action or timer advances, music and effects pause.
void enterBackground();
// Everything picks up where it stood.
void enterForeground();

} // namespace desktop
