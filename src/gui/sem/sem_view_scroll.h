// The scrolling arithmetic of the SEM canvas along one direction: a
// workspace `workspace` pixels long under a view `view` pixels long, its
// leading edge (left or top) at `edge`, which is never above 0 and never
// below -(workspace - view): scrolling moves the page under a fixed view.
#pragma once
#include <cstdint>

// The parts of a scroller a scroll comes from.
enum sem_scroll_part : int32_t {
    SEM_SCROLL_PAGE_BACK = 1,
    SEM_SCROLL_KNOB = 2,
    SEM_SCROLL_PAGE_ON = 3,
    SEM_SCROLL_LINE_BACK = 4,
    SEM_SCROLL_LINE_ON = 5,
};

// A line scroll's distance: the grid's minor step at the zoom in whole
// pixels, the major step for a grid without minor steps; at least 1.
int32_t sem_scroll_line(double grid_size, int32_t divisions, double zoom);

// The leading edge after a scroll by the part (knob: the scroller's
// position, 0 to 1). A view longer than the workspace, or a part of none
// of these, leaves the edge as it is.
double sem_scroll_edge(int32_t part, double edge, double workspace, double view, int32_t line, double knob);

// What a scroller shows for the workspace: its position (0 to 1), the
// share of the workspace the knob stands for, and whether it can move
// (only when part of the workspace is hidden).
struct sem_scroller_setting {
    double value = 0;
    double proportion = 1;
    bool enabled = false;
};
sem_scroller_setting sem_scroller_for(double edge, double workspace, double view);
