// Joins the page's ES modules into one classic script, for the page opened
// from the disk: Chromium loads no module script from a file:// address
// (its origin, null, passes no CORS check), while a classic script of the
// page's own folder runs under the page's policy as it is.
//
//   node join_page_modules.mjs OUT.js MODULE.js...
//
// Each module becomes a function whose result holds what it exports, run
// once, after the modules it imports. The modules keep to the forms this
// reads, and anything else stops the build:
//   import { a, b as c } from './name.js';     one line, at the top
//   export function f / export async function f / export const c / export class C
// No module exports a `let` (an import would not see it change) and no two
// import each other, directly or not: an import is a value, not a live
// binding, once joined.
import fs from 'node:fs';
import path from 'node:path';

const [output, ...inputs] = process.argv.slice(2);
if (!output || inputs.length === 0) {
  console.error('usage: node join_page_modules.mjs OUT.js MODULE.js...');
  process.exit(2);
}

function fail(file, text) {
  console.error(file + ': ' + text);
  process.exit(1);
}

const modules = new Map();  // file name -> {name, imports: [{from, names}], exports, body}
for (const input of inputs) {
  const file = path.basename(input);
  const imports = [];
  const exports = [];
  const body = fs.readFileSync(input, 'utf8').split('\n').map((line, i) => {
    const where = file + ':' + (i + 1);
    if (/^\s*import\b/.test(line) || /\bimport\.meta\b/.test(line)) {
      const match = /^import \{([^}]*)\} from '\.\/([\w-]+\.js)';$/.exec(line);
      if (!match) fail(where, 'an import this does not join: ' + line);
      const names = match[1].split(',').map((name) => name.trim()).filter((name) => name !== '').map((name) => {
        const parts = /^([A-Za-z_$][\w$]*)(?: as ([A-Za-z_$][\w$]*))?$/.exec(name);
        if (!parts) fail(where, 'an imported name this does not join: ' + name);
        return parts[2] ? parts[1] + ': ' + parts[2] : parts[1];
      });
      imports.push({ from: match[2], names });
      return '';
    }
    if (/^\s*export\b/.test(line)) {
      const match = /^export ((?:async )?function\*? |const |class )([A-Za-z_$][\w$]*)/.exec(line);
      if (!match) fail(where, 'an export this does not join: ' + line);
      exports.push(match[2]);
      return line.slice('export '.length);
    }
    return line;
  }).join('\n');
  modules.set(file, { name: 'module_' + file.replace(/\W/g, '_'), imports, exports, body });
}

// The modules in an order where each comes after those it imports.
const order = [];
const state = new Map();  // file -> 'joining' | 'joined'
function visit(file, from) {
  if (!modules.has(file)) fail(from, 'imports ' + file + ', which is not among the modules');
  if (state.get(file) === 'joined') return;
  if (state.get(file) === 'joining') fail(from, 'imports ' + file + ', which imports it in turn');
  state.set(file, 'joining');
  for (const { from: imported } of modules.get(file).imports) visit(imported, file);
  state.set(file, 'joined');
  order.push(file);
}
for (const file of modules.keys()) visit(file, file);

const parts = ['// The page\'s modules joined into one script, for the page opened from the disk.', '(() => {'];
for (const file of order) {
  const module = modules.get(file);
  parts.push(`// ---- ${file}`, `const ${module.name} = (() => {`, '\'use strict\';');
  for (const { from, names } of module.imports) parts.push(`const { ${names.join(', ')} } = ${modules.get(from).name};`);
  parts.push(module.body, `return { ${module.exports.join(', ')} };`, '})();');
}
parts.push('})();', '');
fs.writeFileSync(output, parts.join('\n'));
