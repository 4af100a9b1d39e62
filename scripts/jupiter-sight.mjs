// SPDX-License-Identifier: GPL-2.0-or-later
// Where a moon stands against Jupiter on Astronomy Engine's places (its L1.2 satellites, VSOP87
// planets and IAU pole), for the accuracy scripts: each body taken where it was when the light
// seen left it, iterated to convergence. seen(ms, m) gives for moon m (0 to 3) at ms (UTC, ms
// since 1970) how far outside the limb the line of sight from the Earth's centre passes
// (fromEarth) and the Sun's ray (fromSun), in equatorial radii, negative across the disk; where
// its shadow can be seen on the disk (shadowSeen); and whether it is beyond Jupiter from the
// Earth (beyondEarth) or the Sun (beyondSun).
import * as A from 'astronomy-engine';

const RADIUS = A.JUPITER_EQUATORIAL_RADIUS_KM / A.KM_PER_AU;
const FLATTENED = A.JUPITER_POLAR_RADIUS_KM / A.JUPITER_EQUATORIAL_RADIUS_KM;

export const add = (a, b) => ({ x: a.x + b.x, y: a.y + b.y, z: a.z + b.z });
export const sub = (a, b) => ({ x: a.x - b.x, y: a.y - b.y, z: a.z - b.z });
export const scale = (a, k) => ({ x: a.x * k, y: a.y * k, z: a.z * k });
export const dot = (a, b) => a.x * b.x + a.y * b.y + a.z * b.z;
export const length = (a) => Math.sqrt(dot(a, a));
export const unit = (a) => scale(a, 1 / length(a));
export const jupiter = (t) => A.HelioVector(A.Body.Jupiter, t);
export const moon = (t, m) => { const j = A.JupiterMoons(t); return [j.io, j.europa, j.ganymede, j.callisto][m]; };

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
export function seen(ms, m) {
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
