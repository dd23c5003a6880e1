/*
 * Emits, moves and draws particles from a ParticleData record. Entering the stage schedules
 * update, which ages and moves the living particles, drops the dead, then lets emit fill free
 * places at the configured rate until the duration is over. Random values come from arc4random
 * through spread, so the number and order of spread calls decide how a seeded run looks. draw
 * turns each particle into one quad, whose base was either fixed at emission or follows the node
 * or its parent.
 */
#include "engine/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Uniform in [-1, 1], from the engine's generator so seeded runs repeat.
float spread() {
    // Maps 0 to -1 and the largest value, 4294967295, to 1.
    return static_cast<float>(arc4random() / 4294967295.0 * 2.0 - 1.0);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The linear part of a transform (directions and lengths, no translation).
Vec2 linear(const Affine& t, Vec2 p) {
    return {t.a * p.x + t.c * p.y, t.b * p.x + t.d * p.y};
}
} // namespace

RefPtr<ParticleEffect> ParticleEffect::create(const std::string& plistFile) {
    auto data = loadParticles(plistFile);
    RefPtr<ParticleEffect> effect = createWithData(data ? *data : ParticleData{});
    // An unreadable file (already logged) gives an effect that never emits.
    if (effect && !data) {
        effect->m_active = false;
        effect->m_data.count = 0;
    }
    return effect;
}

RefPtr<ParticleEffect> ParticleEffect::createWithData(const ParticleData& data) {
    return makeRef<ParticleEffect>(data);
}

bool ParticleEffect::init(const ParticleData& data) {
    m_data = data;
    if (!m_data.texture.empty())
        m_texture = TextureCache::instance().get(m_data.texture);
    // A negative count is raised to 0, as the cast would turn it into a huge size.
    m_particles.reserve(static_cast<size_t>(std::max(0, m_data.count)));
    return true;
}

void ParticleEffect::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleEffect::resetSystem() {
    m_particles.clear();
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
}

void ParticleEffect::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

void ParticleEffect::emit() {
    const ParticleData& d = m_data;
    Particle p{};
    p.life = d.life + d.lifeVariance * spread();
    // Besides being dead at birth, such a particle would upset the divisions by life below.
    if (p.life <= 0)
        return;
    p.pos = Vec2(d.positionVarianceX * spread(), d.positionVarianceY * spread());
    switch (m_positionType) {
    case ParticlePositionType::Free:
        p.origin = nodeToWorld().apply({0, 0});
        break;
    case ParticlePositionType::Relative:
        p.origin = getPosition();
        break;
    case ParticlePositionType::Grouped:
        // Grouped stores no origin, because draw takes the node's current place.
        break;
    }
    float angle = (d.angle + d.angleVariance * spread()) * kPi / 180.0f;
    float speed = d.speed + d.speedVariance * spread();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;

    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
    // An end size of -1 keeps the start size, so sizeDelta becomes 0.
    float endSize = d.endSize == -1 ? p.size : std::max(0.0f, d.endSize + d.endSizeVariance * spread());
    // Change per second: from 10 to 30 over a life of 2 gives 10.
    p.sizeDelta = (endSize - p.size) / p.life;

    auto pick = [](float base, float var) { return clamp01(base + var * spread()); };
    p.r = pick(d.startColor.r, d.startColorVariance.r);
    p.g = pick(d.startColor.g, d.startColorVariance.g);
    p.b = pick(d.startColor.b, d.startColorVariance.b);
    p.a = pick(d.startColor.a, d.startColorVariance.a);
    p.dr = (pick(d.endColor.r, d.endColorVariance.r) - p.r) / p.life;
    p.dg = (pick(d.endColor.g, d.endColorVariance.g) - p.g) / p.life;
    p.db = (pick(d.endColor.b, d.endColorVariance.b) - p.b) / p.life;
    p.da = (pick(d.endColor.a, d.endColorVariance.a) - p.a) / p.life;

    p.rotation = d.startSpin;
    p.rotationDelta = (d.endSpin - d.startSpin) / p.life;
    m_particles.push_back(p);
}

void ParticleEffect::update(float dt) {
    const Vec2 gravity(m_data.gravityX, m_data.gravityY);
    for (Particle& p : m_particles) {
        p.life -= dt;
        // Velocity changes first and the move uses the new value: from rest, gravity -10 and dt
        // 0.5 give velocity -5 and a move of -2.5.
        p.velocity = p.velocity + gravity * dt;
        p.pos = p.pos + p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        p.r = clamp01(p.r + p.dr * dt);
        p.g = clamp01(p.g + p.dg * dt);
        p.b = clamp01(p.b + p.db * dt);
        p.a = clamp01(p.a + p.da * dt);
    }
    // The dead leave before emission, so their places can be filled in the same frame.
    std::erase_if(m_particles, [](const Particle& p) { return p.life <= 0; });

    if (m_active) {
        // Time spent full does not build up into a burst later.
        if (static_cast<int>(m_particles.size()) < m_data.count && m_data.emissionRate > 0) {
            m_emitCounter += dt * m_data.emissionRate;
            // Fractions carry over: rate 30 and dt 0.05 add 1.5, which emits one particle and
            // keeps 0.5. The small tolerance lets a sum that rounding left just under 1 still
            // count.
            while (static_cast<int>(m_particles.size()) < m_data.count && m_emitCounter >= 1 - 1e-6) {
                emit();
                // Paid even when emit made nothing, so the loop ends when every life comes out at
                // zero or less.
                m_emitCounter -= 1;
            }
        }
        m_elapsed += dt;
        // A negative duration never ends by itself.
        if (m_data.duration >= 0 && m_elapsed >= m_data.duration)
            stopSystem();
    }

    if (!m_active && m_particles.empty() && m_autoRemove)
        removeFromParent(); // the runner holds us
}

void ParticleEffect::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    if (!m_texture || m_particles.empty())
        return;
    // toWorld is the parent's transform times this node's own, so multiplying by the inverse of
    // the latter leaves the parent's.
    Affine parentToWorld = toWorld * nodeToParent().inverse();
    Color3 tint = getColor();
    // Same corner order as offs below: lower left, lower right, upper left, upper right, with v =
    // 1 at the bottom.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const BlendFunc blend = getBlendFunc();
    for (const Particle& p : m_particles) {
        Vec2 base;
        switch (m_positionType) {
        case ParticlePositionType::Free:
            base = p.origin;
            break;
        case ParticlePositionType::Relative:
            base = parentToWorld.apply(p.origin);
            break;
        case ParticlePositionType::Grouped:
            base = toWorld.apply({0, 0});
            break;
        }
        float h = p.size / 2;
        // Positive spin turns clockwise, like node rotation.
        float rad = -p.rotation * kPi / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 offs[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 o(offs[i].x * cs - offs[i].y * sn, offs[i].x * sn + offs[i].y * cs);
            // base already holds the translation, so offset and corner take only the node's scale
            // and turn.
            corners[i] = base + linear(toWorld, p.pos + o);
        }
        auto chan = [](float v, uint8_t k) { return static_cast<uint8_t>(std::lround(v * k)); };
        // The node colour scales the channels and the drawn opacity scales alpha: alpha 0.5 at
        // opacity 200 gives 100.
        Color4 c(chan(p.r, tint.r), chan(p.g, tint.g), chan(p.b, tint.b), chan(p.a, opacity));
        r.drawQuad(m_texture.get(), corners, uv, c, blend);
    }
}

} // namespace eng
