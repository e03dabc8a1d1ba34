// Timing of what a user waits for, for the benchmarks: from Return to the
// first paint of the Results after the command's output, and the time a
// Tab completion takes. Off unless ORVEL_LATENCY_LOG names a file, which
// gets one line per measure ("submit MS" or "tab MS").
#pragma once

class QWidget;

bool mw_probe_on();
void mw_probe_submit();
void mw_probe_tab(double ms);
// Any other measure by its name.
void mw_probe_note(const char* what, double ms);
// Watches the paints of the Results view and wraps the Results sink.
void mw_probe_install(QWidget* results_view);
