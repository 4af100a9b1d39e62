// SPDX-License-Identifier: GPL-2.0-or-later
// The moons' mutual events of --transits --moons against the same events found on Astronomy
// Engine's places (jupiter-sight.mjs): each moon where it was when the light seen left it, the
// shadow's caster where it stood as that sunlight passed it, both iterated; the disks' distance
// in the sky, or from the shadow's axis, stepped through at most an hour and at least a second
// at a time and bisected at each contact; the greatest by a look a minute, then ternary search
// about the least; the light an eclipse takes averaged over a square grid on the covered moon's
// disk.
// Run by scripts/accuracy:
//   node mutual-accuracy.mjs DUMP YYYY-MM-DDTHH:MM:SSZ DAYS OUT_MD
// or for the reference's own events over DAYS days from a moment, as the tests hold them:
//   node mutual-accuracy.mjs events YYYY-MM-DDTHH:MM:SSZ DAYS
// Each event: code, first contact, greatest, last contact (UTC), magnitude %, cover, the annular or
// total phase's beginning and end (UTC, "- -" for a partial event), drop %, and "kept", "hidden"
// (Jupiter hides it at its greatest) or "faint" (it takes less than 10%).
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import * as A from 'astronomy-engine';
import { add, sub, scale, dot, length, unit, jupiter, moon, seen } from './jupiter-sight.mjs';

const [dumpTool, startArg, daysArg, mdPath] = process.argv.slice(2);
const START = Date.parse(startArg), DAYS = Number(daysArg);
const KM = A.KM_PER_AU;
const RADII = [1821.6, 1560.8, 2631.2, 2410.3].map((r) => r / KM);
const SUN = 695700 / KM;
const LEAST_DROP = 0.1;
const MATCH_SECONDS = 600;

// Each moon where it was when the light seen at ms left it, and when.
function places(ms) {
  const t = A.MakeTime(new Date(ms));
  const earth = A.HelioVector(A.Body.Earth, t);
  const out = [];
  for (let m = 0; m < 4; m++) {
    let tm = t, M = null;
    for (let i = 0; i < 4; i++) { M = add(jupiter(tm), moon(tm, m)); tm = t.AddDays(-length(sub(M, earth)) / A.C_AUDAY); }
    out.push({ M, tm });
  }
  return { earth, out };
}

// The area two circles of radii a and b share, their centres d apart.
function overlap(a, b, d) {
  if (d >= a + b) return 0;
  if (d <= Math.abs(a - b)) return Math.PI * Math.min(a, b) ** 2;
  const x = (d * d + a * a - b * b) / (2 * d * a), y = (d * d + b * b - a * a) / (2 * d * b);
  return a * a * Math.acos(x) + b * b * Math.acos(y) - 0.5 * Math.sqrt((-d + a + b) * (d + a - b) * (d - a + b) * (d + a + b));
}

// Moon a in front of b as the Earth sees them, at b's distance; null when a is the farther.
function occultation(p, a, b) {
  const va = sub(p.out[a].M, p.earth), vb = sub(p.out[b].M, p.earth);
  if (length(va) > length(vb)) return null;
  const angle = Math.acos(Math.min(1, dot(unit(va), unit(vb))));
  return { d: angle * length(vb), ra: RADII[a] * length(vb) / length(va), rb: RADII[b] };
}

// Moon b in a's shadow: b as the Earth sees it, a where the sunlight on b passed it.
function eclipse(p, a, b) {
  const B = p.out[b].M, tb = p.out[b].tm;
  let ta = tb, C = null;
  for (let i = 0; i < 3; i++) { C = add(jupiter(ta), moon(ta, a)); ta = tb.AddDays(-dot(sub(B, C), unit(C)) / A.C_AUDAY); }
  const u = unit(C), L = dot(sub(B, C), u);
  if (L <= 0) return null;
  const D = length(C), d = length(sub(sub(B, C), scale(u, L)));
  return { d, ra: Math.abs(RADII[a] - L * (SUN - RADII[a]) / D), rb: RADII[b], L, D, caster: RADII[a] };
}

// The light b loses in a's shadow: the part of the Sun's disk hidden, averaged over b's disk.
function eclipseDrop(g) {
  const N = 40, sun = SUN / (g.D + g.L), caster = g.caster / g.L;
  let sum = 0, n = 0;
  for (let i = 0; i < N; i++) for (let j = 0; j < N; j++) {
    const x = (2 * (i + 0.5) / N - 1) * g.rb, y = (2 * (j + 0.5) / N - 1) * g.rb;
    if (x * x + y * y > g.rb * g.rb) continue;
    const rho = Math.hypot(g.d + x, y);
    sum += overlap(sun, caster, rho / g.L - rho / (g.D + g.L)) / (Math.PI * sun * sun);
    n++;
  }
  return sum / n;
}

const geometry = (kind, p, a, b) => (kind === 'o' ? occultation(p, a, b) : eclipse(p, a, b));
const gap = (g) => (g ? g.d - (g.ra + g.rb) : Infinity);
const f = (kind, ms, a, b) => gap(geometry(kind, places(ms), a, b));

// Whether Jupiter hides the event at ms: b behind, on or in the shadow of the disk; a on or behind
// it for an occultation, in its shadow for an eclipse.
function hidden(kind, ms, a, b) {
  const sb = seen(ms, b), sa = seen(ms, a);
  const inShadow = (s) => s.fromSun < 0 && s.beyondSun;
  return sb.fromEarth < 0 || inShadow(sb) || (kind === 'o' ? sa.fromEarth < 0 : inShadow(sa));
}

// The gap's speed at a contact, km a second: how many seconds a kilometre of error moves it.
const speed = (kind, ms, a, b) => Math.abs(f(kind, ms + 1000, a, b) - f(kind, ms - 1000, a, b)) / 2 * KM;

function referenceEvents(start, days) {
  const end = start + days * 86400000, events = [];
  for (const kind of ['o', 'e'])
    for (let a = 0; a < 4; a++) for (let b = 0; b < 4; b++) {
      if (a === b) continue;
      let t = start, now = f(kind, t, a, b), since = null;
      while (t < end) {
        const far = Number.isFinite(now) ? Math.abs(now) * KM / 40 * 1000 : 3600000;
        const next = Math.min(end, t + Math.max(1000, Math.min(3600000, far)));
        const then = f(kind, next, a, b);
        if ((then < 0) !== (now < 0)) {
          const inside = now < 0;
          let lo = t, hi = next;
          while (hi - lo > 50) { const c = (lo + hi) / 2; if ((f(kind, c, a, b) < 0) === inside) lo = c; else hi = c; }
          const when = (lo + hi) / 2;
          if (!inside) since = when;
          else if (since !== null) {
            // The deepest of a slow event that may close in twice: a look a minute, then the
            // least look's minute either side.
            let least = since;
            for (let u = since; u < when; u += 60000) if (f(kind, u, a, b) < f(kind, least, a, b)) least = u;
            let l = Math.max(since, least - 60000), h = Math.min(when, least + 60000);
            for (let k = 0; k < 50; k++) {
              const m1 = l + (h - l) / 3, m2 = h - (h - l) / 3;
              if (f(kind, m1, a, b) < f(kind, m2, a, b)) h = m2; else l = m1;
            }
            const greatest = (l + h) / 2, g = geometry(kind, places(greatest), a, b);
            const magnitude = Math.min(1, (g.ra + g.rb - g.d) / (2 * g.rb));
            const drop = kind === 'o' ? overlap(g.ra, g.rb, g.d) / (Math.PI * g.rb * g.rb) : eclipseDrop(g);
            const cover = g.d + g.rb <= g.ra ? 'total' : g.d + g.ra <= g.rb ? 'annular' : 'partial';
            const state = hidden(kind, greatest, a, b) ? 'hidden' : drop < LEAST_DROP ? 'faint' : 'kept';
            // The annular or total phase: while one disk lies wholly within the other.
            const inner = (ms) => { const i = geometry(kind, places(ms), a, b); return i.d - Math.abs(i.ra - i.rb); };
            const full = [];
            if (cover !== 'partial')
              for (let [lo, hi, out] of [[since, greatest, true], [greatest, when, false]]) {
                while (hi - lo > 50) { const c = (lo + hi) / 2; if ((inner(c) >= 0) === out) lo = c; else hi = c; }
                full.push((lo + hi) / 2);
              }
            events.push({ code: `${a + 1}${kind}${b + 1}`, times: [since, greatest, when], full, magnitude, cover, drop, state,
              speeds: [speed(kind, since, a, b), speed(kind, when, a, b)] });
            since = null;
          }
        }
        t = next; now = then;
      }
    }
  return events.sort((x, y) => x.times[0] - y.times[0]);
}

const iso = (ms) => new Date(ms).toISOString().slice(0, 19) + 'Z';
const reference = referenceEvents(START, DAYS);
if (dumpTool === 'events') {
  for (const e of reference)
    console.log(`${e.code} ${e.times.map(iso).join(' ')} ${(e.magnitude * 100).toFixed(1)} ${e.cover} ` +
      `${e.full.length ? e.full.map(iso).join(' ') : '- -'} ${(e.drop * 100).toFixed(1)} ${e.state}`);
  process.exit(0);
}

const first = new Date(START).toISOString().slice(0, 19).replace('T', ' ');
const run = spawnSync(dumpTool, [], { input: `mutual ${first} ${DAYS}\n`, encoding: 'utf8', maxBuffer: 1 << 26 });
if (run.status !== 0) throw new Error(`${dumpTool}: ${run.stderr}`);
const ours = run.stdout.trim().split('\n').filter((l) => l.startsWith('event ')).map((l) => {
  const w = l.split(' ');
  return { code: w[1], times: w.slice(2, 5).map((s) => Number(s) * 1000), magnitude: Number(w[5]), cover: w[6], drop: Number(w[7]) };
});

// Events by length: contacts' differences (s), magnitudes' and drops' (points), and seconds a
// kilometre of error in the moons' places moves a contact.
const classes = [['shorter than 20 minutes', 0, 20], ['20 to 60 minutes', 20, 60], ['an hour or longer', 60, Infinity]];
const rows = classes.map(() => ({ contacts: [], greatest: [], magnitude: [], drop: [], perKm: [], covers: 0, n: 0 }));
const unmatched = [];
// The slow events, those whose contacts differ by more than half a minute, and those whose cover
// differs: each on a row.
const slow = ['| event | length | first contact, greatest, last contact: vandrel less the reference, s | ' +
  'a contact moves, s per 10 km: first, last | the reference, vandrel |', '|---|---|---|---|---|'];
const mine = ours.slice();
for (const e of reference.filter((r) => r.state === 'kept')) {
  const i = mine.findIndex((o) => o.code === e.code && Math.abs(o.times[1] - e.times[1]) < MATCH_SECONDS * 1000);
  if (i < 0) { unmatched.push(`reference only: ${e.code} ${iso(e.times[1])}, takes ${(e.drop * 100).toFixed(1)}%`); continue; }
  const o = mine.splice(i, 1)[0];
  const minutes = (e.times[2] - e.times[0]) / 60000;
  const row = rows[classes.findIndex(([, lo, hi]) => minutes >= lo && minutes < hi)];
  row.n++;
  row.contacts.push(Math.abs(o.times[0] - e.times[0]) / 1000, Math.abs(o.times[2] - e.times[2]) / 1000);
  row.greatest.push(Math.abs(o.times[1] - e.times[1]) / 1000);
  row.magnitude.push(Math.abs(o.magnitude - e.magnitude) * 100);
  row.drop.push(Math.abs(o.drop - e.drop) * 100);
  row.perKm.push(...e.speeds.map((s) => 1 / s));
  row.covers += o.cover === e.cover;
  const off = [0, 1, 2].map((k) => (o.times[k] - e.times[k]) / 1000);
  if (minutes >= 60 || Math.max(...off.map(Math.abs)) > 30 || o.cover !== e.cover)
    slow.push(`| ${e.code} ${iso(e.times[1]).slice(0, 16).replace('T', ' ')} | ${minutes.toFixed(0)} min | ` +
      `${off.map((x) => (x >= 0 ? '+' : '') + x.toFixed(1)).join(', ')} | ${e.speeds.map((v) => (10 / v).toFixed(1)).join(', ')} | ` +
      `${(e.magnitude * 100).toFixed(1)}% ${e.cover}, ${(o.magnitude * 100).toFixed(1)}% ${o.cover} |`);
}
for (const o of mine) {
  const e = reference.find((r) => r.code === o.code && Math.abs(o.times[1] - r.times[1]) < MATCH_SECONDS * 1000);
  unmatched.push(`vandrel only: ${o.code} ${iso(o.times[1])}, takes ${(o.drop * 100).toFixed(1)}%` +
    (e ? ` (the reference: ${(e.drop * 100).toFixed(1)}%, ${e.state})` : ''));
}
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const most = (v) => (v.length ? Math.max(...v) : NaN);
const fix = (x, d = 1) => (Number.isNaN(x) ? '–' : x.toFixed(d));
const table = ['| events | count | contacts: median, max s | greatest: median, max s | magnitude: max points | drop: max points | same cover | a contact moves, s per 10 km: median, max |',
  '|---|---|---|---|---|---|---|---|'];
rows.forEach((r, k) => table.push(`| ${classes[k][0]} | ${r.n} | ${fix(median(r.contacts))}, ${fix(most(r.contacts))} | ` +
  `${fix(median(r.greatest))}, ${fix(most(r.greatest))} | ${fix(most(r.magnitude))} | ${fix(most(r.drop))} | ${r.covers} | ` +
  `${fix(median(r.perKm) * 10)}, ${fix(most(r.perKm) * 10)} |`));
const kept = reference.filter((r) => r.state === 'kept').length;
table.push('', `${kept} events kept by the reference from ${iso(START).slice(0, 10)} over ${DAYS} days ` +
  `(${reference.filter((r) => r.state === 'hidden').length} more hidden by Jupiter, ` +
  `${reference.filter((r) => r.state === 'faint').length} taking less than 10%); ` +
  `${unmatched.length === 0 ? 'every one found by both.' : `${unmatched.length} found by one side only:`}`);
for (const u of unmatched) table.push(`- ${u}`);
if (slow.length > 2) table.push('', 'The events an hour long or longer, any whose contacts differ by more than half a minute, ' +
  'and any whose cover differs:', '', ...slow);
writeFileSync(mdPath, table.join('\n') + '\n');
const all = rows.flatMap((r) => r.contacts);
console.log(`mutual: ${kept} events, contacts median ${fix(median(all))} s, max ${fix(most(all))} s, ${unmatched.length} unmatched`);
