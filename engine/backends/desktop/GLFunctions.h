/*
 * Keeps one list of GL calls and turns it into a struct of function pointers, one member per call.
 * The struct starts out empty and is filled by load() once a context is current; from then on the
 * renderer draws through its members, as in m_gl.BindTexture(...), instead of calling gl functions
 * by their linked names. The GLES2 header supplies just the pointer types and the GL constants. A
 * call that is not in the list has no member, so using it fails at compile time rather than at run
 * time.
 */
#pragma once
// The OpenGL ES 2.0 entry points the desktop renderer uses, loaded from the
// current context through SDL. The same calls exist in desktop OpenGL 2.1, so
// one table serves both kinds of context and nothing links against a GL library.

#include <GLES2/gl2.h>

#include <string>

namespace engine {

// The list takes a macro X and applies it to each row, so one list can produce declarations or any
// other per-function code. A row holds the pointer type from gl2.h, which carries the platform's
// calling convention, and the GL name without its gl prefix: glClear is the row (PFNGLCLEARPROC,
// Clear). Nothing here checks that the two halves of a row belong together, so a wrong pairing
// still compiles. Each row but the last ends in a backslash; a // comment inside the list would
// swallow the rows after it. A new call should exist in both ES 2.0 and desktop 2.1, since both
// share the table.
#define ENGINE_GL_FUNCTIONS(X)                                                                                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                               \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                           \
    X(PFNGLCLEARPROC, Clear)                                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                         \
    X(PFNGLDISABLEPROC, Disable)                                                                                       \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                 \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                             \
    X(PFNGLENABLEPROC, Enable)                                                                                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLFINISHPROC, Finish)                                                                                         \
    X(PFNGLFLUSHPROC, Flush)                                                                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                                     \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                                                                   \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLVIEWPORTPROC, Viewport)

// DesktopWindow holds the table by value and hands it out by const reference, which the renderer
// and its program store keep, so the window has to outlive them. Through that reference the
// pointers can be called but neither replaced nor loaded again. The addresses come from the
// context that was current during load(), and a call needs a current context too.
struct GLFunctions {
// Turns a row into a member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear = nullptr; with
// the semicolon supplied by the macro. Starting at null gives an unloaded entry a defined value
// that can be tested, but calling through it is still undefined behaviour.
#define ENGINE_GL_DECLARE(type, name) type name = nullptr;
    // Members follow the order of the rows. The helper macro is dropped right after this use,
    // while the list itself stays defined for files that include this header.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

    // Fills the table from the current context; false with the first missing name.
    bool load(std::string& missing);
};

} // namespace engine
