#pragma once
// What drawing needs: quads, the draw list, the scene walk, shader programs and the
// backend interface that draws them.
#include "engine/renderer/DrawList.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/SceneWalker.h"
