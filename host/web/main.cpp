// The game pack in a browser page (see WebApp.h). main() returns at once; the browser then
// calls the frame loop on each animation frame.

#include "engine/base/Log.h"
#include "host/web/WebApp.h"

int main() {
    static host::WebApp app;
    if (!app.start()) {
        engine::log("web: the game cannot start without WebGL");
        return 1;
    }
    return 0;
}
