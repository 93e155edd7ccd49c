#pragma once
// A node that shows part of a sprite as a bar: a percentage from 0 (nothing) to 100
// (the whole sprite). The midpoint is where the bar grows from and the bar change
// rate says along which axes it grows, both as fractions of the sprite (0..1):
// midpoint (0, 0) with rate (1, 0) shows the left-hand part at full height.
//
// Only the bar type exists; a radial sweep is not offered. The sprite is held, not
// added as a child: the timer draws it itself, as one quad, with the sprite's frame,
// program, colour and opacity times the timer's own displayed colour and opacity.
// Its content size is the sprite's and its anchor the middle.

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // Null when `sprite` is null.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }

    // Percent, kept within 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    // Fractions of the sprite (0..1).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // 1 on an axis: the bar grows along it; 0: always shown in full along it.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }

    // The shown part, as fractions (0..1) of the picture the sprite draws (its frame).
    Rect getShownFraction() const;

    void draw(RenderQueue& queue, const AffineTransform& world) const override;
    // Scene dumps show the percentage.
    std::string describeForDump() const override;

protected:
    ProgressTimer() = default;

private:
    Sprite* m_sprite = nullptr;
    Type m_type = Type::BAR;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
};

} // namespace engine
