#pragma once
// Fades a node to fully opaque (255) from its opacity when the action starts.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    // Over `seconds`.
    static FadeIn* create(float seconds);

    FadeIn* clone() const override;
    // A fade out over the same time.
    FiniteTimeAction* reverse() const override;

protected:
    FadeIn() = default;
};

} // namespace engine
