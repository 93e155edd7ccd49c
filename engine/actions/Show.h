#pragma once
// Makes a node visible at once.

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    // A hide.
    FiniteTimeAction* reverse() const override;
    void update(float progress) override;

protected:
    Show() = default;
};

} // namespace engine
