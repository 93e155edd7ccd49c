#pragma once
// Values, ordered value maps, XML property lists, base64 and the legacy
// reference-counted containers (String, Array, Dictionary).
#include "engine/data/Array.h"
#include "engine/data/Base64.h"
#include "engine/data/Dictionary.h"
#include "engine/data/LegacyValue.h"
#include "engine/data/NumberText.h"
#include "engine/data/Plist.h"
#include "engine/data/String.h"
#include "engine/data/Value.h"
#include "engine/data/ValueMap.h"
