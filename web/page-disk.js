// Opened from the disk, the page's modules may not load (Chromium loads no
// module script from a file:// address): the same modules joined into one
// script, page-joined.js, then run in their place.
'use strict';
(() => {
  if (globalThis.zukPageStarted || location.protocol !== 'file:') return;
  const script = document.createElement('script');
  script.src = 'page-joined.js';
  document.head.append(script);
})();
