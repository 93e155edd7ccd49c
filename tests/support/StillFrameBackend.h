#pragma once
// A headless backend that can read a frame, as a window's can: a two-by-two
// picture, so that screen captures succeed in tests without a window.

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/renderer/RenderBackend.h"

#include <string>

struct StillFrameBackend : engine::HeadlessBackend {
    bool readsFrames() const override { return true; }
    bool readFrame(engine::FramePixels& frame, std::string&) override
    {
        frame.width = 2;
        frame.height = 2;
        frame.rgba.assign(16, 200);
        return true;
    }
};
