#pragma once

/// Wall-clock time, for identifiers and SDP origins (the timers have their own clock).
struct BrvTime
{
    long seconds;      // since the epoch
    long microseconds; // within the second
};

/// The current time as two integer fields.
BrvTime GetTime();
/// Seconds since the epoch.
unsigned long GetSeconds();
