#include "SceneCatalogue.h"

#include "GameScene.h"
#include "ScreenStandIn.h"
#include "ToolkitGallery.h"

#include "engine/scene/Director.h"

#include <functional>
#include <map>

namespace {

constexpr int kStages = 10;

// "stage1" to "stage10": a play of that stage, as the stage select starts it.
const std::map<std::string, std::function<engine::Scene*()>>& scenes()
{
    static const std::map<std::string, std::function<engine::Scene*()>> catalogue = [] {
        std::map<std::string, std::function<engine::Scene*()>> named = {
            {"gallery", [] { return ToolkitGallery::scene(); }},
            {"title", [] { return ScreenStandIn::titleScene(); }},
        };
        for (int stage = 1; stage <= kStages; ++stage)
            named["stage" + std::to_string(stage)] = [stage] {
                return GameScene::sceneWithGameMode(GameMode::Normal, stage);
            };
        return named;
    }();
    return catalogue;
}

} // namespace

bool runNamedScene(const std::string& name, std::string& error)
{
    auto it = scenes().find(name);
    if (it == scenes().end()) {
        error = "unknown scene '" + name + "'; known:";
        for (const auto& [known, make] : scenes())
            error += " " + known;
        return false;
    }
    engine::Scene* scene = it->second();
    if (!scene) {
        error = "scene '" + name + "' could not be built";
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}
