#pragma once
// What drawing needs: quads, the draw list, the scene walk and shader programs.
#include "engine/renderer/DrawList.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/SceneWalker.h"
