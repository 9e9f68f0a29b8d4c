// Test probe added to the page by the desktop host when QUORVEL_TEST_SCRIPT names this file.
// It reports on standard error (through the host) what the page sees: its load, a command's
// answer, a refused plugin command, a refused navigation and every event delivered to it.
(() => {
  const log = (text) => window.webkit.messageHandlers.quorvelTest.postMessage(String(text));
  const invoke = (cmd, args) =>
    window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ cmd, args: args ?? {} }));
  // For probes added after this one.
  window.__quorvelProbe = { log, invoke };

  // Wrap whatever event entry point the page installs, before or after this script.
  let inner = window.__QUORVEL_EVENT__;
  Object.defineProperty(window, '__QUORVEL_EVENT__', {
    configurable: true,
    get() {
      return (name, payload) => {
        log('event ' + name + ' ' + JSON.stringify(payload));
        if (typeof inner === 'function') inner(name, payload);
      };
    },
    set(value) { inner = value; },
  });

  const keys = ['ok', 'value', 'error'];
  // Listen before the page's own script does, so a link from the first start is not missed.
  (async () => {
    for (const event of ['payment-success', 'payment-cancel']) {
      const id = await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: 0 });
      log('listening ' + event + ' ' + JSON.stringify(id, keys));
    }
  })();

  window.addEventListener('DOMContentLoaded', async () => {
    log('loaded ' + window.location.href);
    log('command ' + JSON.stringify(await invoke('get_manuscripts'), keys));
    log('refused ' + JSON.stringify(await invoke('plugin:fs|read', { rid: 1, len: 1 }), keys));
    // A navigation away from the app is refused: the page stays and keeps running.
    window.location.href = 'https://example.invalid/';
    setTimeout(() => log('still at ' + window.location.href), 1000);
  });
})();
