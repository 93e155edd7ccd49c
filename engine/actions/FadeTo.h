#pragma once
// Fades a node to an opacity (0 transparent .. 255 opaque), from the opacity it has
// when the action starts. Steps round to the nearest level; the last one sets the
// end opacity exactly.

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    // Over `seconds`, to `opacity` (0..255).
    static FadeTo* create(float seconds, std::uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    FadeTo() = default;
    bool init(float seconds, std::uint8_t opacity);

    std::uint8_t m_start = 255;
    std::uint8_t m_end = 255;
};

} // namespace engine
