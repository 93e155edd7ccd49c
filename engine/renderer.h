#pragma once
// What drawing needs: quads, the draw list, the scene walk, shader programs, the
// backend interface that renders draw lists and the loader and linker beside it.
#include "engine/renderer/DrawList.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramLinker.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/SceneWalker.h"
#include "engine/renderer/TextureLoader.h"
