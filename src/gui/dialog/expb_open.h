#pragma once
class QWidget;
class QLineEdit;
namespace orvel::gui {
// Opens the expression builder over `dialog` for `field`; OK puts the built
// expression into the field and calls `on_change`. The builder closes with
// its dialog. Defined in expb_window.cpp.
void expb_open(QWidget* dialog, QLineEdit* field, void (*on_change)(void* ctx), void* ctx);
}
