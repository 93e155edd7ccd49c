#pragma once
// Runs actions together, all started in the same tick. It lasts as long as the
// longest of them (seconds); each child stops when it ends, the others go on. The
// spawn retains its actions.

#include "engine/actions/Action.h"

#include <vector>

namespace engine {

class Spawn : public ActionInterval {
public:
    // The actions up to the first null (the list must end with a null); null when
    // the first is null.
    static Spawn* create(FiniteTimeAction* first, ...);
    // Null when the list is empty or holds a null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    // The reverses of the actions; null when one has none.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return m_done; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return m_done ? m_overshoot : 0; }
    // Driven by progress (under an ease): each child at the same point in time.
    void update(float progress) override;
    // The fewest of the children still running.
    std::uint64_t getIdleSteps(double deltaSeconds) const override;
    void skipIdleSteps(double deltaSeconds, std::uint64_t steps) override;

protected:
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

private:
    struct Child {
        FiniteTimeAction* action;
        bool finished;
    };

    std::vector<Child> m_children;
    bool m_done = false;
    double m_overshoot = 0;
};

} // namespace engine
