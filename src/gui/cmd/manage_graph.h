// The graph windows' part of window manage. Apart from the Viewer's part:
// the graph and text-window headers each define their own pen record, so
// the two never meet in one translation unit.
#pragma once
#include <string>

// Closes the named graph, or the current one for "".
void wcmd_close_graph(const std::string& name);
void wcmd_rename_graph(const std::string& from, const std::string& to);
