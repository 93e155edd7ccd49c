#pragma once
// The button of every screen: a sprite-image menu item built from sprite-frame
// names that, while pressed, tints itself with a selected colour and scales itself
// by a selected ratio, and returns to its own scale and colour when released.

#include "engine/menus/MenuItemSprite.h"

#include <string>

class MenuItemSpriteFrame : public engine::MenuItemSprite {
public:
    // The press animation's tag (as a signed 32-bit tag: -1061138430).
    static constexpr int kPressActionTag = static_cast<int>(0xC0C05002u);

    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected, engine::Ref* target,
                                       engine::SEL_MenuHandler selector);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, engine::Ref* target,
                                       engine::SEL_MenuHandler selector);
    ~MenuItemSpriteFrame() override;

    void activate() override;
    void selected() override;
    void unselected() override;

    void setSelectedScaleRatio(float ratio) { m_selectedScaleRatio = ratio; }
    void setSelectedColor(const engine::Color3B& color) { m_selectedColor = color; }

private:
    MenuItemSpriteFrame() = default;
    bool initWithFrameNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                            const Callback& callback);
    void stopPressAnimation();
    void runPressAnimation(float scaleX, float scaleY);

    float m_selectedScaleRatio = 1.0f;
    engine::Vec2 m_restingScale{1.0f, 1.0f};
    engine::Color3B m_restingColor = engine::Color3B::WHITE;
    engine::Color3B m_selectedColor = engine::Color3B::WHITE;
};
