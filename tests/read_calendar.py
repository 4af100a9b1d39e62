#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Reads an iCalendar on standard input with the icalendar library, as a calendar program would,
# and writes each event on a line for the tests:
# START|END|SUMMARY|UID|LOCATION|GEO|DESCRIPTION|ALARMS
# (END empty for an event without one, GEO as LAT;LON, ALARMS each alarm as ACTION:MINUTES, how
# long before the start it goes off, joined by spaces). Before that, what the library forgives
# is held to the RFC: every line ended by CRLF and no longer than 75 octets, TEXT escaped.
import re
import sys

import icalendar

raw = sys.stdin.buffer.read()
lines = raw.split(b"\r\n")
if lines[-1] != b"":
    sys.exit("the calendar does not end with CRLF")
for line in lines[:-1]:
    if b"\n" in line or b"\r" in line:
        sys.exit("a line not ended by CRLF: %r" % line)
    if len(line) > 75:
        sys.exit("a line of %d octets: %r" % (len(line), line))
# TEXT values escape their commas, semicolons and backslashes, which the library would forgive.
unfolded = raw.replace(b"\r\n ", b"").decode("utf-8").split("\r\n")
for line in unfolded:
    name, _, value = line.partition(":")
    if name in ("SUMMARY", "DESCRIPTION", "LOCATION") and re.search(r"(?<!\\)(\\\\)*[,;]", value):
        sys.exit("a TEXT value not escaped: %r" % line)
calendar = icalendar.Calendar.from_ical(raw)
if str(calendar.get("VERSION")) != "2.0" or not calendar.get("PRODID"):
    sys.exit("no VERSION 2.0 or no PRODID")
# RFC 5545 asks for one component at least, even of a calendar with nothing in it.
if not calendar.subcomponents:
    sys.exit("a calendar without a component")
for event in calendar.walk("VEVENT"):
    for needed in ("UID", "DTSTAMP", "DTSTART", "SUMMARY"):
        if needed not in event:
            sys.exit("an event without %s" % needed)
    when = lambda name: event[name].dt.strftime("%Y-%m-%d %H:%M") if name in event else ""
    geo = event.get("GEO")
    print("|".join([when("DTSTART"), when("DTEND"), str(event["SUMMARY"]), str(event["UID"]),
                    str(event.get("LOCATION", "")),
                    "%.2f;%.2f" % (geo.latitude, geo.longitude) if geo else "",
                    str(event.get("DESCRIPTION", "")),
                    " ".join("%s:%d" % (alarm["ACTION"], -alarm.decoded("TRIGGER").total_seconds() // 60)
                             for alarm in event.walk("VALARM"))]))
