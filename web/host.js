// The page's host: what the game's host activity is on a phone. Every request the
// game makes reaches request() (method, JNI signature, arguments); it is logged to
// the console and kept in window.shyglimpse.hostRequests. Share texts and web views
// are shown in the page; the two questions are answered as a page can.
(function () {
  'use strict';

  const record = window.shyglimpse;

  function show(panelId) {
    document.getElementById(panelId).hidden = false;
  }

  function hide(panelId) {
    document.getElementById(panelId).hidden = true;
  }

  function share(text, image) {
    document.getElementById('share-text').textContent = text || '';
    document.getElementById('share-image').textContent = image ? `with the picture ${image}` : '';
    show('share');
  }

  function openWebView(address) {
    const link = document.getElementById('webview-address');
    link.textContent = address || '';
    if (/^https?:\/\//.test(address || ''))
      link.href = address;
    else
      link.removeAttribute('href');
    show('webview');
  }

  // By method: what the page does; the result is the answer of a boolean method.
  const handlers = {
    launchTwitter: ([, , text]) => share(text),
    launchTwitterWithMessage: ([text]) => share(text),
    launchTwitterWithImage: ([text, image]) => share(text, image),
    oauthLaunchTwitterWithMessage: ([text]) => share(text),
    oauthLaunchTwitterWithImage: ([text, image]) => share(text, image),
    launchWebView: ([address]) => openWebView(address),
    addWebView: ([address]) => openWebView(address),
    closeWebView: () => hide('webview'),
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
    button.addEventListener('click', () => hide(button.dataset.close));
})();
