// The headless stand-in for the graph window, for tests: a 640 x 480
// recording view on the built-in graph, with every window call printed as
// "gw: name arguments", and user actions typed as input lines that begin
// "@" (see gdev_stub.cpp for the list).
#pragma once

// Fills the window hooks with the stand-in (ORVEL_GW=stub).
void gw_stub_install();
// An action line ("@tick 1"); 1 when it was one of the stand-in's.
int gw_stub_action(const char* line);
