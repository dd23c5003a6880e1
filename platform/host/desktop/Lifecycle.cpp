#include "host/desktop/Lifecycle.h"

#include "engine/Log.h"
#include "host/HostConfig.h"

namespace desktop {

// The application object does the work, as it would on a phone.
void enterBackground() {
    eng::logVerbose("Entering the background");
    host::enterBackground();
}

void enterForeground() {
    eng::logVerbose("Returning to the foreground");
    host::enterForeground();
}

} // namespace desktop
