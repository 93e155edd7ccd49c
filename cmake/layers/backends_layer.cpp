// Compiled with the include directories of a backend: it sees the backends and
// the engine core, and no game or program.

#if !__has_include("engine/backends/headless/HeadlessRunner.h") || !__has_include("engine/scene/Node.h")
#error "a backend does not see the backends and the engine core"
#endif
#if __has_include("GameScene.h") || __has_include("Classes/GameScene.h")
#error "a backend sees the game"
#endif
#if __has_include("ScriptPlayer.h") || __has_include("desktop/ScriptPlayer.h")
#error "a backend sees the program"
#endif
