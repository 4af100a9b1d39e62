// SPDX-License-Identifier: GPL-2.0-or-later
// The satellites' precise places against Astronomy Engine 2.1.19's JupiterMoons, at moments from
// either end of the list's range: its truncation of the same theory, so they agree to the metre.
#include "list/moons.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char *moment; // UTC, for the reader; tt is Astronomy Engine's for it
    double tt;
    MoonPlace want[MOON_COUNT];
};

// clang-format off
const Case CASES[] = {
    {"1900-03-01 00:00", -36465.5000301847, {
        {2.749743094714339e-3, 4.934671609402661e-4, 2.786940547946125e-4},
        {4.415299210997732e-3, 8.574102331702643e-4, 5.200963721574916e-4},
        {1.623620387928503e-3, -6.285460558785776e-3, -2.983314638571156e-3},
        {2.279565428200898e-3, 1.124969472870478e-2, 5.360432398916128e-3}}},
    {"1979-03-05 12:00", -7606.9994248006, {
        {5.911324141161524e-4, 2.495842475591158e-3, 1.197573704700036e-3},
        {-4.470317759677556e-3, 2.728844345510300e-4, 9.960044989044212e-5},
        {-4.957312502065323e-3, 4.688291845454935e-3, 2.162508098973299e-3},
        {-1.077611148090757e-2, 6.094034230733539e-3, 2.742179462924065e-3}}},
    {"2000-01-01 12:00", 0.0007389709, {
        {2.669790541270207e-3, 7.706920999777353e-4, 4.118239199630542e-4},
        {-3.748054038617339e-3, -2.140276697278274e-3, -1.058838163672965e-3},
        {-5.486531973381805e-3, -4.115125634918181e-3, -2.035383778084151e-3},
        {2.169134571966676e-3, 1.118858598201027e-2, 5.323390137329046e-3}}},
    {"2026-12-14 18:00", 9844.2508754579, {
        {-2.815656606714700e-3, 2.702040299908877e-4, 8.432653951103213e-5},
        {-1.390310421122657e-3, -3.858494907513646e-3, -1.842581595505325e-3},
        {-6.778374364376592e-3, -2.057607132339552e-3, -1.095442272329667e-3},
        {1.076519997800130e-2, 5.682673958728702e-3, 2.837282721916060e-3}}},
    {"2100-02-27 06:30", 36581.7731831117, {
        {7.094829636067864e-4, -2.463333974151295e-3, -1.164018088195973e-3},
        {3.490123659855175e-3, -2.603527248481123e-3, -1.222332924351762e-3},
        {-2.748976660189691e-3, -5.965562742458650e-3, -2.850104160245570e-3},
        {4.788786261105332e-3, 1.042257043624083e-2, 4.950369906630969e-3}}},
};
// clang-format on

// A kilometre is 6.7e-9 AU; Io moves that far in about 0.06 s.
constexpr double AGREE_AU = 1e-11;

TEST(Moons, PlacesAgreeWithTheReferenceAtBothEndsOfTheRange) {
    const char *const names[MOON_COUNT] = {"Io", "Europa", "Ganymede", "Callisto"};
    for (const Case &c : CASES)
        for (int moon = 0; moon < MOON_COUNT; moon++) {
            const MoonPlace got = moonPlace(moon, c.tt), &want = c.want[moon];
            const double off = std::hypot(got.x - want.x, got.y - want.y, got.z - want.z);
            EXPECT_LT(off, AGREE_AU) << names[moon] << " at " << c.moment << ": " << got.x << ", "
                                     << got.y << ", " << got.z;
        }
}

} // namespace
