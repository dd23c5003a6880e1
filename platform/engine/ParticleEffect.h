#pragma once
// A particle emitter configured from a particle .plist. Particles start at
// the node's position (plus the position variance), fly with their speed and
// angle under gravity, change size, colour and spin over their life, and are
// drawn as textured quads tinted by their colour and the node colour.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/internal/ParticleData.h"

namespace eng {

enum class ParticlePositionType {
    Free,     // particles stay where they were emitted in the world
    Relative, // particles follow the emitter's parent, not the emitter
    Grouped,  // particles move with the emitter
};

class ParticleEffect : public Node {
  public:
    static RefPtr<ParticleEffect> create(const std::string& plistFile);
    static RefPtr<ParticleEffect> createWithData(const ParticleData& data);
    bool init(const ParticleData& data);
    using Node::init;

    // Removes itself from its parent once it has stopped and the last
    // particle has died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool autoRemoveOnFinish() const { return m_autoRemove; }
    void setPositionType(ParticlePositionType t) { m_positionType = t; }
    ParticlePositionType positionType() const { return m_positionType; }

    // Kills every particle and starts emitting again.
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Emitting.
    bool isActive() const { return m_active; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    const ParticleData& data() const { return m_data; }
    void setDuration(float seconds) { m_data.duration = seconds; }
    void setTexture(const RefPtr<Texture>& texture) { m_texture = texture; }
    Texture* texture() const { return m_texture.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  private:
    struct Particle {
        Vec2 pos;    // from the emission origin, node units
        Vec2 origin; // world (Free) or parent (Relative) point of emission
        Vec2 velocity;
        float size, sizeDelta;
        float rotation, rotationDelta;
        float r, g, b, a;
        float dr, dg, db, da;
        float life;
    };
    void emit();

    ParticleData m_data;
    RefPtr<Texture> m_texture;
    std::vector<Particle> m_particles;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    bool m_autoRemove = false;
    bool m_active = true;
    double m_elapsed = 0;
    double m_emitCounter = 0;
};

} // namespace eng
