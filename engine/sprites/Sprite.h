#pragma once
// A node that shows a sprite frame. Its content size is the frame's original size
// in design units, and changing the frame changes it. Mirroring changes how it is
// drawn, never its bounding box.

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
struct Quad;

class Sprite : public Node {
public:
    // An empty sprite with no frame.
    static Sprite* create();
    // The whole image file, found through the file lookup; null if it cannot be loaded.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with an error line, when the frame is not in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Leaves the frame as it is, with an error line, when the name is unknown.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame == m_frame; }
    Texture2D* getTexture() const;

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return m_flippedY; }

    // The batch node this sprite is drawn through, if its parent is one.
    SpriteBatchNode* getBatchNode() const;

    // The program it is drawn with; null is the renderer's default.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return m_program; }

    void draw(RenderQueue& queue, const AffineTransform& world) const override;
    // The quad of the frame, flipped as set, in the coordinates `world` maps to.
    void fillQuad(Quad& quad, const AffineTransform& world) const;

protected:
    Sprite() = default;

private:
    bool initEmpty();
    void placePicture();

    SpriteFrame* m_frame = nullptr;
    GLProgram* m_program = nullptr;
    bool m_flippedX = false;
    bool m_flippedY = false;
    // The frame's picture in the node's coordinates and its texture coordinates, corner by
    // corner as a quad orders them: placed when the frame or a mirroring changes, at the
    // content scale of then, as the content size is, so that drawing only moves it.
    struct Picture {
        Vec2 corners[4];
        Vec2 texCoords[4];
    };
    Picture m_picture{};
};

} // namespace engine
