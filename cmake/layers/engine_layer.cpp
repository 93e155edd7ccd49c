// Compiled with the include directories of the engine core alone: it sees its
// own modules, and no backend, game or program.

#if !__has_include("engine/scene/Node.h") || !__has_include("engine/renderer.h")
#error "the engine core does not see its own modules"
#endif
#if __has_include("engine/backends/headless/HeadlessRunner.h") || __has_include("engine/backends/desktop/GLRenderer.h")
#error "the engine core sees a backend"
#endif
#if __has_include("GameScene.h") || __has_include("Classes/GameScene.h")
#error "the engine sees the game"
#endif
#if __has_include("ScriptPlayer.h") || __has_include("desktop/ScriptPlayer.h")
#error "the engine sees the program"
#endif
