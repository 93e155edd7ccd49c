#pragma once
// Runs actions one after the other. Each starts when the one before it ends, in
// the same tick, and gets what that tick had left past the end; zero-length and
// instant actions in a row all complete in the tick that reaches them. The
// duration is the sum of the durations (seconds). The sequence retains its
// actions; each child reads its start values when it is reached.

#include "engine/actions/Action.h"

#include <cstddef>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // The actions up to the first null (the list must end with a null); null when
    // the first is null.
    static Sequence* create(FiniteTimeAction* first, ...);
    // Null when the list is empty or holds a null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reverses of the actions in the opposite order; null when one has none.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return m_current >= m_actions.size(); }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return isDone() ? m_overshoot : 0; }
    // Driven by progress (under an ease): brings every child up to that point.
    void update(float progress) override;
    // Those of the running child.
    std::uint64_t getIdleSteps(double deltaSeconds) const override;
    void skipIdleSteps(double deltaSeconds, std::uint64_t steps) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

private:
    FiniteTimeAction* enterCurrent();
    void leaveCurrent();

    std::vector<FiniteTimeAction*> m_actions;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
    double m_overshoot = 0;
    double m_currentStartTime = 0; // seconds into the sequence, when driven by progress
};

} // namespace engine
