#pragma once
// An image in memory that is sent to the render device the first time it is
// drawn. Sizes are in pixels, which are design units at the art's scale.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace eng {

class RenderDevice;

class Texture : public Ref {
public:
    // rgba: straight alpha, rows top first.
    static RefPtr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                            const std::string& name = {});
    ~Texture() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& name() const { return m_name; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Replaces the pixels (text labels redraw into their texture).
    void update(int width, int height, std::vector<uint8_t> rgba);

    // The device's id for this texture, uploading it when needed.
    int deviceId(RenderDevice& device);
    // Forget every device id (the device is going away).
    static void forgetDevice(RenderDevice* device);

private:
    Texture() = default;
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_name;
    RenderDevice* m_device = nullptr;
    int m_id = 0;
    bool m_dirty = true;
};

} // namespace eng
