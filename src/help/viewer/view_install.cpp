/*
 * Points win_hover_hook at an adapter that drops win_mouse_hover's bool result.
 */
#include "help/viewer/view_install.h"

#include "help/viewer/view_mouse.h"
#include "help/win_sink.h"

namespace {
void hover(wininfodf* w, int x, int y) { win_mouse_hover(w, x, y); }
}  // namespace

void view_install() { win_hover_hook = hover; }
