#include "gui/importdialogs/imp_install.h"

void imp_install() {}
