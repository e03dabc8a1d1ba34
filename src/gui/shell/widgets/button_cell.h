// What the cells with a small push button at their right end share: the
// button's place and the sizes of the cell's text and of the button.
#pragma once

#include <QRect>

#include "gui/shell/widgets/control_size.h"

class QAbstractButton;
class QWidget;

// Readies a cell's button: it takes no keys and shows the arrow pointer,
// and a session finds it as "buttonCell".
void ov_button_cell_setup(QAbstractButton* button);
// The rightmost width of r, at full height.
QRect ov_button_cell_rect(const QRect& r, double width);
// Gives text the font size of s and button that of s too, but a small cell
// gets a mini button; answers the button's size.
OVControlSize ov_button_cell_sizes(QWidget* text, QWidget* button, OVControlSize s);
