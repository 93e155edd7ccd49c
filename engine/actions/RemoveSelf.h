#pragma once
// Removes the node from its parent at once, by default with clean-up (its actions
// and callbacks stop, recursively). Safe while the action manager is stepping:
// the running action keeps the node alive until the manager lets go of it at the
// end of the tick.

#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float progress) override;

protected:
    RemoveSelf() = default;

private:
    bool m_cleanup = true;
};

} // namespace engine
