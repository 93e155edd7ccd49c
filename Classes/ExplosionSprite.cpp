/*
 * Shows a short animated effect on a sprite that starts itself: create calls init, and init
 * launches the action sequence once the first frame has loaded.
 */
#include "ExplosionSprite.h"

#include "Utils/AnimateCreator.h"

#include "engine/actions/Animate.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"

using namespace engine;

ExplosionSprite* ExplosionSprite::create()
{
    auto* sprite = new ExplosionSprite();
    return autoreleasedOrNull(sprite, sprite->init());
}

bool ExplosionSprite::init()
{
    if (!initWithSpriteFrameName("main_effect_1.png"))
        return false;
    startAction();
    return true;
}

void ExplosionSprite::startAction()
{
    // The tint takes no time and resets the colour to white before the frames play.
    runAction(Sequence::create(TintTo::create(0, 255, 255, 255),
                               AnimateCreator::createAnimate("main_effect_%d.png", 1, 8, 0.1f), FadeOut::create(0.1f),
                               nullptr));
}
