#pragma once
// The how-to-play overlay: a backdrop picture over the whole window that is
// itself the close button, and the help page in the middle. It takes every tap
// while it is shown; a tap fades it out and removes it. The host hears the help
// scene code when it is built and the back scene code once when it goes.

#include "GameSceneCode.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Sprite;
}

class HelpLayer : public engine::Node {
public:
    // Children, by tag (the tag is also the z-order).
    enum Tag {
        kTagBackMenu = 1, // holds the close button
        kTagPage = 2,
    };

    // Reports GameSceneCode::Title when it closes.
    static HelpLayer* create();
    static HelpLayer* createWithDefinedBackScene(GameSceneCode backScene);
    bool init() override;

    virtual int getPageCount() const { return pageCount; }
    virtual void setPageCount(int value) { pageCount = value; }
    virtual GameSceneCode getBackSceneCode() const { return backSceneCode; }
    virtual void setBackSceneCode(GameSceneCode value) { backSceneCode = value; }

    // The close button's handler: the backdrop fades over 0.3 s, the page over
    // 0.2 s, and whichever ends first removes the overlay.
    void closeHelp(engine::Ref* sender);
    void removeHelp();

private:
    HelpLayer() = default;

    int pageCount = 1;
    GameSceneCode backSceneCode = GameSceneCode::Title;
    std::vector<engine::RefPtr<engine::Sprite>> pages;
};
