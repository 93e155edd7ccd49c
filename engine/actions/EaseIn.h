#pragma once
// Eases an action in: at progress t (0..1) the action is shown at progress t^rate,
// slow at first and fast at the end (rate > 1). It lasts as long as the action
// (seconds) and retains it; the last step reaches the action's exact end.

#include "engine/actions/Action.h"

namespace engine {

class EaseIn : public ActionInterval {
public:
    // Null when `action` is null or `rate` is not positive.
    static EaseIn* create(ActionInterval* action, float rate);
    ~EaseIn() override;

    EaseIn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    ActionInterval* getInnerAction() const { return m_inner; }
    float getRate() const { return m_rate; }

protected:
    EaseIn() = default;
    bool init(ActionInterval* action, float rate);

private:
    ActionInterval* m_inner = nullptr;
    float m_rate = 1;
};

} // namespace engine
