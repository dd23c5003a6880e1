/*
 * Makes an additively blended sprite, puts it under a parent and lets it fade and remove itself,
 * so the caller has nothing to tidy up.
 */
#include "Levels/TapMarker.h"

#include "engine/Actions.h"

using namespace eng;

RefPtr<TapMarker> TapMarker::create() {
    RefPtr<TapMarker> marker(new TapMarker());
    if (!marker->initWithFile(kImage))
        return nullptr;
    marker->setBlendFunc(BlendFunc::additive());
    return marker;
}

TapMarker* TapMarker::showAt(Node* parent, Vec2 worldLocation, int z) {
    if (!parent)
        return nullptr;
    RefPtr<TapMarker> marker = create();
    if (!marker)
        return nullptr;
    marker->setPosition(parent->toNodeSpace(worldLocation));
    parent->addChild(marker, z);
    TapMarker* raw = marker.get();
    // The pointer returned is good only until RemoveSelf has run, unless the caller keeps a
    // reference.
    raw->runAction(Sequence::create({FadeOut::create(kFadeTime), RemoveSelf::create()}));
    return raw;
}
