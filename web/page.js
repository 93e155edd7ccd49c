// The page around the game's canvas. Before the program starts it turns the
// address's query into the program's options (script, seed, scene, ticks), fetches
// the script into the file system and loads the saved progress from IndexedDB.
// It keeps window.shyglimpse, the run's record that the engine fills and tests
// read, stores the saves again when the game asks, and starts the sound on the
// first tap, as browsers require.
(function () {
  'use strict';

  const record = {
    trace: [],
    hostRequests: [],
    ready: false,
    firstFrameMs: null,
    script: null,
    savesPending: 0,
    log: [],
    // A file of the program's file system (a script's screenshot, the saves), or null.
    readFile(path) {
      try {
        return Module.FS.readFile(path);
      } catch (error) {
        return null;
      }
    },
    // The running scene's tree as the program's `dump` writes it, or null before the game runs.
    dumpScene() {
      if (!Module._shyglimpse_dump_scene || !Module._shyglimpse_dump_scene())
        return null;
      return JSON.parse(new TextDecoder().decode(record.readFile('/tmp/scene.json')));
    },
  };
  window.shyglimpse = record;

  function note(line) {
    record.log.push(line);
    console.log(line);
  }

  const saveFolder = '/save';
  const scriptFolder = '/script';
  const query = new URLSearchParams(window.location.search);
  const args = [];
  const scriptAddress = query.get('script');
  let scriptText = null;
  if (scriptAddress) {
    record.script = { done: false, exitCode: null, message: '' };
    const name = scriptAddress.split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_') || 'script.txt';
    const scriptFile = `${scriptFolder}/${name}`;
    args.push('--script', scriptFile);
    // Fetched while the wasm loads; written before the program starts. A script
    // that cannot be fetched is missing, and the program says so.
    scriptText = fetch(scriptAddress, { cache: 'no-store' })
      .then(response => {
        if (!response.ok)
          throw new Error(`HTTP ${response.status}`);
        return response.text();
      })
      .then(text => ({ file: scriptFile, text }))
      .catch(error => {
        note(`page: cannot fetch script '${scriptAddress}': ${error.message}`);
        return null;
      });
  }
  for (const [key, option] of [['seed', '--seed'], ['scene', '--scene'], ['ticks', '--ticks']]) {
    const value = query.get(key);
    if (value !== null)
      args.push(option, value);
  }

  // One sync at a time: a store asked for during a sync waits for the next one,
  // which covers every store asked for meanwhile.
  let syncing = false;
  let waiting = 0;
  function syncSaves() {
    if (syncing || waiting === 0)
      return;
    syncing = true;
    const covered = waiting;
    waiting = 0;
    Module.FS.syncfs(false, error => {
      if (error)
        note(`page: the saves were not stored in IndexedDB: ${error}`);
      syncing = false;
      record.savesPending -= covered;
      syncSaves();
    });
  }
  window.shyglimpseStorage = {
    store() {
      record.savesPending += 1;
      waiting += 1;
      syncSaves();
    },
  };

  function loadSaves() {
    const FS = Module.FS;
    FS.mkdir(saveFolder);
    FS.mount(Module.IDBFS, {}, saveFolder);
    Module.addRunDependency('saves');
    FS.syncfs(true, error => {
      if (error)
        note(`page: the saves could not be read from IndexedDB: ${error}`);
      Module.removeRunDependency('saves');
    });
  }

  function writeScript() {
    if (!scriptText)
      return;
    Module.addRunDependency('script');
    scriptText.then(script => {
      if (script) {
        Module.FS.mkdirTree(scriptFolder);
        Module.FS.writeFile(script.file, script.text);
      }
      Module.removeRunDependency('script');
    });
  }

  // Browsers keep sound off until the page is touched; SDL made its audio context already.
  // SDL's own resume waits for a touchstart, which browsers do not count as a tap on a
  // touch screen; the end of the touch (or a press of the mouse or a key) does.
  function startSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context)
      return;
    if (context.state === 'suspended')
      context.resume();
    for (const type of ['pointerdown', 'touchend', 'keydown'])
      document.removeEventListener(type, startSound, true);
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    document.addEventListener(type, startSound, true);

  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', event => {
    note('page: the WebGL context was lost');
    event.preventDefault();
  });

  window.Module = {
    canvas,
    arguments: args,
    preRun: [loadSaves, writeScript],
    print: line => console.log(line),
    printErr: line => console.warn(line),
  };
})();
