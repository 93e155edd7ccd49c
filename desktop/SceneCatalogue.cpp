/*
 * Maps a scene name to a function that builds the scene, so that a name can be checked without
 * building anything. findMaker looks in the table of fixed names first and then tries the patterns
 * that carry a stage number. isKnownScene stops at the function found, while runNamedScene calls
 * it and hands the result to the Director.
 */
#include "SceneCatalogue.h"

#include "ClearLayer.h"
#include "GameScene.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "ToolkitGallery.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/scene/Director.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

using Maker = std::function<engine::Scene*()>;

// The table is built on the first call and kept. Being a std::map it iterates in alphabetical
// order, which gives knownSceneNames its order.
const std::map<std::string, Maker>& plainScenes()
{
    static const std::map<std::string, Maker> catalogue = {
        {"gallery", [] { return ToolkitGallery::scene(); }},
        {"title", [] { return TitleLayer::scene(); }},
        {"select", [] { return StageSelectLayer::scene(); }},
    };
    return catalogue;
}

// A stage number of one or more digits, the whole text.
bool parseStage(const std::string& text, int& stage)
{
    // Four digits at most keep std::atoi within range, so the highest stage is 9999. "0003" gives
    // 3 and "0" is refused below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    stage = std::atoi(text.c_str());
    return stage >= 1;
}

// "game:N": a play of stage N from its loading layer; "result:clear:N" and
// "result:timeup:N": the result screen of a play of stage N.
Maker stageScene(const std::string& name)
{
    int stage = 0;
    // rfind with position 0 looks at the start of the name alone. For "game:12" the text from
    // index 5 is "12". The lambda copies `stage`, as it runs after this function has returned.
    if (name.rfind("game:", 0) == 0 && parseStage(name.substr(5), stage))
        return [stage] { return GameScene::sceneWithGameMode(GameMode::Normal, stage); };
    for (const bool clear : {true, false}) {
        const std::string prefix = clear ? "result:clear:" : "result:timeup:";
        if (name.rfind(prefix, 0) == 0 && parseStage(name.substr(prefix.size()), stage))
            return [stage, clear] {
                // sceneWithResult is not passed the stage, so it is stored before the scene is
                // built. This happens inside the maker, so merely checking a name leaves the
                // setting alone.
                PrivateUserDefault::setCurrentStage(stage);
                return ClearLayer::sceneWithResult(GameMode::Normal, 0, clear);
            };
    }
    // Becomes an empty std::function, which findMaker takes as "unknown".
    return nullptr;
}

Maker findMaker(const std::string& name, std::string& error)
{
    auto it = plainScenes().find(name);
    Maker make = it != plainScenes().end() ? it->second : stageScene(name);
    if (!make)
        error = "unknown scene '" + name + "'; known: " + knownSceneNames();
    return make;
}

} // namespace

std::string knownSceneNames()
{
    std::string names;
    for (const auto& [known, unused] : plainScenes())
        names += known + " ";
    return names + "game:N result:clear:N result:timeup:N";
}

bool isKnownScene(const std::string& name, std::string& error)
{
    return static_cast<bool>(findMaker(name, error));
}

bool runNamedScene(const std::string& name, std::string& error)
{
    const Maker make = findMaker(name, error);
    if (!make)
        return false;
    // Building may give null even for a known name; the running scene then stays in place.
    engine::Scene* scene = make();
    if (!scene) {
        error = "scene '" + name + "' could not be built";
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}
