#include "gui/main/print_entry.h"

// Until printing comes, a print request prints nothing.
void gui_print_view(QWidget*, int) {}
