#!/usr/bin/env python3
"""Reads a calendar file with the icalendar package and prints it as JSON.

    read_ics.py FILE

Prints {"name", "version", "prodid", "calscale", "events": [{"uid", "start", "end",
"stamp", "summary", "description"}]} with dates as yyyy-mm-dd and the stamp as an ISO
time in UTC."""
import json
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
events = []
for event in calendar.walk("VEVENT"):
    events.append({
        "uid": str(event["UID"]),
        "start": event.decoded("DTSTART").isoformat(),
        "end": event.decoded("DTEND").isoformat(),
        "stamp": event.decoded("DTSTAMP").isoformat(),
        "summary": str(event["SUMMARY"]),
        "description": str(event.get("DESCRIPTION", "")),
    })
json.dump({
    "name": str(calendar.get("X-WR-CALNAME", "")),
    "version": str(calendar.get("VERSION", "")),
    "prodid": str(calendar.get("PRODID", "")),
    "calscale": str(calendar.get("CALSCALE", "")),
    "events": events,
}, sys.stdout, ensure_ascii=False)
