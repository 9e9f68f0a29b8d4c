// Scripts the shell adds to the app's page.
#pragma once

namespace quorvel::shell::desktop {

// The opener's clicked-link script: a primary-button click on a link that nothing has handled,
// without Meta or Alt, whose target is "_blank" or made with Ctrl or Shift, to an http, https,
// mailto or tel address, opens in the system browser instead; every other click stays the page's.
inline constexpr const char* CLICKED_LINK_SCRIPT = R"js(
(() => {
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest('a') : null;
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(link.href, window.location.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    event.preventDefault();
    window.webkit.messageHandlers.ipc.postMessage(
      JSON.stringify({ cmd: 'plugin:opener|open_url', args: { url: url.href } }));
  });
})();
)js";

// Called with the arguments name and payload (the payload as JSON text), never spliced in.
inline constexpr const char* DELIVER_EVENT_SCRIPT =
    "if (typeof window.__QUORVEL_EVENT__ === 'function')"
    " window.__QUORVEL_EVENT__(name, JSON.parse(payload));";

}  // namespace quorvel::shell::desktop
