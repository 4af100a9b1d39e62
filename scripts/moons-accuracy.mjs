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
import * as A from 'astronomy-engine';
import { seeded } from './seeded.mjs';

const [dumpTool, windowsArg, seedArg, mdPath] = process.argv.slice(2);
const WINDOWS = Number(windowsArg), SEED = Number(seedArg) >>> 0;
const DAYS = dumpTool === 'events' ? Number(seedArg) : 4;
const RADIUS = A.JUPITER_EQUATORIAL_RADIUS_KM / A.KM_PER_AU;
const FLATTENED = A.JUPITER_POLAR_RADIUS_KM / A.JUPITER_EQUATORIAL_RADIUS_KM;
const NAMES = ['Io', 'Europa', 'Ganymede', 'Callisto'];
const KINDS = ['transit', 'shadow', 'eclipse', 'occultation'];
const MATCH_SECONDS = 600;

const add = (a, b) => ({ x: a.x + b.x, y: a.y + b.y, z: a.z + b.z });
const sub = (a, b) => ({ x: a.x - b.x, y: a.y - b.y, z: a.z - b.z });
const scale = (a, k) => ({ x: a.x * k, y: a.y * k, z: a.z * k });
const dot = (a, b) => a.x * b.x + a.y * b.y + a.z * b.z;
const length = (a) => Math.sqrt(dot(a, a));
const unit = (a) => scale(a, 1 / length(a));
const jupiter = (t) => A.HelioVector(A.Body.Jupiter, t);
const moon = (t, m) => { const j = A.JupiterMoons(t); return [j.io, j.europa, j.ganymede, j.callisto][m]; };

// How far outside the limb, in equatorial radii, the line through p along d passes.
function outsideLimb(p, d, pole) {
  const k = 1 / FLATTENED - 1;
  const P = add(p, scale(pole, k * dot(p, pole))), D = add(d, scale(pole, k * dot(d, pole)));
  return length(sub(P, scale(D, dot(P, D) / dot(D, D)))) / RADIUS - 1;
}

// Where the line through p along d first meets the flattened body, or passes nearest to it: the
// cosine of the angle between the surface's normal there and the way to the point 'towards'.
function facing(p, d, pole, towards) {
  const k = 1 / FLATTENED - 1;
  const P = add(p, scale(pole, k * dot(p, pole))), D = unit(add(d, scale(pole, k * dot(d, pole))));
  const C = sub(P, scale(D, dot(P, D)));
  const miss = RADIUS * RADIUS - dot(C, C);
  const met = miss > 0 ? sub(C, scale(D, Math.sqrt(miss))) : scale(C, RADIUS / length(C));
  const spot = add(met, scale(pole, (FLATTENED - 1) * dot(met, pole)));
  const normal = add(spot, scale(pole, (1 / (FLATTENED * FLATTENED) - 1) * dot(spot, pole)));
  return dot(unit(normal), unit(sub(towards, spot)));
}

// The functions for moon m seen from the Earth's centre at ms.
function seen(ms, m) {
  const t = A.MakeTime(new Date(ms));
  const earth = A.HelioVector(A.Body.Earth, t);
  let tj = t, J = jupiter(t);
  for (let i = 0; i < 5; i++) { tj = t.AddDays(-length(sub(J, earth)) / A.C_AUDAY); J = jupiter(tj); }
  const n = A.RotationAxis(A.Body.Jupiter, tj).north;
  const pole = { x: n.x, y: n.y, z: n.z };
  let tm = tj, M = add(J, moon(tj, m));
  for (let i = 0; i < 5; i++) { tm = t.AddDays(-length(sub(M, earth)) / A.C_AUDAY); M = add(jupiter(tm), moon(tm, m)); }
  const sight = unit(sub(M, earth));
  const r = { fromEarth: outsideLimb(sub(M, J), sight, pole), beyondEarth: dot(sub(M, J), sight) > 0 };
  const sunward = unit(J);
  r.beyondSun = dot(sub(M, J), sunward) > 0;
  if (r.beyondSun) {
    // The moon seen now, in the shadow Jupiter cast as the Sun's ray passed it.
    let tr = tm;
    for (let i = 0; i < 4; i++) tr = tm.AddDays(-dot(sub(M, jupiter(tr)), unit(M)) / A.C_AUDAY);
    r.fromSun = outsideLimb(sub(M, jupiter(tr)), unit(M), pole);
    r.shadowSeen = 1;
  } else {
    // The shadow on the disk seen now, cast by the moon as the ray passed it.
    let ts = tj, S = M;
    for (let i = 0; i < 4; i++) { S = add(jupiter(ts), moon(ts, m)); ts = tj.AddDays(dot(sub(S, J), unit(S)) / A.C_AUDAY); }
    S = add(jupiter(ts), moon(ts, m));
    r.fromSun = outsideLimb(sub(S, J), unit(S), pole);
    // On the disk where the Earth sees it: sunlit and turned to the Earth.
    r.shadowSeen = Math.max(r.fromSun, -facing(sub(S, J), unit(S), pole, sub(earth, J)));
  }
  return r;
}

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
