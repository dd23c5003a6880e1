/*
 * Starts a one-shot particle burst under a given node, or returns null without a parent or an
 * effect.
 */
#include "Levels/BoxExplosion.h"

using namespace eng;

ParticleEffect* BoxExplosion::explode(Node* parent, Vec2 location, float scale, int z) {
    if (!parent)
        return nullptr;
    RefPtr<ParticleEffect> burst = ParticleEffect::create(kParticleFile);
    if (!burst)
        return nullptr;
    burst->setAutoRemoveOnFinish(true);
    burst->setScale(scale);
    burst->setPositionType(ParticlePositionType::Free);
    burst->setBlendFunc(BlendFunc::premultiplied());
    burst->setPosition(location);
    parent->addChild(burst, z);
    // The burst removes itself when finished, so callers must not keep this pointer.
    return burst.get();
}
