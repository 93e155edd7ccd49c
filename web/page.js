// The page around the game's canvas. Before the program starts it turns the
// address's query into the program's options (script, seed, scene, ticks) and the
// canvas's size into the frame the game lays itself out for, downloads the program
// and its data set while its indicator shows how much has arrived, fetches the
// script into the file system and loads the saved progress from IndexedDB.
// It keeps window.shyglimpse, the run's record that the engine fills and tests
// read, stores the saves again when the game asks, and starts the sound on the
// first tap, as browsers require.
(function () {
  'use strict';

  const build = window.shyglimpseBuild;
  const record = {
    version: build.version,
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
  const canvas = document.getElementById('canvas');
  // The launch lays the game out for the screen it has, as on a phone: the canvas in
  // device pixels is the frame. A window wider than tall (a desktop browser) keeps
  // the program's portrait frame, shown in the middle; later resizes letterbox it.
  const frame = launchFrame(canvas);
  if (frame)
    args.push('--frame-size', frame);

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

  canvas.addEventListener('webglcontextlost', event => {
    note('page: the WebGL context was lost');
    event.preventDefault();
  });

  for (const element of document.querySelectorAll('.version-number'))
    element.textContent = build.version;
  const loading = startLoading();
  window.addEventListener('shyglimpse-ready', () => { document.getElementById('loading').hidden = true; });

  window.Module = {
    canvas,
    arguments: args,
    preRun: [loadSaves, writeScript],
    print: line => console.log(line),
    printErr: line => console.warn(line),
    // The program is compiled while it downloads, beside the data set.
    instantiateWasm(imports, receive) {
      loading.program
        .then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
        .catch(failLoading);
      return {};
    },
    // Asked for when shyglimpse.js runs, which is only once the data set is in.
    getPreloadedPackage: () => loading.dataSet,
  };

  function launchFrame(element) {
    const box = element.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    // Whole pixels as SDL sizes the canvas's drawing buffer, so that the frame is that buffer.
    const width = Math.floor(box.width * ratio);
    const height = Math.floor(box.height * ratio);
    return width > 0 && width < height ? `${width}x${height}` : null;
  }

  // Fetches the program and the data set at once; the indicator counts their bytes as
  // they arrive (after decompression, against the sizes the build wrote down).
  function startLoading() {
    const bar = document.getElementById('loading-bar');
    const text = document.getElementById('loading-text');
    const indicator = document.getElementById('loading');
    const expected = build.files['shyglimpse.wasm'] + build.files['shyglimpse.data'];
    let arrived = 0;
    const counted = (name, type) => window.shyglimpseDownloads[name].then(response => {
      if (!response.ok)
        throw new Error(`${name}: HTTP ${response.status}`);
      const reader = response.body.getReader();
      const body = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          arrived += value.byteLength;
          const percent = Math.min(100, Math.floor(arrived * 100 / expected));
          bar.style.width = `${percent}%`;
          text.textContent = `Loading… ${percent} %`;
          indicator.setAttribute('aria-valuenow', String(percent));
          controller.enqueue(value);
        },
      });
      return new Response(body, { headers: { 'Content-Type': type } });
    });
    const state = {
      program: counted('shyglimpse.wasm', 'application/wasm').then(response => WebAssembly.compileStreaming(response)),
      dataSet: null,
    };
    state.program.catch(failLoading);
    counted('shyglimpse.data', 'application/octet-stream')
      .then(response => response.arrayBuffer())
      .then(data => {
        state.dataSet = data;
        const script = document.createElement('script');
        script.src = 'shyglimpse.js';
        script.onerror = () => failLoading(new Error('shyglimpse.js could not be loaded'));
        document.body.appendChild(script);
      })
      .catch(failLoading);
    return state;
  }

  function failLoading(error) {
    note(`page: the game could not be loaded: ${error.message}`);
    document.getElementById('loading-text').textContent = `The game could not be loaded (${error.message}). Reload the page to try again.`;
  }
})();
