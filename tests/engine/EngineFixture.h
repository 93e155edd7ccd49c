#pragma once
// A headless engine with a 320-unit-wide portrait view and a running empty scene.

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <memory>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runner = std::make_unique<engine::HeadlessRunner>(engine::Size(640, 960));
        runner->installView(320, 480);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { runner.reset(); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    engine::Scene* scene = nullptr;
};
