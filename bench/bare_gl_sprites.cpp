// The ceiling for the bunnymark: the same frames with nothing between the sprites and
// OpenGL ES 2. N textured, blended 8 x 8 pixel quads of the bunnymark's atlas (its
// pictures side by side, sprite i showing picture i modulo their count) in a 640 x 480
// window, moving as the bunnymark's do (whole pixels, bouncing off the edges, fixed
// 1/60 s steps), sampled at the nearest texel, their vertices written and uploaded
// every frame, drawn with a static index buffer in draws of 4,096 quads, each flushed
// at once. Like the engine's renderer it keeps one frame in flight (its next frame's
// vertices are written while the last is rasterised), which is also what stops an
// off-screen window from queueing frames without bound.
//
// With --points each sprite is one point of 8 pixels instead of two triangles, as the
// engine draws small squares one texel a pixel: one vertex a sprite instead of four, the
// texture read where gl_PointCoord falls, drawn with glDrawArrays.
//
// Plain C++ on SDL2, libpng and GLES 2, no engine code: what any program drawing these
// sprites could reach on this driver, the bound the engine's sprite path is measured
// against.
//
//   bare_gl_sprites [--points] SPRITES [SECONDS] [ATLAS_PNG]
// Prints "fps=<rate>" over SECONDS (default 3) after one second of warm-up. Runs off
// screen unless SDL_VIDEODRIVER says otherwise; fix LP_NUM_THREADS for repeatable numbers.

#include <SDL.h>
#include <SDL_opengles2.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSide = 8;
// Flushed draws of this many quads let llvmpipe's threads fill one part of the frame
// while the next is set up: on this driver the fastest of the sizes tried (1,024, 4,096,
// and 16,384, the most 16-bit indices reach, flushed only at the end).
constexpr std::size_t kQuadsPerDraw = 4096;

struct Vertex {
    float x, y, u, v;
};

struct Sprite {
    float x, y, dx, dy; // pixels, pixels per second
};

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position.x / 320.0 - 1.0, a_position.y / 240.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
})";

// A point's centre and the u of its picture's left edge; gl_PointCoord runs across from
// the left and down from the top, as v does on the atlas.
const char* const kPointVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform float u_pictureWidth;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position.x / 320.0 - 1.0, a_position.y / 240.0 - 1.0, 0.0, 1.0);
    gl_PointSize = 8.0;
    v_texCoord = a_texCoord;
})";

const char* const kPointFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_pictureWidth;
void main() {
    gl_FragColor = texture2D(u_texture, vec2(v_texCoord.x + gl_PointCoord.x * u_pictureWidth, gl_PointCoord.y));
})";

const char* const kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
})";

// The entry points, loaded through SDL as the engine loads its own.
struct Gl {
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLBLENDFUNCPROC BlendFunc;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLCLEARPROC Clear;
    PFNGLCLEARCOLORPROC ClearColor;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLDRAWARRAYSPROC DrawArrays;
    PFNGLDRAWELEMENTSPROC DrawElements;
    PFNGLENABLEPROC Enable;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    PFNGLFINISHPROC Finish;
    PFNGLFLUSHPROC Flush;
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLGENTEXTURESPROC GenTextures;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLTEXIMAGE2DPROC TexImage2D;
    PFNGLTEXPARAMETERIPROC TexParameteri;
    PFNGLUNIFORM1FPROC Uniform1f;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLVIEWPORTPROC Viewport;
};

template <typename Function>
bool load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

bool loadGl(Gl& gl)
{
    return load(gl.ActiveTexture, "glActiveTexture") && load(gl.AttachShader, "glAttachShader")
           && load(gl.BindAttribLocation, "glBindAttribLocation") && load(gl.BindBuffer, "glBindBuffer")
           && load(gl.BindTexture, "glBindTexture") && load(gl.BlendFunc, "glBlendFunc")
           && load(gl.BufferData, "glBufferData") && load(gl.Clear, "glClear") && load(gl.ClearColor, "glClearColor")
           && load(gl.CompileShader, "glCompileShader") && load(gl.CreateProgram, "glCreateProgram")
           && load(gl.CreateShader, "glCreateShader") && load(gl.DrawArrays, "glDrawArrays")
           && load(gl.DrawElements, "glDrawElements")
           && load(gl.Enable, "glEnable") && load(gl.EnableVertexAttribArray, "glEnableVertexAttribArray")
           && load(gl.Finish, "glFinish") && load(gl.Flush, "glFlush") && load(gl.GenBuffers, "glGenBuffers")
           && load(gl.GenTextures, "glGenTextures") && load(gl.GetProgramiv, "glGetProgramiv")
           && load(gl.GetShaderiv, "glGetShaderiv") && load(gl.GetUniformLocation, "glGetUniformLocation")
           && load(gl.LinkProgram, "glLinkProgram")
           && load(gl.ShaderSource, "glShaderSource") && load(gl.TexImage2D, "glTexImage2D")
           && load(gl.TexParameteri, "glTexParameteri") && load(gl.Uniform1f, "glUniform1f")
           && load(gl.UseProgram, "glUseProgram")
           && load(gl.VertexAttribPointer, "glVertexAttribPointer") && load(gl.Viewport, "glViewport");
}

GLuint compile(const Gl& gl, GLenum kind, const char* source)
{
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled ? shader : 0;
}

GLuint buildProgram(const Gl& gl, bool points)
{
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, points ? kPointVertexShader : kVertexShader);
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, points ? kPointFragmentShader : kFragmentShader);
    if (!vertex || !fragment)
        return 0;
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.BindAttribLocation(program, 0, "a_position");
    gl.BindAttribLocation(program, 1, "a_texCoord");
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// The atlas as premultiplied RGBA, as the engine uploads it; its pictures are its
// 8 x 8 squares from the left. Returns how many there are, 0 when it cannot be read.
int uploadAtlas(const Gl& gl, const char* path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || image.height != kSide
        || image.width < kSide)
        return 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * pixels[i + 3] + 127) / 255);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), kSide, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels.data());
    return static_cast<int>(image.width) / kSide;
}

void move(std::vector<Sprite>& sprites, float seconds)
{
    constexpr float right = kWidth - kSide, top = kHeight - kSide;
    for (Sprite& s : sprites) {
        s.x += s.dx * seconds;
        s.y += s.dy * seconds;
        if (s.x < 0 || s.x > right) {
            s.dx = -s.dx;
            s.x = std::clamp(s.x, 0.0f, right);
        }
        if (s.y < 0 || s.y > top) {
            s.dy = -s.dy;
            s.y = std::clamp(s.y, 0.0f, top);
        }
    }
}

void writeQuads(const std::vector<Sprite>& sprites, int pictures, Vertex* out)
{
    const float width = 1.0f / static_cast<float>(pictures);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const float x = std::nearbyint(s.x), y = std::nearbyint(s.y);
        const float left = static_cast<float>(i % static_cast<std::size_t>(pictures)) * width;
        out[0] = {x, y, left, 1};
        out[1] = {x + kSide, y, left + width, 1};
        out[2] = {x, y + kSide, left, 0};
        out[3] = {x + kSide, y + kSide, left + width, 0};
        out += 4;
    }
}

void writePoints(const std::vector<Sprite>& sprites, int pictures, Vertex* out)
{
    const float width = 1.0f / static_cast<float>(pictures);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const float left = static_cast<float>(i % static_cast<std::size_t>(pictures)) * width;
        out[i] = {std::nearbyint(s.x) + kSide / 2, std::nearbyint(s.y) + kSide / 2, left, 0};
    }
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "bare_gl_sprites: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool points = argc > 1 && std::string(argv[1]) == "--points";
    if (points) {
        --argc;
        ++argv;
    }
    if (argc < 2 || std::atol(argv[1]) <= 0)
        return fail("usage: bare_gl_sprites [--points] SPRITES [SECONDS] [ATLAS_PNG]");
    const auto count = static_cast<std::size_t>(std::atol(argv[1]));
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    const std::string atlas = argc > 3 ? argv[3] : std::string(SHYGLIMPSE_DRAW_BENCH_DIR) + "/bunnies.png";

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare_gl_sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    if (!window)
        return fail(std::string("no window: ") + SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    Gl gl{};
    if (!context || !loadGl(gl))
        return fail(std::string("no GLES 2 context: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(0);

    const GLuint program = buildProgram(gl, points);
    if (!program)
        return fail("the shaders do not build");
    const int pictures = uploadAtlas(gl, atlas.c_str());
    if (pictures == 0)
        return fail("cannot read the atlas '" + atlas + "' (a PNG 8 pixels high)");
    gl.UseProgram(program);
    gl.Uniform1f(gl.GetUniformLocation(program, "u_pictureWidth"), 1.0f / static_cast<float>(pictures));
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.ClearColor(0, 0, 0, 1);

    std::vector<GLushort> indices(kQuadsPerDraw * 6);
    for (std::size_t quad = 0; quad < kQuadsPerDraw; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 3),
                                     first, static_cast<GLushort>(first + 3), static_cast<GLushort>(first + 2)};
        std::copy(corners, corners + 6, indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    GLuint buffers[2] = {};
    gl.GenBuffers(2, buffers);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth - kSide), y(0, kHeight - kSide), speed(-120, 120);
    std::vector<Sprite> sprites(count);
    for (Sprite& s : sprites)
        s = {std::round(x(random)), std::round(y(random)), speed(random), speed(random)};
    std::vector<Vertex> vertices(count * (points ? 1 : 4));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point countFrom = start + std::chrono::seconds(1);
    const Clock::time_point end =
        countFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t frames = 0;
    Clock::time_point counted = countFrom;
    bool counting = false;
    for (Clock::time_point now = start; now < end; now = Clock::now()) {
        if (!counting && now >= countFrom) {
            counting = true;
            counted = now;
            frames = 0;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        move(sprites, 1.0f / 60);
        if (points)
            writePoints(sprites, pictures, vertices.data());
        else
            writeQuads(sprites, pictures, vertices.data());
        // The last frame is done: its buffer can be replaced without a copy.
        gl.Finish();
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                      GL_STREAM_DRAW);
        for (std::size_t done = 0; done < count; done += kQuadsPerDraw) {
            const std::size_t quads = std::min(kQuadsPerDraw, count - done);
            const auto* base = reinterpret_cast<const char*>(done * (points ? 1 : 4) * sizeof(Vertex));
            gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base);
            gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + 2 * sizeof(float));
            if (points)
                gl.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(quads));
            else
                gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            gl.Flush();
        }
        SDL_GL_SwapWindow(window);
        ++frames;
    }
    gl.Finish();
    const double elapsed = std::chrono::duration<double>(Clock::now() - counted).count();
    std::printf("fps=%.2f sprites=%zu seconds=%.2f\n", static_cast<double>(frames) / elapsed, count, elapsed);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
