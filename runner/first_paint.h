#pragma once

class QWidget;

// Start-up timing. With FRETORA_REPORT_FIRST_PAINT set, writes
//   first-paint <ms> ms (processor <ms> ms, interface thread <ms> ms)
// to standard error once the first frame of `window` has been painted and handed to
// the window system: the time since the process started, and the processor time that
// the process, and its interface thread alone, used until then (on a busy machine the
// latter two tell more than the first). The value "quit" then ends the program (the start-up benchmark runs
// it over and over).
// The start of the process is FRETORA_STARTED_AT when given (seconds since the epoch
// with a fraction, as bash's $EPOCHREALTIME just before exec), else the kernel's start
// time of the process (in clock ticks: 10 ms steps).
// Call after `window` has been shown; does nothing when the variable is not set.
void reportFirstPaint(QWidget* window);
