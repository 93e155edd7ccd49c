#pragma once
// The scene graph: nodes, scenes, layers, the view, the scheduler, transitions and the director.
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/EngineThread.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scene/View.h"
