// Until the expression builder is built, the expression field's button
// opens nothing; the field itself works as any edit field.
#include "gui/dialog/expb_open.h"

namespace orvel::gui {
__attribute__((weak)) void expb_open(QWidget*, QLineEdit*, void (*)(void*), void*) {}
}  // namespace orvel::gui
