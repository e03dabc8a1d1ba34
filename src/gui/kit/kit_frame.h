// A window's frame kept in the preferences as "x y width height", the form
// every document window saves under its own key.
#pragma once

class QWidget;

#include <QSize>

// Writes the window's geometry under key (nothing when it is unchanged);
// with a valid size, the window's origin with that size (the frame a window
// goes back to once a mode that resized it ends).
void kit_save_frame(const QWidget* window, const char* key, QSize size = QSize());
// Gives the window the frame kept under key; false, and the window left
// alone, when none is kept or it is not four numbers with a width and a
// height of at least 100.
bool kit_restore_frame(QWidget* window, const char* key);
// Moves a window whose frame is not inside the available part of its
// screen inside it, shrinking one larger than that part to it (down to the
// window's least size, the rest at its top left corner): a saved frame from
// a larger screen, or a default one wider than this screen, leaves no edge
// out of reach where no window manager moves it.
void kit_fit_frame(QWidget* window);
