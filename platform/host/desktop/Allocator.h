#pragma once
// How the desktop program asks the C allocator to behave.
namespace desktop {

// Large buffers (decoded pictures, texture surfaces) get pages of their own
// that go back to the system when freed, so the resident size falls again
// when a level's pictures are released instead of staying at its highest.
void returnLargeBuffersToTheSystem();

} // namespace desktop
