/*
 * Takes GLProgram from source text through attribute binding, link, uniforms, use and release. The
 * first tests run on the headless backend alone; the later ones install a linker that records each
 * request, so handles can be followed from link to destroy. The fixture reads shaders and sprites
 * from the test data folder and collects log lines, which the failure tests count and search.
 * Attributes are bound before the link, and a program is destroyed only when its last reference
 * goes.
 */
#include "EngineFixture.h"

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/renderer/ProgramLinker.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/DefaultShaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/sprites.h"

#include <string>
#include <vector>

using namespace engine;

class GLProgramTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        FileUtils::getInstance().setSearchPaths({"shaders", "sprites"});
        // The sink captures the fixture itself, so it has to be replaced before the fixture is
        // destroyed; TearDown does that with the sink returned here.
        previousSink = setLogSink([this](const std::string& line) { errors.push_back(line); });
    }
    void TearDown() override
    {
        // A test's linker is a local that is gone by now, so the runner's backend is installed
        // again without one before anything else is torn down.
        installBackend(&runner->getBackend());
        setLogSink(previousSink);
        EngineTest::TearDown();
    }
    // What the gray-sprite helper does: make, bind the standard attributes, link, set.
    static GLProgram* standardProgram(const std::string& vsh, const std::string& fsh)
    {
        // Gives null when a source file is missing. The link is left to the caller, so a test can
        // look at its result.
        GLProgram* program = GLProgram::createWithFilenames(vsh, fsh);
        if (!program)
            return nullptr;
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::ATTRIBUTE_POSITION);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::ATTRIBUTE_COLOR);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::ATTRIBUTE_TEX_COORD);
        return program;
    }
    std::vector<std::string> errors;
    LogSink previousSink;
};

TEST_F(GLProgramTest, AProgramFromFilesLinksHeadlessWithTheStandardAttributes)
{
    GLProgram* program = standardProgram("gray.vsh", "gray.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getVertexFile(), "gray.vsh");
    EXPECT_NE(program->getFragmentSource().find("u_texture"), std::string::npos);
    // The comparison is ordered: position, colour, then texture coordinate.
    EXPECT_EQ(program->getDeclaredAttributes(), (std::vector<std::string>{"a_position", "a_color", "a_texCoord"}));
    ASSERT_TRUE(program->link());
    EXPECT_TRUE(program->isLinked());
    program->updateUniforms();
    ASSERT_EQ(program->getUniforms().count("u_texture"), 1u);
    // A sampler uniform holds a texture unit, so 0 means the first unit.
    EXPECT_EQ(program->getUniforms().at("u_texture").intValue, 0);
    program->use(); // nothing to do headless, and nothing breaks

    Sprite* sprite = Sprite::create("other.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setGLProgram(program);
    EXPECT_EQ(sprite->getGLProgram(), program);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GLProgramTest, AMissingAttributeFailsTheLinkAndTheSpriteKeepsItsProgram)
{
    Sprite* sprite = Sprite::create("other.png");
    ASSERT_NE(sprite, nullptr);
    GLProgram* previous = standardProgram("gray.vsh", "gray.fsh");
    ASSERT_TRUE(previous->link());
    sprite->setGLProgram(previous);

    GLProgram* program = standardProgram("no_color.vsh", "gray.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->link());
    EXPECT_FALSE(program->isLinked());
    // This second attempt fails as well and logs its own line, which is why two errors are
    // expected below.
    if (program->link())
        sprite->setGLProgram(program);
    EXPECT_EQ(sprite->getGLProgram(), previous);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no_color.vsh"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("a_color"), std::string::npos) << errors[0];
}

TEST_F(GLProgramTest, AMissingSourceFileGivesNullAndOneLineNamingIt)
{
    const std::pair<std::string, std::string> cases[] = {{"nowhere.vsh", "gray.fsh"}, {"gray.vsh", "nowhere.fsh"}};
    for (const auto& [vsh, fsh] : cases) {
        errors.clear();
        EXPECT_EQ(GLProgram::createWithFilenames(vsh, fsh), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("nowhere"), std::string::npos) << errors[0];
    }
    // A program that was never given any source refuses to link.
    GLProgram* program = GLProgram::create();
    EXPECT_FALSE(program->link());
}

// A linker that compiles by counting: what a GL backend's linker is asked, and when.
struct CountingLinker : ProgramLinker {
    std::uint32_t link(const GLProgram& program, std::string& error) override
    {
        // Recorded before the outcome is decided, so a failed link leaves its bindings here too.
        linkedBindings = program.getAttributeBindings();
        // The word "broken" in the fragment source picks the failure path: a reason in error and
        // the handle 0.
        if (program.getFragmentSource().find("broken") != std::string::npos) {
            error = "0:1: syntax error";
            return 0;
        }
        // Counts up before returning, so the first handle is 1 and 0 is left to mean failure.
        return ++lastHandle;
    }
    void use(const GLProgram& program) override { used.push_back(program.getBackendHandle()); }
    void destroy(std::uint32_t handle) override { destroyed.push_back(handle); }
    std::vector<std::pair<std::string, unsigned>> linkedBindings;
    std::uint32_t lastHandle = 0;
    std::vector<std::uint32_t> used, destroyed;
};

TEST_F(GLProgramTest, AnInstalledLinkerLinksUsesAndFreesThePrograms)
{
    CountingLinker linker;
    installBackend({&runner->getBackend(), nullptr, &linker});

    GLProgram* program = standardProgram("gray.vsh", "gray.fsh");
    // Paired with the release below, after which only the autorelease pool still holds the
    // program.
    program->retain();
    ASSERT_TRUE(program->link());
    EXPECT_EQ(program->getBackendHandle(), 1u);
    EXPECT_EQ(linker.linkedBindings.size(), 3u);
    program->use();
    ASSERT_TRUE(program->link()); // linking again frees the old handle
    EXPECT_EQ(linker.destroyed, std::vector<std::uint32_t>{1});
    program->release();
    runner->step(); // drains the autorelease pool: the program goes
    // The second link received handle 2, and that one is freed with the program itself.
    EXPECT_EQ(linker.destroyed, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(linker.used, std::vector<std::uint32_t>{1});

    GLProgram* broken = GLProgram::createWithByteArrays(DefaultShaders::SPRITE_VERTEX, "broken");
    EXPECT_FALSE(broken->link());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("syntax error"), std::string::npos) << errors[0];
}

TEST_F(GLProgramTest, AHandleIsGoodOnlyForTheLinkerThatGaveItOut)
{
    CountingLinker first;
    installBackend({&runner->getBackend(), nullptr, &first});
    GLProgram* program = standardProgram("gray.vsh", "gray.fsh");
    program->retain();
    ASSERT_TRUE(program->link());
    EXPECT_EQ(program->getBackendHandle(), 1u);

    // The next linker hands out the same numbers: the old handle must not reach it.
    CountingLinker second;
    installBackend({&runner->getBackend(), nullptr, &second});
    // The program was linked by the first linker, so under the second it reports no handle,
    // although both count from 1.
    EXPECT_EQ(program->getBackendHandle(), 0u);
    program->use();
    EXPECT_TRUE(second.used.empty());
    program->release();
    runner->step();
    // Were the old handle 1 passed on, the second linker would free a program of its own with that
    // number.
    EXPECT_TRUE(second.destroyed.empty());
    EXPECT_TRUE(first.destroyed.empty()) << "the first linker is not asked once it is gone";
}
