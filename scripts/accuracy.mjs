// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's ephemeris against Astronomy Engine (VSOP87 planets, the L1.2 theory of the Galilean
// satellites, the IAU rotation model), at random moments of every quarter century it covers.
// Then where the Sun and Jupiter stand in the sky of random places at the same moments, for
// --transits --at. Run by scripts/accuracy:
//   node accuracy.mjs DUMP SAMPLES SEED OUT_TSV OUT_MD OUT_SKY_MD
//   node accuracy.mjs DUMP 0 0 - - - check MOMENT...
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import * as A from 'astronomy-engine';
import { seeded } from './seeded.mjs';

const [dumpTool, samplesArg, seedArg, tsvPath, mdPath, skyPath, mode] = process.argv.slice(2);
const SAMPLES = Number(samplesArg), SEED = Number(seedArg) >>> 0;
const RADIUS_AU = A.JUPITER_EQUATORIAL_RADIUS_KM / A.KM_PER_AU;
const DEG = 180 / Math.PI;
const PIXELS_PER_RADIUS = 10;
const MOONS = ['io', 'europa', 'ganymede', 'callisto'];

const dot = (a, b) => a.x * b.x + a.y * b.y + a.z * b.z;
const cross = (a, b) => ({ x: a.y * b.z - a.z * b.y, y: a.z * b.x - a.x * b.z, z: a.x * b.y - a.y * b.x });
const scale = (a, k) => ({ x: a.x * k, y: a.y * k, z: a.z * k });
const sub = (a, b) => ({ x: a.x - b.x, y: a.y - b.y, z: a.z - b.z });
const unit = (a) => scale(a, 1 / Math.sqrt(dot(a, a)));
const fold = (deg) => ((deg % 360) + 360) % 360;
const angleBetween = (a, b) => Math.abs(((a - b + 540) % 360) - 180); // degrees, 0 to 180

// Jupiter's disk at one UTC moment as seen from the Earth's centre.
function disk(date, meridianAtJ2000 = 43.3, degreesPerDay = 870.27) {
  const time = A.MakeTime(date);
  const geo = A.GeoVector(A.Body.Jupiter, time, false); // light-time corrected, EQJ
  const distance = Math.sqrt(dot(geo, geo));
  const emitted = time.AddDays(-distance / A.C_AUDAY); // when the light left Jupiter
  const pole = A.RotationAxis(A.Body.Jupiter, emitted).north;
  // System II: W = 43.3 + 870.270 d, from the node of Jupiter's equator on the Earth's equator.
  const W = meridianAtJ2000 + degreesPerDay * emitted.tt;
  const node = unit(cross({ x: 0, y: 0, z: 1 }, pole));
  const towardsEarth = unit(scale(geo, -1));
  const theta = Math.atan2(dot(cross(pole, node), towardsEarth), dot(node, towardsEarth)) * DEG;
  return { geo, distance, emitted, pole, towardsEarth, centralMeridian: fold(W - theta) };
}

// When the reference's central meridian stands at longitude, near a given moment (ms): Newton's
// steps on the meridian's rate, which varies by well under a part in a thousand.
function referenceTransit(ms, longitude) {
  for (let k = 0; k < 4; k++) {
    const off = ((disk(new Date(ms)).centralMeridian - longitude + 540) % 360) - 180;
    ms -= (off / 870.27) * 86400000;
  }
  return ms;
}

// The sky of one UTC moment as seen from the Earth's centre.
function reference(date, meridianAtJ2000 = 43.3, degreesPerDay = 870.27) {
  const { geo, distance, emitted, pole, towardsEarth, centralMeridian } =
    disk(date, meridianAtJ2000, degreesPerDay);
  const earthDeclination = Math.asin(dot(towardsEarth, pole)) * DEG;
  // On the sky: north is Jupiter's pole projected, west (the face's right) along its equator.
  const sight = unit(geo);
  const north = unit(sub(pole, scale(sight, dot(pole, sight))));
  const west = cross(sight, north);
  const moons = A.JupiterMoons(emitted);
  const offsets = MOONS.map((name) => {
    const m = moons[name];
    return { x: dot(m, west) / RADIUS_AU, y: dot(m, north) / RADIUS_AU, far: dot(m, sight) > 0 };
  });
  return { distance, centralMeridian, earthDeclination, offsets };
}

function dump(lines) {
  const run = spawnSync(dumpTool, [], { input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`${dumpTool}: ${run.stderr}`);
  return run.stdout.trim().split('\n').map((line) => {
    const f = line.split(' ');
    const cell = (s) => (s === '-' ? null : s.split(',').map(Number));
    return {
      distance: Number(f[1]), centralMeridian: Number(f[2]), earthDeclination: Number(f[3]),
      offsets: [0, 1, 2, 3].map((i) => ({ x: Number(f[4 + 3 * i]), y: Number(f[5 + 3 * i]), far: f[6 + 3 * i] === '1' })),
      marker: f[17] === '-' ? null : Number(f[17].split(',')[0]),
      dots: [18, 19, 20, 21].map((k) => cell(f[k])),
    };
  });
}

const stamp = (date) => date.toISOString().slice(0, 19).replace('T', ' ');

// A check on a published example before anything is measured, then nothing else.
// System I (W = 67.1 + 877.900 d) is measured too, as the published example gives both; the
// illuminated disk's central meridian lies asin((1 - cos i) / 2) beyond the geometric one.
if (mode === 'check') {
  for (const when of process.argv.slice(9)) {
    const r = reference(new Date(when), 67.1, 877.9), r2 = reference(new Date(when));
    const i = A.Illumination(A.Body.Jupiter, A.MakeTime(new Date(when))).phase_angle;
    const shift = Math.asin((1 - Math.cos(i / DEG)) / 2) * DEG;
    const f = (v) => v.toFixed(2);
    console.log(`${when}: D_E ${f(r2.earthDeclination)}°; geometric disk: ω1 ${f(r.centralMeridian)}°, ` +
      `ω2 ${f(r2.centralMeridian)}°; phase angle ${f(i)}°, so the illuminated disk's ` +
      `meridians lie ${f(shift)}° beyond: ω1 ${f(fold(r.centralMeridian + shift))}°, ` +
      `ω2 ${f(fold(r2.centralMeridian + shift))}°`);
  }
  process.exit(0);
}

const random = seeded(SEED);

const START = Date.UTC(1900, 2, 1), END = Date.UTC(2100, 1, 28, 23, 59, 59);
const periods = [];
for (let year = 1900; year < 2100; year += 25) {
  const from = Math.max(START, Date.UTC(year, 0, 1)), to = Math.min(END, Date.UTC(year + 25, 0, 1) - 1000);
  periods.push({ name: `${year}–${year + 25}`, from, to, rows: [] });
}

const samples = [];
for (const p of periods)
  for (let k = 0; k < SAMPLES; k++) {
    const date = new Date(Math.floor((p.from + random() * (p.to - p.from)) / 1000) * 1000);
    samples.push({ period: p, date, longitude: Math.floor(random() * 360), ref: reference(date) });
  }
const applet = dump(samples.map((s) => `${stamp(s.date)} ${s.longitude}`));
// The first transit of each sample's longitude after its moment, on the face's theory and as
// --transits finds it on its precise meridian.
const transits = spawnSync(dumpTool, [], {
  input: samples.map((s) => `transit ${stamp(s.date)} ${s.longitude}`).join('\n') + '\n',
  encoding: 'utf8', maxBuffer: 1 << 28,
}).stdout.trim().split('\n').map((line) => line.split(' ').slice(1).map((t) => Number(t) * 1000));
const placed = dump(samples.map((s) => `face ${s.ref.centralMeridian} ${s.longitude} ` +
  s.ref.offsets.map((o) => `${o.x} ${o.y} ${o.far ? 1 : 0}`).join(' ')));

const tsv = ['year\tdistance_error_au\tcm_error_deg\tx_error_px\ty_error_px\ttransit_error_min\tlist_transit_error_min'];
samples.forEach((s, n) => {
  const a = applet[n], r = s.ref, face = placed[n];
  const row = {
    distance: Math.abs(a.distance - r.distance),
    cm: angleBetween(a.centralMeridian, r.centralMeridian),
    xs: [], ys: [], dotsBoth: 0, dotsMoved: 0, drawnApplet: 0, wronglyDrawn: 0, drawnRef: 0, wronglyHidden: 0,
    marker: a.marker !== null, markerMoved: a.marker !== null && a.marker !== face.marker,
    transit: Math.abs(transits[n][0] - referenceTransit(transits[n][0], s.longitude)) / 60000,
    listTransit: Math.abs(transits[n][1] - referenceTransit(transits[n][1], s.longitude)) / 60000,
  };
  for (let i = 0; i < 4; i++) {
    const mine = a.dots[i], truth = face.dots[i];
    if (mine || truth) {
      row.xs.push(PIXELS_PER_RADIUS * Math.abs(a.offsets[i].x - r.offsets[i].x));
      row.ys.push(PIXELS_PER_RADIUS * Math.abs(a.offsets[i].y - r.offsets[i].y));
    }
    if (mine && truth) {
      row.dotsBoth++;
      if (mine[0] !== truth[0] || mine[1] !== truth[1]) row.dotsMoved++;
    }
    if (mine) { row.drawnApplet++; if (!truth) row.wronglyDrawn++; }
    if (truth) { row.drawnRef++; if (!mine) row.wronglyHidden++; }
  }
  s.period.rows.push(row);
  const year = s.date.getUTCFullYear() + s.date.getUTCMonth() / 12;
  row.xs.forEach((x, k) => tsv.push([year.toFixed(3), row.distance, row.cm, x, row.ys[k], row.transit, row.listTransit].join('\t')));
  if (!row.xs.length) tsv.push([year.toFixed(3), row.distance, row.cm, '', '', row.transit, row.listTransit].join('\t'));
});
writeFileSync(tsvPath, tsv.join('\n') + '\n');

const quantile = (values, q) => {
  if (!values.length) return NaN;
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(q * v.length))];
};
const percent = (part, whole) => (whole ? `${((100 * part) / whole).toFixed(1)} %` : '–');
const sum = (rows, key) => rows.reduce((t, r) => t + r[key], 0);
const table = [
  '| period | distance error, AU: median / max | central meridian error, °: median / max | ' +
    'face\'s transit time error, minutes: median / max | ' +
    'list\'s transit time error, minutes: median / max | ' +
    'dot error along X, px: median / 99 % / max | along Y, px: median / 99 % / max | ' +
    'dots in another column or row | markers in another column | dots drawn that should not be | ' +
    'dots missing |',
  '|---|---|---|---|---|---|---|---|---|---|---|',
];
for (const p of [...periods, { name: 'all', rows: periods.flatMap((q) => q.rows) }]) {
  const r = p.rows, xs = r.flatMap((x) => x.xs), ys = r.flatMap((x) => x.ys);
  const d = r.map((x) => x.distance), c = r.map((x) => x.cm), t = r.map((x) => x.transit);
  const lt = r.map((x) => x.listTransit);
  const f = (v, n) => v.toFixed(n);
  table.push(`| ${p.name} | ${f(quantile(d, 0.5), 4)} / ${f(Math.max(...d), 4)} | ` +
    `${f(quantile(c, 0.5), 2)} / ${f(Math.max(...c), 2)} | ` +
    `${f(quantile(t, 0.5), 1)} / ${f(Math.max(...t), 1)} | ` +
    `${f(quantile(lt, 0.5), 3)} / ${f(Math.max(...lt), 3)} | ` +
    `${f(quantile(xs, 0.5), 2)} / ${f(quantile(xs, 0.99), 2)} / ${f(Math.max(...xs), 2)} | ` +
    `${f(quantile(ys, 0.5), 2)} / ${f(quantile(ys, 0.99), 2)} / ${f(Math.max(...ys), 2)} | ` +
    `${percent(sum(r, 'dotsMoved'), sum(r, 'dotsBoth'))} | ` +
    `${percent(r.filter((x) => x.markerMoved).length, r.filter((x) => x.marker).length)} | ` +
    `${percent(sum(r, 'wronglyDrawn'), sum(r, 'drawnApplet'))} | ` +
    `${percent(sum(r, 'wronglyHidden'), sum(r, 'drawnRef'))} |`);
}
writeFileSync(mdPath, table.join('\n') + '\n');
console.log(table.join('\n'));

// The sky of a place on the Earth's surface: apparent place of date, seen from there, without
// refraction, as --at takes it.
function horizon(body, date, latitude, longitude) {
  const time = A.MakeTime(date);
  const observer = new A.Observer(latitude, longitude, 0);
  const eq = A.Equator(body, time, observer, true, true);
  return A.Horizon(time, observer, eq.ra, eq.dec, false);
}

// The angle between two directions of the sky, in degrees.
function apart(alt1, az1, alt2, az2) {
  const r = Math.PI / 180;
  const c = Math.sin(alt1 * r) * Math.sin(alt2 * r) +
    Math.cos(alt1 * r) * Math.cos(alt2 * r) * Math.cos((az1 - az2) * r);
  return Math.acos(Math.min(1, Math.max(-1, c))) * DEG;
}

// Places spread evenly over the globe, one for each moment.
const places = samples.map(() => ({ latitude: Math.asin(2 * random() - 1) * DEG, longitude: 360 * random() - 180 }));
const skies = spawnSync(dumpTool, [], {
  input: samples.map((s, n) => `sky ${stamp(s.date)} ${places[n].latitude} ${places[n].longitude}`).join('\n') + '\n',
  encoding: 'utf8', maxBuffer: 1 << 28,
}).stdout.trim().split('\n').map((line) => line.split(' ').slice(1).map(Number));
for (const p of periods) p.sky = [];
samples.forEach((s, n) => {
  const [sunAltitude, jupiterAltitude, jupiterAzimuth] = skies[n];
  const { latitude, longitude } = places[n];
  const sun = horizon(A.Body.Sun, s.date, latitude, longitude);
  const jupiter = horizon(A.Body.Jupiter, s.date, latitude, longitude);
  s.period.sky.push({
    sun: Math.abs(sunAltitude - sun.altitude),
    jupiter: Math.abs(jupiterAltitude - jupiter.altitude),
    direction: apart(jupiterAltitude, jupiterAzimuth, jupiter.altitude, jupiter.azimuth),
  });
});
const skyTable = [
  '| period | Sun\'s altitude error, °: median / max | Jupiter\'s altitude error, °: median / max | ' +
    'Jupiter\'s direction error, °: median / max |',
  '|---|---|---|---|',
];
for (const p of [...periods, { name: 'all', sky: periods.flatMap((q) => q.sky) }]) {
  const column = (key) => {
    const v = p.sky.map((x) => x[key]);
    return `${quantile(v, 0.5).toFixed(3)} / ${Math.max(...v).toFixed(3)}`;
  };
  skyTable.push(`| ${p.name} | ${column('sun')} | ${column('jupiter')} | ${column('direction')} |`);
}
writeFileSync(skyPath, skyTable.join('\n') + '\n');
console.log(skyTable.join('\n'));
