#pragma once

// Connects the graph engine: the expression functions serset() and
// strserset(), the `serset' extended macro function, discard and shutdown
// dropping every serset.
void graph_install();
