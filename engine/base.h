#pragma once
// Reference counting, the autorelease pool, geometry, colours and the log.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Utf8.h"
