// Date and time display formats (%t..., the old %d...): their parsing into
// rendering codes and the rendering of values. The number formatter of the
// core hands every such format here through its date slots (datefmt_install).
#pragma once

// x rendered by the format text into dst (at least 5300 bytes); an invalid
// format renders x by %9.0g.
char* dt_fmt_value(char* dst, const char* format, double x);
// Fills the core formatter's date slots.
void datefmt_install();
