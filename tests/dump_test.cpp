// SPDX-License-Identifier: GPL-2.0-or-later
// The dump tool that scripts/accuracy measures: for the worked moments it must print what the
// ephemeris and the face are known to give.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double DEG = 180 / 3.141592653589793;

struct Worked {
    const char *input;
    double distance, centralMeridian, declination; // AU, radians, radians (NAN: not given)
    double x[4], y[4];                             // planet radii (NAN: not given)
    const char *marks;                             // longitude, marker column, dots
};

const Worked WORKED[] = {
    {"2000-01-01 12:00:00 150",
     4.6214486,
     3.0175281,
     0.0505282,
     {1.323, 0.708, 3.45, -21.35},
     {0.290, -0.469, NAN, NAN},
     "150 30,28 43,28 37,34 - -"},
    {"2000-01-01T12:00:00Z 60",
     4.6214486,
     3.0175281,
     0.0505282,
     {1.323, 0.708, 3.45, -21.35},
     {0.290, -0.469, NAN, NAN},
     "60 - 43,28 37,34 - -"},
    {"2024-01-01 00:00:00 60",
     4.4811352,
     2.0145762,
     0.0531708,
     {3.79, 8.46, 13.28, -21.72},
     {NAN, NAN, NAN, NAN},
     "60 36,28 - - - -"},
    // A sky given from elsewhere goes through the same placement: the 2000 moment again.
    {"face 172.9 150 1.323 0.290 0 0.708 -0.469 0 3.45 0 0 -21.35 0 1",
     NAN,
     172.9 / DEG,
     NAN,
     {1.323, 0.708, 3.45, -21.35},
     {0.290, -0.469, 0, 0},
     "150 30,28 43,28 37,34 - -"},
};

std::vector<std::string> dump(const std::string &input) {
    std::string command = "echo '" + input + "' | " EPHEMERIS_DUMP;
    FILE *pipe = popen(command.c_str(), "r");
    char line[1024] = "";
    if (!std::fgets(line, sizeof line, pipe)) line[0] = 0;
    pclose(pipe);
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    return fields;
}

// Decimal places of a worked value: the tolerance is half a unit of its last place.
double halfLastPlace(double value) {
    std::ostringstream text;
    text << value;
    std::string s = text.str();
    size_t point = s.find('.');
    int places = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    return 0.5 * std::pow(10.0, -places);
}

TEST(Dump, WorkedMomentsGiveTheWorkedValues) {
    for (const Worked &w : WORKED) {
        SCOPED_TRACE(w.input);
        std::vector<std::string> f = dump(w.input);
        ASSERT_EQ(f.size(), 22u);
        auto near = [&](size_t field, double want, double tolerance) {
            if (!std::isnan(want)) {
                EXPECT_NEAR(std::stod(f[field]), want, tolerance) << field;
            }
        };
        near(1, w.distance, 5e-8);
        near(2, w.centralMeridian * DEG, 5e-8 * DEG);
        near(3, w.declination * DEG, 5e-8 * DEG);
        for (int i = 0; i < 4; i++) {
            near(4 + 3 * i, w.x[i], halfLastPlace(w.x[i]));
            near(5 + 3 * i, w.y[i], halfLastPlace(w.y[i]));
        }
        std::string marks;
        for (size_t k = 16; k < f.size(); k++) marks += (k > 16 ? " " : "") + f[k];
        EXPECT_EQ(marks, w.marks);
    }
}

// The first transit after the moment, in seconds since 1970: on the face's theory, longitude
// 180 comes round 11.76 minutes after 2000-01-01 12:00 UTC (946728000), at the worked meridian's
// rate; as the list finds it, at 12:10:21.1, where Astronomy Engine 2.1.19 puts it.
TEST(Dump, ATransitLineGivesTheFirstTransitAfterTheMoment) {
    std::vector<std::string> f = dump("transit 2000-01-01 12:00:00 180");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], "transit");
    const double worked = 946728000 + (180 - 3.0175281 * DEG) / 870.1869088 * 86400;
    EXPECT_NEAR(std::stod(f[1]), worked, 1.0);
    EXPECT_NEAR(std::stod(f[2]), 946728000 + 10 * 60 + 21.1, 1.0);
}

// The Sun's altitude, Jupiter's altitude and azimuth at a place, as Astronomy Engine 2.1.19
// gives them without refraction: Wellington, 2026-12-16 13:57 UTC.
TEST(Dump, ASkyLineGivesTheSunAndJupiterAtThePlace) {
    std::vector<std::string> f = dump("sky 2026-12-16 13:57:00 -41.3 174.8");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], "sky");
    EXPECT_NEAR(std::stod(f[1]), -21.296, 0.05);
    EXPECT_NEAR(std::stod(f[2]), 23.948, 0.05);
    EXPECT_NEAR(std::stod(f[3]), 43.461, 0.1);
}

// Years outside the calendar too: a transit searched for in the year 300000 would never be found,
// and a year near the integer's limit would overflow.
TEST(Dump, ALineItCannotReadIsReportedAndFails) {
    for (const char *line : {"not a moment", "transit 300000-01-01 00:00:00 80",
                             "-2147483648-01-01 00:00:00", "1899-12-31 00:00:00"}) {
        const std::string command =
            std::string("echo '") + line + "' | timeout 30 " EPHEMERIS_DUMP " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << line;
    }
}

} // namespace
