// Compiled with the include directories of the game: it sees its own folder and
// the engine core, and no backend or program.

#if !__has_include("GameScene.h") || !__has_include("Bridge/JavaHost.h") || !__has_include("engine/scene/Node.h")
#error "the game does not see itself and the engine core"
#endif
#if __has_include("engine/backends/headless/HeadlessRunner.h") || __has_include("engine/backends/desktop/GLRenderer.h")
#error "the game sees a backend"
#endif
#if __has_include("ScriptPlayer.h") || __has_include("desktop/ScriptPlayer.h")
#error "the game sees the program"
#endif
