/*
 * Builds a new shader program on each call and gives it to the sprite only after loading and
 * linking have succeeded.
 */
#include "Utils/ShaderFunction.h"

#include "engine/renderer/GLProgram.h"
#include "engine/sprites/Sprite.h"

using engine::GLProgram;

void ShaderFunction::graySprite(engine::Sprite* sprite)
{
    if (!sprite)
        return;
    GLProgram* program = GLProgram::create();
    if (!program->initWithFilenames("gray.vsh", "gray.fsh"))
        return;
    // Attribute locations take effect at linking, so they are bound before link().
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::ATTRIBUTE_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::ATTRIBUTE_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::ATTRIBUTE_TEX_COORD);
    if (!program->link())
        return;
    // Uniform locations exist only once the program is linked.
    program->updateUniforms();
    sprite->setGLProgram(program);
}
