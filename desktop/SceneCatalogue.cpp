#include "SceneCatalogue.h"

#include "ToolkitGallery.h"

#include "engine/scene/Director.h"

#include <functional>
#include <map>

namespace {

const std::map<std::string, std::function<engine::Scene*()>>& scenes()
{
    static const std::map<std::string, std::function<engine::Scene*()>> catalogue = {
        {"gallery", [] { return ToolkitGallery::scene(); }},
    };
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
