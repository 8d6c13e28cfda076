// The WebAssembly build under Node: the bundled walkthrough and every stored script replay to
// exactly their golden transcripts, and the game's number texts agree with the engine's own
// shortest round trip. Usage: node golden_check.js SITE_DIR SOURCE_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [site, source] = process.argv.slice(2);
const createDokasuka = require(path.resolve(site, 'dokasuka.js'));

// The engine writes large and small numbers with an exponent; the game never does.
function plainText(value) {
  if (Object.is(value, -0)) return '0';
  // From 2^53 on the game writes the exact whole number, which BigInt gives.
  if (Math.abs(value) >= 2 ** 53) return BigInt(value).toString();
  const text = String(value);
  const m = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!m) return text;
  const [, sign, lead, rest = '', exp] = m;
  const digits = lead + rest;
  const e = Number(exp);
  return sign + '0.' + '0'.repeat(-e - 1) + digits;
}

function numberValues() {
  const values = [0.1, 0.2, 0.3, 1 / 3, 0.1 + 0.2, 1e-7, 1e-5, 123.456, 1e15, 1e16, 1e17, 1e21,
    1e22, 1e23, 1e300, 2.675, 4.35, -5, 95, 600, 2 ** 53 + 2];
  // A fixed sequence (xorshift) of bit patterns and money amounts.
  let s = 0x2026_1212n;
  const next = () => {
    s ^= (s << 13n) & 0xffff_ffff_ffff_ffffn;
    s ^= s >> 7n;
    s ^= (s << 17n) & 0xffff_ffff_ffff_ffffn;
    return s;
  };
  const view = new DataView(new ArrayBuffer(8));
  for (let i = 0; i < 3000; ++i) {
    view.setBigUint64(0, next());
    const d = view.getFloat64(0);
    if (Number.isFinite(d) && Math.abs(d) > 1e-300 && Math.abs(d) < 1e300) values.push(d);
    values.push(Number(next() % 2000000n) / 64 - 15625);
  }
  return values;
}

createDokasuka({ wasmBinary: fs.readFileSync(path.resolve(site, 'dokasuka.wasm')) }).then((m) => {
  let failures = 0;
  const fail = (what) => {
    ++failures;
    console.error('FAIL ' + what);
  };

  const runs = [[path.join(source, 'scripts/walkthrough.txt'), 'walkthrough']];
  for (const f of fs.readdirSync(path.join(source, 'tests/scripts')).sort()) {
    if (f.endsWith('.txt')) runs.push([path.join(source, 'tests/scripts', f), f.slice(0, -4)]);
  }
  for (const [script, name] of runs) {
    const golden = fs.readFileSync(path.join(source, 'tests/golden', name + '.transcript'));
    const started = process.hrtime.bigint();
    const transcript = m.ccall('dk_replay', 'string', ['string', 'string'],
      [fs.readFileSync(script, 'utf8'), path.basename(script)]);
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    const status = m.ccall('dk_replay_status', 'number', [], []);
    if (status !== 0) fail(name + ': ' + m.ccall('dk_replay_error', 'string', [], []));
    const got = Buffer.from(transcript, 'utf8');
    if (!got.equals(golden)) {
      const a = golden.toString('utf8').split('\n');
      const b = transcript.split('\n');
      let i = 0;
      while (i < a.length && a[i] === b[i]) ++i;
      fail(`${name}: line ${i + 1} differs:\n  golden: ${a[i]}\n  wasm:   ${b[i]}`);
    } else {
      console.log(`ok ${name}: ${transcript.split('\n').length - 1} lines, byte for byte (${ms.toFixed(0)} ms)`);
    }
  }

  // A script that cannot be carried out fails as the native one does, transcript kept.
  const bad = m.ccall('dk_replay', 'string', ['string', 'string'], ['wait 10\nfrobnicate\n', 'x']);
  const badError = m.ccall('dk_replay_error', 'string', [], []);
  if (m.ccall('dk_replay_status', 'number', [], []) !== 2 || !badError.startsWith('x:2: ') ||
      !bad.startsWith('0 load Form1\n0 show Form1\n')) {
    fail('a bad script: status/error/transcript ' + JSON.stringify([badError, bad]));
  }

  let numberFailures = 0;
  for (const v of numberValues()) {
    const want = plainText(v);
    const text = m.ccall('dk_to_text', 'string', ['number'], [v]);
    const back = m.ccall('dk_to_number', 'number', ['string'], [want]);
    if (text !== want || back !== v) {
      if (++numberFailures <= 5) fail(`number ${v}: wrote ${text}, read ${back}, want ${want}`);
    }
  }
  if (numberFailures === 0) console.log('ok number texts');
  process.exit(failures === 0 ? 0 : 1);
});
