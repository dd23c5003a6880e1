// The web program's entry point and the functions the page calls into it.
#include <emscripten.h>

#include <string>

#include "backend/web/WebGlRenderDevice.h"
#include "engine/store/SqliteStore.h"
#include "host/web/RecordDump.h"
#include "host/web/WebProgram.h"
#include "social/SocialProfile.h"

int main() {
    // The main loop goes on after main() returns; the runtime stays alive.
    return web::WebProgram::instance().run() ? 0 : 1;
}

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel; x, y in canvas pixels.
EMSCRIPTEN_KEEPALIVE void zintara_pointer(int phase, int pointerId, int mouse, float x, float y) {
    web::WebProgram::instance().pointer(phase, pointerId, mouse != 0, x, y);
}

EMSCRIPTEN_KEEPALIVE void zintara_set_hidden(int hidden) {
    web::WebProgram::instance().setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void zintara_set_covered(int covered) {
    web::WebProgram::instance().setCovered(covered != 0);
}

// The phone's back key: 1 when the main menu had it (the page then leaves).
EMSCRIPTEN_KEEPALIVE int zintara_back_key() {
    return web::WebProgram::instance().backKey() ? 1 : 0;
}

// The next drawn frame is handed to Module.zintaraPage.frameCaptured.
EMSCRIPTEN_KEEPALIVE void zintara_capture_frame() {
    web::WebProgram::instance().captureNextFrame();
}

EMSCRIPTEN_KEEPALIVE double zintara_frames() {
    return static_cast<double>(web::WebProgram::instance().frames());
}

EMSCRIPTEN_KEEPALIVE int zintara_in_background() {
    return web::WebProgram::instance().inBackground() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int zintara_context_restores() {
    const web::WebGlRenderDevice* device = web::WebProgram::instance().device();
    return device ? device->restoreCount() : 0;
}

// How design units map onto the canvas, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zintara_view() {
    static std::string json;
    json = web::WebProgram::instance().viewJson();
    return json.c_str();
}

// The record as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zintara_record_json() {
    static std::string json;
    json = web::RecordDump::json(std::string(web::WebProgram::kDataDir) + "/" + eng::SqliteStore::kFileName);
    return json.c_str();
}

// "" when the text is a usable social profile, else what is wrong with it;
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zintara_check_profile(const char* text) {
    static std::string why;
    why.clear();
    if (social::SocialProfile::parse(text ? text : "", why))
        why.clear();
    else if (why.empty())
        why = "not a social profile";
    return why.c_str();
}

} // extern "C"
