/*
 * Builds the bunny scene and then moves its sprites. start() prepares the view and atlas, fills
 * m_bunnies, and schedules move() before running the scene; each scheduler update then passes
 * move() the seconds to advance. Both share m_bunnies, whose sprites are raw pointers to children
 * of the scene or batch node.
 */
#include "BunnyField.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace engine;

std::unique_ptr<BunnyField> BunnyField::start(std::size_t count, bool batched)
{
    Director* director = Director::getInstance();
    View* view = View::create("bunnymark");
    view->setDesignResolutionSize(320, 240, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("bunnies.plist");
    TextureCache::getInstance().addImage("bunnies.png")->setAliasTexParameters();

    std::unique_ptr<BunnyField> field(new BunnyField());
    Scene* scene = Scene::create();
    Node* parent = scene;
    if (batched) {
        parent = SpriteBatchNode::create("bunnies.png", count);
        scene->addChild(parent);
    }
    std::mt19937 random(7);
    // Eight pixels are 4 design units at scale 2. With the anchor at the lower left, x = 316 puts
    // the right edge at 320, and y = 236 the top at 240.
    std::uniform_real_distribution<float> x(0, 316), y(0, 236), speed(-60, 60);
    field->m_bunnies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("bunny" + std::to_string(i % 4) + ".png");
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(std::round(x(random)), std::round(y(random)));
        parent->addChild(sprite);
        field->m_bunnies.push_back({sprite, sprite->getPosition(), Vec2(speed(random), speed(random))});
    }
    // Returning the unique_ptr leaves the object where it is, so the callback's pointer stays
    // valid.
    BunnyField* moving = field.get();
    director->getScheduler()->scheduleUpdate(scene, 0, [moving](float dt) { moving->move(dt); });
    director->runWithScene(scene);
    AutoreleasePool::getInstance().drain();
    return field;
}

void BunnyField::move(float seconds)
{
    if (!m_moving)
        return;
    for (Bunny& bunny : m_bunnies) {
        Vec2 p = bunny.position + bunny.velocity * seconds;
        // Clamping stops a shorter next step from starting outside and flipping the velocity
        // again: 317 at speed 60 becomes 316 at -60.
        if (p.x < 0 || p.x > 316) {
            bunny.velocity.x = -bunny.velocity.x;
            p.x = std::clamp(p.x, 0.0f, 316.0f);
        }
        if (p.y < 0 || p.y > 236) {
            bunny.velocity.y = -bunny.velocity.y;
            p.y = std::clamp(p.y, 0.0f, 236.0f);
        }
        // Stored unrounded, or slow bunnies would stall: 10 + 0.1 snaps back to 10 every frame.
        bunny.position = p;
        // Whole pixels. p is never negative, so rounding half up is std::round, without the
        // call WebAssembly makes of it.
        bunny.sprite->setPosition(std::floor(p.x * 2 + 0.5f) / 2, std::floor(p.y * 2 + 0.5f) / 2);
    }
}
