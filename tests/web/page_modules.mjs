// The page's modules as the site serves them, for tests of modules that import the palette and
// twips made at build time (look.js): web/page copied to a temporary folder with look.js made
// there by web/look_constants.py.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const source = fileURLToPath(new URL('../..', import.meta.url));
let site = null;

export async function pageModule(name) {
  if (site === null) {
    site = mkdtempSync(join(tmpdir(), 'dokasuka-page-'));
    cpSync(join(source, 'web/page'), site, { recursive: true });
    cpSync(join(source, 'web/package.json'), join(site, 'package.json'));
    execFileSync('python3', [join(source, 'web/look_constants.py'), source, site]);
  }
  return import(pathToFileURL(join(site, name)).href);
}
