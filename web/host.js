// The page's host: what the game's host activity is on a phone. Every request the
// game makes reaches request() (method, JNI signature, arguments); it is logged to
// the console and kept in window.shyglimpse.hostRequests. Shares go to the browser's
// share sheet (or the clipboard and the share page), web views open the maker's page
// in a new tab, the ranking shows the player's progress from the save, and the two
// questions are answered as a page can. Every address comes from the build (build.js).
(function () {
  'use strict';

  const record = window.shyglimpse;
  const build = window.shyglimpseBuild;

  function note(line) {
    record.log.push(line);
    console.log(line);
  }

  // noopener: the opened page gets no handle on the game's window.
  function openTab(address) {
    window.open(address, '_blank', 'noopener');
  }

  // Without a share sheet: the text on the clipboard, and the share page with it in a new tab.
  function shareWithoutSheet(text) {
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(error => note(`host: the share text was not copied: ${error.message}`));
    openTab(`${build.sharePage}?text=${encodeURIComponent(text)}`);
  }

  // The picture the game names: a capture in the saves folder (an absolute path) or a
  // resource ("images/share_image.png"), which the data set may leave to be fetched
  // from resources/ when it is shared. Null when there is no such picture.
  async function pictureFile(path) {
    const name = path.split('/').pop();
    const bytes = record.readFile(path.startsWith('/') ? path : `/Resources/${path}`);
    if (bytes)
      return new File([bytes], name, { type: 'image/png' });
    if (path.startsWith('/'))
      return null;
    const response = await fetch(`resources/${path}`);
    return response.ok ? new File([await response.blob()], name, { type: 'image/png' }) : null;
  }

  async function share(text, picture) {
    const message = text || '';
    if (!navigator.share) {
      shareWithoutSheet(message);
      return;
    }
    const file = picture ? await pictureFile(picture).catch(() => null) : null;
    const withFile = { text: message, files: file ? [file] : [] };
    const data = file && navigator.canShare && navigator.canShare(withFile) ? withFile : { text: message };
    try {
      await navigator.share(data);
    } catch (error) {
      // The player closing the sheet is an answer, not a failure.
      if (error.name !== 'AbortError')
        shareWithoutSheet(message);
    }
  }

  function showProgress() {
    const progress = Module._shyglimpse_progress ? JSON.parse(Module.UTF8ToString(Module._shyglimpse_progress())) : null;
    if (!progress)
      return;
    document.getElementById('progress-unlocked').textContent =
      `Stages unlocked: ${progress.unlocked} of ${progress.stages}`;
    document.getElementById('progress-cleared').textContent =
      `Stages cleared: ${progress.cleared.length ? progress.cleared.join(', ') : 'none yet'}`;
    document.getElementById('progress').hidden = false;
  }

  // By method: what the page does; the result is the answer of a boolean method.
  const handlers = {
    launchTwitter: ([, , text]) => share(text),
    launchTwitterWithMessage: ([text]) => share(text),
    launchTwitterWithImage: ([text, picture]) => share(text, picture),
    oauthLaunchTwitterWithMessage: ([text]) => share(text),
    oauthLaunchTwitterWithImage: ([text, picture]) => share(text, picture),
    // The game names a page ("zantro_appinfo", the maker's apps); the page opens the maker's.
    launchWebView: () => openTab(build.makerPage),
    addWebView: () => openTab(build.makerPage),
    rankingShowLeaderBoard: () => showProgress(),
    getIsConnected: () => navigator.onLine,
    // A page has no store to ask for a review in.
    showPopAdReviewRequestWithTag: () => false,
  };

  window.shyglimpseHost = {
    request(method, signature, args, wantsAnswer) {
      record.hostRequests.push({ method, signature, arguments: args });
      console.log(`host: ${method} ${signature} ${JSON.stringify(args)}`);
      const handler = handlers[method];
      const answer = handler ? handler(args) : undefined;
      return wantsAnswer ? answer === true : false;
    },
  };

  for (const button of document.querySelectorAll('[data-close]'))
    button.addEventListener('click', () => { document.getElementById(button.dataset.close).hidden = true; });
})();
