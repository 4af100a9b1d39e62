#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the Sun and Jupiter stand in a place's sky by PyEphem (python3-ephem, its own VSOP87
# and its own reduction to the horizon), for the tests of the list's nights: another method
# than the list's, which reads libnova. Without refraction, as the list counts altitudes.
# Each line on standard input asks, each answer a line on standard output:
#   views LAT LON SUN_BELOW JUPITER_ABOVE FROM TO  (FROM, TO: seconds since 1970 UTC)
#     -> "view OPEN CLOSE HIGHEST" for each span of whole minutes in which the Sun is SUN_BELOW
#        degrees or more below the horizon and Jupiter JUPITER_ABOVE or more above it: OPEN its
#        first such minute, CLOSE the first after it that is not (TO where it lasts), HIGHEST
#        Jupiter's highest altitude within it, in degrees; then "end"
#   sky LAT LON WHEN  -> "sky SUN JUPITER", the two altitudes in degrees at WHEN
import datetime
import math
import sys

import ephem


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.elevation = 0
    o.pressure = 0  # no refraction
    return o


def altitudes(o, when):
    o.date = ephem.Date(datetime.datetime.fromtimestamp(when, datetime.timezone.utc)
                        .replace(tzinfo=None))
    sun, jupiter = ephem.Sun(o), ephem.Jupiter(o)
    return math.degrees(sun.alt), math.degrees(jupiter.alt)


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "sky":
        lat, lon, when = float(words[1]), float(words[2]), int(words[3])
        print("sky %.4f %.4f" % altitudes(observer(lat, lon), when))
    elif words[0] == "views":
        lat, lon, below, above = map(float, words[1:5])
        start, end = int(words[5]), int(words[6])
        o = observer(lat, lon)
        opened, highest = None, -90.0
        for minute in range(start, end, 60):
            sun, jupiter = altitudes(o, minute)
            seen = sun <= -below and jupiter >= above
            if seen:
                if opened is None:
                    opened, highest = minute, -90.0
                highest = max(highest, jupiter)
            elif opened is not None:
                print("view %d %d %.2f" % (opened, minute, highest))
                opened = None
        if opened is not None:
            print("view %d %d %.2f" % (opened, end, highest))
        print("end")
    sys.stdout.flush()
