// SPDX-License-Identifier: GPL-2.0-or-later
// The one root search that the transits of the face, and the moons' events of the list, narrow
// their brackets with.
#pragma once

// The moment within [low, high] at which a function of it changes sign, to within precision:
// the bracket halved while lowSide(moment) says on which side of the change a moment stands.
// Halving is slower than Newton's steps but cannot fail on a function that jumps by a turn.
template <typename LowSide>
double bisect(double low, double high, double precision, LowSide lowSide) {
    while (high - low > precision) {
        const double middle = 0.5 * (low + high);
        (lowSide(middle) ? low : high) = middle;
    }
    return 0.5 * (low + high);
}
