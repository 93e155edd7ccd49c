#pragma once
// Tints a node to a colour (channels 0..255), from its colour when the action
// starts. Steps round each channel to the nearest level; the last one sets the end
// colour exactly.

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

class TintTo : public ActionInterval {
public:
    // Over `seconds`, to (`red`, `green`, `blue`), each 0..255.
    static TintTo* create(float seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    TintTo() = default;
    bool init(float seconds, const Color3B& color);

    Color3B m_start;
    Color3B m_end;
};

} // namespace engine
