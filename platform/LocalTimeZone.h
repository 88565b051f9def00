#pragma once

// Pins the C library's local time zone for the life of the process. With TZ
// unset, every local-time conversion checks the zone file again (a stat and
// often a re-read); with TZ naming the same file it does not. The zone and
// every local time stay what they were. Call first thing in main, before
// any thread starts: changing the environment is not thread-safe.
void PinLocalTimeZone();
