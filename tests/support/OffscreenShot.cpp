#include "OffscreenShot.h"

#include <memory>

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"

namespace test {

bool takeOffscreenShot(const std::string& pngPath, int widthPx, int heightPx) {
    auto& sm = eng::SceneManager::instance();
    eng::Size frame = sm.frameSize();
    if (widthPx <= 0 || heightPx <= 0) {
        widthPx = static_cast<int>(frame.width);
        heightPx = static_cast<int>(frame.height);
    }
    auto device = sdl::SdlRenderDevice::createOffscreen(widthPx, heightPx);
    if (!device)
        return false;
    eng::Renderer renderer(*device);
    eng::Renderer* previous = sm.renderer();
    sm.setRenderer(&renderer);
    sm.draw();
    sm.setRenderer(previous);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    bool ok = device->capture(rgba, w, h) && eng::writePng(pngPath, rgba.data(), w, h);
    eng::Texture::forgetDevice(device.get());
    return ok;
}

} // namespace test
