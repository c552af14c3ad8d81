// The download links: each offers one file that zukpal wrote, under the
// name the command line gave it, until it is withdrawn and its bytes let go.
import { $ } from './dom.js';

const urls = new Map();  // link id -> its object URL

export function offer(id, blob, name, what) {
  const link = $(id);
  if (urls.has(id)) URL.revokeObjectURL(urls.get(id));
  const url = URL.createObjectURL(blob);
  urls.set(id, url);
  link.href = url;
  link.download = name;
  link.textContent = 'Download ' + what + ' ' + name + ' (' + blob.size.toLocaleString('en') + ' bytes)';
  link.hidden = false;
}

// Takes a download away, and lets its bytes go.
export function withdraw(...ids) {
  for (const id of ids) {
    if (urls.has(id)) URL.revokeObjectURL(urls.get(id));
    urls.delete(id);
    $(id).removeAttribute('href');
    $(id).hidden = true;
  }
}

export function offerRemap(offered) {
  $('remap').setAttribute('aria-disabled', offered ? 'false' : 'true');
}
