#pragma once
// Particle systems from particle-designer property lists.
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemQuad.h"
