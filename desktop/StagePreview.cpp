/*
 * Renders a play field into a picture and saves it. write owns the canvas and passes it to draw,
 * which sizes it from areaOf, records the scene into a draw list, has a SoftwareRenderer fill it
 * in and outlines the target on top. One view transform serves both the list and the outlines, so
 * they line up.
 */
#include "StagePreview.h"

#include "GameLayer.h"
#include "SoftwareCanvas.h"
#include "SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/renderer/DrawList.h"
#include "engine/renderer/SceneWalker.h"
#include "engine/sprites/Sprite.h"

#include <cmath>

namespace {

// From a node's own space into the field's.
engine::AffineTransform toFieldSpace(const engine::Node* node, const GameLayer& field)
{
    engine::AffineTransform transform;
    // Each parent's transform is applied after those gathered so far. The field's own is left out,
    // which makes the result field space; a null node leaves the starting transform.
    for (const engine::Node* step = node; step && step != &field; step = step->getParent())
        transform = transform.concat(step->getNodeToParentTransform());
    return transform;
}

} // namespace

engine::Rect StagePreview::areaOf(const GameLayer& field)
{
    const engine::Size tile = field.getVisibleRect().size;
    const engine::Size content = field.getContentSize();
    // A 640 x 960 field with 64-unit tiles gives (-32, -32, 704, 1024).
    return engine::Rect(-tile.width * 0.5f, -tile.height * 0.5f, content.width + tile.width,
                        content.height + tile.height);
}

bool StagePreview::draw(const GameLayer& field, SoftwareCanvas& canvas, std::string& error)
{
    const engine::Rect area = areaOf(field);
    const double width = std::round(static_cast<double>(area.size.width) * kPixelsPerUnit);
    const double height = std::round(static_cast<double>(area.size.height) * kPixelsPerUnit);
    // Sizes beyond any canvas are refused here, before they could wrap into a small int.
    const double limit = SoftwareCanvas::MAX_SIDE + 1.0;
    // Written as a negated test so that NaN fails it too. One pixel over the limit passes here and
    // is left to allocate.
    if (!(width >= 1 && height >= 1 && width <= limit && height <= limit)) {
        error = engine::formatString("a picture of %.0f x %.0f pixels is beyond the bounds (1 to %d on a side)", width,
                                     height, SoftwareCanvas::MAX_SIDE);
        return false;
    }
    if (!canvas.allocate(static_cast<int>(width), static_cast<int>(height), error))
        return false;
    canvas.fill(engine::Color4B(0, 0, 0, 255));

    // The walk gives the field's quads in its parent's space, wherever the camera has put it.
    engine::DrawList list;
    engine::drawScene(field, list);
    const engine::AffineTransform view = SoftwareRenderer::viewOf(area, kPixelsPerUnit);
    SoftwareRenderer renderer;
    // The inverse undoes the field's own placement first, then the view turns field units into
    // pixels; the order matters.
    renderer.setTransform(field.getNodeToParentTransform().inverse().concat(view));
    renderer.draw(list, canvas);

    if (engine::Sprite* target = field.getTargetMob()) {
        canvas.strokeRect(view.apply(field.getTargetRectMust()), kHitOutline, kMark);
        // The bounding box is in the space of the target's parent, so the climb starts there and
        // not at the target.
        const engine::Rect box = toFieldSpace(target->getParent(), field).apply(target->getBoundingBox());
        canvas.strokeRect(view.apply(box), kBoxOutline, kMark);
    }
    return true;
}

bool StagePreview::write(const GameLayer& field, const std::string& file, std::string& error)
{
    SoftwareCanvas canvas;
    // A failed draw skips the writing, and its error is kept.
    return draw(field, canvas, error) && canvas.writePng(file, error);
}
