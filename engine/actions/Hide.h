#pragma once
// Makes a node invisible at once (its actions go on running).

#include "engine/actions/Action.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    // A show.
    FiniteTimeAction* reverse() const override;
    void update(float progress) override;

protected:
    Hide() = default;
};

} // namespace engine
