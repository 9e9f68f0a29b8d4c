// Added after page_probe.js for the development build with the fake services: signs in through
// the fake identity provider, then opens the fake checkout, whose approval comes back as a
// quorvel:// link.
(() => {
  const { log, invoke } = window.__quorvelProbe;
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  window.addEventListener('DOMContentLoaded', async () => {
    await invoke('auth_login');
    let token = null;
    for (let tries = 0; tries < 300 && !token; ++tries) {
      const state = await invoke('get_auth_state');
      token = state.ok ? state.value.access_token : null;
      if (!token) await pause(100);
    }
    log(token ? 'signed in' : 'not signed in');
    const checkout = await invoke('create_checkout_session', { accessToken: token, packageId: 'pack_1' });
    log('checkout ' + JSON.stringify(checkout.value));
    const opened = await invoke('plugin:opener|open_url', { url: checkout.value });
    log('opened ' + JSON.stringify(opened));
  });
})();
