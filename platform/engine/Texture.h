#pragma once
// An image that is sent to the render device the first time it is drawn.
// Sizes are in pixels, which are design units at the art's scale.
//
// A texture that knows where its pixels come from (an image file, a text
// label's lines) keeps them only until a device holds them; should the
// device go away, they are made again for the next one. One made from bare
// pixels keeps them. A picture read row by row goes into the device a band
// at a time, never whole in memory beside the device's copy.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"
#include "engine/resources/Image.h"

namespace eng {

class RenderDevice;

class Texture : public Ref {
  public:
    // Makes the pixels again, to be read row by row; null when they cannot
    // be had any more.
    using Source = std::function<std::unique_ptr<ImageRows>()>;

    // rgba: straight alpha, rows top first.
    static RefPtr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                            const std::string& name = {}, Source source = {});
    // Read at once: into the upload device when there is one (the pixels are
    // then never held here), else into memory until the first draw. Null
    // when the rows turn out damaged (`rows.why()` says why).
    static RefPtr<Texture> createFromRows(ImageRows& rows, const std::string& name, Source source);
    // Known by its size alone until its first draw, when the source makes its
    // pixels (a picture a start must not wait on: the launch image, unseen on
    // the first frame and never drawn headless). Unknown until then: whether
    // it is opaque, and whether the source can make it at all.
    static RefPtr<Texture> createUndecoded(int width, int height, const std::string& name, Source source);
    ~Texture() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& name() const { return m_name; }
    // The pixels while they are in memory: empty once a device holds a
    // texture that has a source.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Replaces the pixels (text labels redraw into their texture).
    void update(int width, int height, std::vector<uint8_t> rgba, Source source = {});

    // Every pixel has an alpha of 255.
    bool isOpaque() const { return m_opaque; }
    // Every pixel inside this rectangle (texture pixels, top-left origin) is
    // opaque. Known only while the pixels are in memory; false otherwise.
    bool isOpaqueIn(const Rect& pixels) const;

    // The device's id for this texture, uploading it when needed.
    int deviceId(RenderDevice& device);
    // Forget every device id (the device is going away).
    static void forgetDevice(RenderDevice* device);
    // Textures made or changed from now on go to this device at once, so
    // their decoded pixels are freed at once too (null: at the first draw).
    static void setUploadDevice(RenderDevice* device);

  private:
    Texture() = default;
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    void uploadEarly();
    // Hands the rows to the device a band at a time; false when they fail.
    bool uploadRows(RenderDevice& device, ImageRows& rows);

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    bool m_opaque = false;
    Source m_source;
    std::string m_name;
    RenderDevice* m_device = nullptr;
    int m_id = 0;
    bool m_dirty = true;
};

} // namespace eng
