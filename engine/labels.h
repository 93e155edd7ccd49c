#pragma once
// Bitmap-font and TrueType labels, their font atlases and configuration.
#include "engine/labels/BMFontLoader.h"
#include "engine/labels/FontAtlas.h"
#include "engine/labels/FontAtlasCache.h"
#include "engine/labels/Label.h"
#include "engine/labels/TTFConfig.h"
