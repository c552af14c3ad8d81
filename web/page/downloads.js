// The download links: each offers one file that zukpal wrote, under the
// name the command line gave it, until it is withdrawn and its bytes let go.
// A link offered with what it was made of (`madeOf`, a function that says
// it now) is withdrawn as soon as that changes: no download is ever of
// files or options that no longer stand.
import { $ } from './dom.js';
import { bytesText } from './words.js';

const urls = new Map();  // link id -> its object URL
const made = new Map();  // link id -> {was, now}: what it was made of, and what that is now

export function offer(id, blob, name, what, madeOf = null) {
  const link = $(id);
  if (urls.has(id)) URL.revokeObjectURL(urls.get(id));
  const url = URL.createObjectURL(blob);
  urls.set(id, url);
  if (madeOf) made.set(id, { was: madeOf(), now: madeOf });
  else made.delete(id);
  link.href = url;
  link.download = name;
  link.textContent = 'Download ' + what + ' ' + name + ' (' + bytesText(blob.size) + ')';
  link.hidden = false;
}

// Takes a download away, and lets its bytes go.
export function withdraw(...ids) {
  for (const id of ids) {
    if (urls.has(id)) URL.revokeObjectURL(urls.get(id));
    urls.delete(id);
    made.delete(id);
    $(id).removeAttribute('href');
    $(id).hidden = true;
  }
}

// Withdraws each link whose files or options have changed since it was
// made; the ids withdrawn.
export function withdrawStale() {
  const stale = [...made].filter(([, { was, now }]) => now() !== was).map(([id]) => id);
  withdraw(...stale);
  return stale;
}

export function offerRemap(offered) {
  $('remap').setAttribute('aria-disabled', offered ? 'false' : 'true');
}
