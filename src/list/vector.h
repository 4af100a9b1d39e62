// SPDX-License-Identifier: GPL-2.0-or-later
// Places and directions in space for the list's precise sky: three components, in AU or as
// unit vectors, on the Earth's mean equator and equinox of J2000.
#pragma once

#include <cmath>

struct Vector {
    double x, y, z;
};

inline Vector operator+(Vector a, Vector b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector operator-(Vector a, Vector b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector operator*(double k, Vector a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline double dot(Vector a, Vector b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector cross(Vector a, Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vector a) {
    return std::sqrt(dot(a, a));
}
inline Vector unit(Vector a) {
    return (1 / length(a)) * a;
}
// The unit vector towards a right ascension and declination, in radians.
inline Vector direction(double rightAscension, double declination) {
    return {std::cos(declination) * std::cos(rightAscension),
            std::cos(declination) * std::sin(rightAscension), std::sin(declination)};
}
