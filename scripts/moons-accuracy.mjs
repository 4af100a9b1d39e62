// SPDX-License-Identifier: GPL-2.0-or-later
// The moons' events of --transits --moons against the same events found on Astronomy Engine's
// places (its L1.2 satellites, VSOP87 planets and IAU pole), over random windows from 1900 to
// 2100. The reference takes each body where it was when the light seen left it, iterated to
// convergence, and steps a minute at a time through each window, then bisects. A shadow transit
// lasts while the shadow's centre stands on the part of the disk both sunlit and turned to the
// Earth. Run by scripts/accuracy:
//   node moons-accuracy.mjs DUMP WINDOWS SEED OUT_MD
// or for the reference's own events over DAYS days from a moment, as the tests hold them:
//   node moons-accuracy.mjs events YYYY-MM-DDTHH:MM:SSZ DAYS
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { seeded } from './seeded.mjs';
import { seen } from './jupiter-sight.mjs';

const [dumpTool, windowsArg, seedArg, mdPath] = process.argv.slice(2);
const WINDOWS = Number(windowsArg), SEED = Number(seedArg) >>> 0;
const DAYS = dumpTool === 'events' ? Number(seedArg) : 4;
const NAMES = ['Io', 'Europa', 'Ganymede', 'Callisto'];
const KINDS = ['transit', 'shadow', 'eclipse', 'occultation'];
const MATCH_SECONDS = 600;

function referenceEvents(startMs) {
  const events = [], end = startMs + DAYS * 86400000, step = 60000;
  for (let m = 0; m < 4; m++) {
    let t = startMs, now = seen(t, m);
    while (t < end) {
      const next = Math.min(end, t + step), then = seen(next, m);
      for (const [view, beyond, kinds] of [['fromEarth', 'beyondEarth', ['occultation', 'transit']],
        ['fromSun', 'beyondSun', ['eclipse', null]], ['shadowSeen', 'beyondSun', [null, 'shadow']]]) {
        if ((now[view] < 0) === (then[view] < 0) || !kinds[now[beyond] ? 0 : 1]) continue;
        let a = t, b = next;
        const inside = now[view] < 0;
        while (b - a > 5) { const c = (a + b) / 2; if ((seen(c, m)[view] < 0) === inside) a = c; else b = c; }
        events.push({ m, kind: now[beyond] ? kinds[0] : kinds[1], begins: !inside, ms: (a + b) / 2 });
      }
      t = next; now = then;
    }
  }
  return events.filter((e) => {
    if (e.kind !== 'eclipse' && e.kind !== 'occultation') return true;
    const s = seen(e.ms, e.m);
    return e.kind === 'eclipse' ? !(s.fromEarth < 0 && s.beyondEarth) : !(s.fromSun < 0 && s.beyondSun);
  });
}

if (dumpTool === 'events') {
  const start = Date.parse(windowsArg);
  for (const e of referenceEvents(start).sort((a, b) => a.ms - b.ms))
    console.log(`${e.m} ${e.kind} ${e.begins ? 'begins' : 'ends'} ${new Date(e.ms).toISOString()}`);
  process.exit(0);
}

const random = seeded(SEED);

const first = Date.UTC(1900, 2, 1), last = Date.UTC(2100, 1, 28) - DAYS * 86400000;
const starts = [];
for (let i = 0; i < WINDOWS; i++) starts.push(Math.floor((first + random() * (last - first)) / 60000) * 60000);
const stamp = (ms) => new Date(ms).toISOString().slice(0, 16).replace('T', ' ');
const lines = starts.map((ms) => `moons ${new Date(ms).toISOString().slice(0, 19).replace('T', ' ')} ${DAYS}`);
const run = spawnSync(dumpTool, [], { input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
if (run.status !== 0) throw new Error(`${dumpTool}: ${run.stderr}`);
const ours = [[]];
for (const line of run.stdout.trim().split('\n')) {
  const f = line.split(' ');
  if (f[0] === 'moons') ours.push([]);
  else ours[ours.length - 1].push({ m: Number(f[1]), kind: f[2], begins: f[3] === 'begins', ms: Number(f[4]) * 1000 });
}

// errors[moon][kind][begins?0:1] in seconds; events one side has and the other has not.
const errors = NAMES.map(() => KINDS.map(() => [[], []]));
const unmatched = [];
starts.forEach((start, w) => {
  const reference = referenceEvents(start), mine = ours[w].slice();
  for (const e of reference) {
    const i = mine.findIndex((o) => o.m === e.m && o.kind === e.kind && o.begins === e.begins &&
      Math.abs(o.ms - e.ms) < MATCH_SECONDS * 1000);
    if (i < 0) { unmatched.push(`reference only: ${NAMES[e.m]} ${e.kind} ${e.begins ? 'begins' : 'ends'} ${stamp(e.ms)}`); continue; }
    errors[e.m][KINDS.indexOf(e.kind)][e.begins ? 0 : 1].push(Math.abs(mine[i].ms - e.ms) / 1000);
    mine.splice(i, 1);
  }
  for (const o of mine) unmatched.push(`vandrel only: ${NAMES[o.m]} ${o.kind} ${o.begins ? 'begins' : 'ends'} ${stamp(o.ms)}`);
});

const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const most = (v) => (v.length ? Math.max(...v) : NaN);
const f = (x) => (Number.isNaN(x) ? '–' : x.toFixed(1));
const table = ['| moon | event | begins: events, median s, max s | ends: events, median s, max s |', '|---|---|---|---|'];
NAMES.forEach((name, m) => KINDS.forEach((kind, k) => {
  const [b, e] = errors[m][k];
  table.push(`| ${name} | ${kind} | ${b.length}, ${f(median(b))}, ${f(most(b))} | ${e.length}, ${f(median(e))}, ${f(most(e))} |`);
}));
const all = errors.flat(3);
table.push('', `${all.length} events in ${WINDOWS} windows of ${DAYS} days; ` +
  `${unmatched.length === 0 ? 'every event found by both.' : `${unmatched.length} found by one side only:`}`);
for (const u of unmatched) table.push(`- ${u}`);
writeFileSync(mdPath, table.join('\n') + '\n');
console.log(`moons: ${all.length} events, median ${f(median(all))} s, max ${f(most(all))} s, ${unmatched.length} unmatched`);
