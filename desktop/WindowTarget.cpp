/*
 * Takes a script's picture by redrawing the running scene, reading the pixels back and writing
 * them as a PNG.
 */
#include "WindowTarget.h"

#include "engine/renderer/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <fstream>

bool WindowTarget::screenshot(const std::string& file, std::string& error)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        error = "no scene to take a picture of";
        return false;
    }
    // The presented frame is gone from the back buffer: draw the same state again.
    engine::GLRenderer& renderer = m_runner.getRenderer();
    renderer.drawFrame(*scene);
    engine::FramePixels frame;
    std::string png;
    // The file is opened only after both steps succeed, so a failed capture leaves an earlier
    // picture untouched.
    if (!renderer.readFrame(frame, error) || !engine::ScreenCapture::encodePng(frame, png, error))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream failed, so this one test after flushing covers
    // both.
    if (!out.flush()) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}
