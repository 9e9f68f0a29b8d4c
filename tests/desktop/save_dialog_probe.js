// Added after page_probe.js by the save-dialog part of the desktop test: three save dialogs as
// the PDF export opens them, one after another; the test answers each from outside (xdotool)
// and reads the chosen paths from the log.
(() => {
  const { log, invoke } = window.__quorvelProbe;

  window.addEventListener('DOMContentLoaded', async () => {
    for (let n = 1; n <= 3; ++n) {
      const options = { filters: [{ name: 'PDF', extensions: ['pdf'] }], defaultPath: 'Harbour – Standard Analysis.pdf' };
      const chosen = await invoke('plugin:dialog|save', { options });
      log('saved ' + n + ' ' + JSON.stringify(chosen, ['ok', 'value', 'error']));
    }
  });
})();
