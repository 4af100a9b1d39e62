// SPDX-License-Identifier: GPL-2.0-or-later
// Mulberry32: small, seeded, the same stream on every machine, for the accuracy scripts' random
// moments, places and windows. seeded(SEED) gives a function that draws the next number in
// [0, 1).
export function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
