#include "gui/importdialogs/imp_install.h"

#include "gui/importdialogs/imd_install.h"

void imp_install() { imd_install(); }
