#pragma once
// The bar progress node.
#include "engine/progress/ProgressTimer.h"
