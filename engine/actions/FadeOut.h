#pragma once
// Fades a node to fully transparent (0) from its opacity when the action starts.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    // Over `seconds`.
    static FadeOut* create(float seconds);

    FadeOut* clone() const override;
    // A fade in over the same time.
    FiniteTimeAction* reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
