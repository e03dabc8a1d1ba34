// The verbs xrow and xdrow: a row of an item view clicked (double-clicked)
// through the X server, as a user's pointer does; rowedit: the row being
// edited in place, if any.
#pragma once

void kit_script_rows_install();
