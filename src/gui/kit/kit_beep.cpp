/*
 * Sounds beeps and keeps one shared count, cleared when taken.
 */
#include "gui/kit/kit_beep.h"

#include <QApplication>

namespace {
int beeps_sounded = 0;
}  // namespace

void gui_kit_beep()
{
    ++beeps_sounded;
    QApplication::beep();
}

int kit_beeps_take()
{
    // Copied before the reset would lose it.
    const int n = beeps_sounded;
    beeps_sounded = 0;
    return n;
}
