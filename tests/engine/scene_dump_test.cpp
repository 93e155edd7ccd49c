/*
 * Builds a small tree with a scaled node, a nested child and a hidden node, and compares its whole
 * text dump, spacing and line breaks included, with the expected one.
 */
#include "EngineFixture.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

using SceneDumpTest = EngineTest;

// QA scripts read this tree: its fields, world boxes and the drawing order of children are its contract.
TEST_F(SceneDumpTest, ListsEveryNodeWithItsWorldBoxInDrawingOrder)
{
    Node* front = Node::create();
    front->setTag(3);
    front->setContentSize(Size(10, 20));
    front->setPosition(100, 50);
    front->setScale(2);
    scene->addChild(front, 2);
    Node* child = Node::create();
    child->setContentSize(Size(4, 4));
    // Scaled by the parent's 2: the world box starts at 100 + 1 * 2 = 102 and 50 + 1 * 2 = 52, and
    // is 4 * 2 = 8 wide and high.
    child->setPosition(1, 1);
    front->addChild(child);
    // Added last but with z -1, so it is listed before the node with z 2; being hidden does not
    // leave it out.
    Node* back = Node::create();
    back->setVisible(false);
    back->setOpacity(128);
    scene->addChild(back, -1);

    EXPECT_EQ(dumpSceneTree(*scene),
              "{\"class\": \"Scene\", \"tag\": -1, \"z\": 0, \"box\": [0, 0, 320, 480], \"visible\": true, "
              "\"opacity\": 255, \"children\": [\n"
              "  {\"class\": \"Node\", \"tag\": -1, \"z\": -1, \"box\": [0, 0, 0, 0], \"visible\": false, "
              "\"opacity\": 128, \"children\": []},\n"
              "  {\"class\": \"Node\", \"tag\": 3, \"z\": 2, \"box\": [100, 50, 20, 40], \"visible\": true, "
              "\"opacity\": 255, \"children\": [\n"
              "    {\"class\": \"Node\", \"tag\": -1, \"z\": 0, \"box\": [102, 52, 8, 8], \"visible\": true, "
              "\"opacity\": 255, \"children\": []}\n"
              "  ]}\n"
              "]}\n");
}
