#pragma once
// A stage built for real inside a running game scene: its files looked up first
// in a fixture folder (tests/fixtures/stages/<case>) when one is named, the
// random draws scripted, the scene replaced in and stepped once, so that the
// stage build has run when buildStage() returns.
//
// The fixture folder and the game's folders are reached from their common
// parent, which becomes the resource root; every other file of the game is
// still found where it always is.

#include "GameFixture.h"

#include "CrowdPlacement.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/RandomHelper.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StageBuildFixture : public GameFixture {
protected:
    void TearDown() override
    {
        RandomHelper::setSource({});
        useGameFiles();
        GameFixture::TearDown();
    }

    // Back to the game's own files only.
    void useGameFiles()
    {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        if (!savedSearchPaths.empty())
            files.setSearchPaths(savedSearchPaths);
        savedSearchPaths.clear();
    }

    void useStageFixture(const std::string& caseName)
    {
        namespace fs = std::filesystem;
        useGameFiles();
        const fs::path resources = fs::weakly_canonical(SHYGLIMPSE_RESOURCE_DIR);
        const fs::path folder = fs::weakly_canonical(fs::path(SHYGLIMPSE_TEST_DATA_DIR) / "stages" / caseName);
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        fs::path root;
        for (auto r = resources.begin(), f = folder.begin(); r != resources.end() && f != folder.end() && *r == *f;
             ++r, ++f)
            root /= *r;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        savedSearchPaths = files.getSearchPaths();
        const std::string gameFolder = resources.lexically_relative(root).string() + "/";
        std::vector<std::string> paths{folder.lexically_relative(root).string() + "/"};
        for (const std::string& path : savedSearchPaths)
            paths.push_back(gameFolder + path);
        paths.push_back(gameFolder);
        files.setResourceRoot(root.string());
        files.setSearchPaths(paths);
    }

    // Draws handed out in order: `scripted` ones by their index, 0 for the rest.
    // The scene's own construction draws before the source is installed.
    void buildStage(int stage, std::map<std::size_t, std::uint32_t> scripted = {})
    {
        auto state = std::make_shared<std::pair<std::size_t, std::map<std::size_t, std::uint32_t>>>(0, std::move(scripted));
        draws = state;
        buildStageWith(stage, [state] {
            auto it = state->second.find(state->first++);
            return it == state->second.end() ? 0u : it->second;
        });
    }
    // The same linear congruential sequence for every run.
    void buildStageSeeded(int stage, std::uint32_t seed)
    {
        auto value = std::make_shared<std::uint32_t>(seed);
        buildStageWith(stage, [value] {
            *value = *value * 1664525u + 1013904223u;
            return *value >> 8;
        });
    }
    void buildStageWith(int stage, RandomHelper::Source source)
    {
        PrivateUserDefault::setCurrentStage(stage);
        game = GameScene::createWithGameMode(GameMode::Normal, stage);
        ASSERT_NE(game, nullptr);
        RandomHelper::setSource(std::move(source));
        engine::Director::getInstance()->replaceScene(game);
        runner->step();
        builtAtTick = runner->getTicks();
        field = game->getGameLayer();
        ASSERT_NE(field, nullptr);
        batch = dynamic_cast<engine::SpriteBatchNode*>(field->getChildByTag(GameLayer::kTagBatch));
    }
    std::size_t drawsTaken() const { return draws ? draws->first : 0; }
    // Steps on to `seconds` after the tick that built the stage.
    void advanceTo(double seconds)
    {
        const double elapsed = static_cast<double>(runner->getTicks() - builtAtTick) * runner->getTickLength();
        runner->advance(seconds - elapsed);
    }

    const StageBuildReport& report() const { return field->getBuildReport(); }
    static std::string frameOf(const engine::Node* node)
    {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
    }
    static engine::Size frameSize(const std::string& name)
    {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        return sprite ? sprite->getContentSize() : engine::Size::ZERO;
    }
    // Where the formula puts a mob's feet inside its cell, for the thousandths drawn.
    static engine::Vec2 feetAt(const engine::Rect& cell, int across, int up)
    {
        return {cell.getMinX() + static_cast<float>(across) * 0.001f * cell.size.width,
                cell.getMinY() + static_cast<float>(up) * 0.001f * cell.size.height};
    }
    static bool hasError(const StageBuildReport& built, const std::string& file, const std::string& key)
    {
        for (const StageBuildError& error : built.errors)
            if (error.file == file && error.key == key)
                return true;
        return false;
    }

    GameScene* game = nullptr;
    GameLayer* field = nullptr;
    engine::SpriteBatchNode* batch = nullptr;

private:
    std::uint64_t builtAtTick = 0;
    std::vector<std::string> savedSearchPaths;
    std::shared_ptr<std::pair<std::size_t, std::map<std::size_t, std::uint32_t>>> draws;
};
