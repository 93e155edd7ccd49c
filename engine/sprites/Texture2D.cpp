/*
 * Holds a picture's path and pixel size, and tracks its opacity and sampling mode for a drawing
 * backend.
 */
#include "engine/sprites/Texture2D.h"

#include "engine/scene/Director.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh)
{
    auto* texture = new Texture2D(path, pixelsWide, pixelsHigh);
    texture->autorelease();
    return texture;
}

Texture2D::Texture2D(std::string path, int pixelsWide, int pixelsHigh)
    : m_path(std::move(path)), m_pixelsWide(pixelsWide), m_pixelsHigh(pixelsHigh)
{
}

Size Texture2D::getContentSize() const
{
    // At a scale factor of 2, a picture 200 pixels wide is 100 units wide.
    const float scale = Director::getInstance()->getContentScaleFactor();
    return Size(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)) / scale;
}

void Texture2D::measureOpacity(const std::uint8_t* rgba, int width, int height, int firstRow, int rowCount)
{
    // New dimensions start the measurement afresh, while equal ones let successive calls add
    // further rows.
    if (width != m_opacityWidth || height != m_opacityHeight) {
        m_opacity.reset(width, height);
        m_opacityWidth = width;
        m_opacityHeight = height;
    }
    m_opacity.measureRows(rgba, firstRow, rowCount);
}

void Texture2D::setAntiAliased(bool antiAliased)
{
    // The flag is only raised here; takeSamplingChange lowers it.
    if (antiAliased != m_antiAliased)
        m_samplingChanged = true;
    m_antiAliased = antiAliased;
}

} // namespace engine
