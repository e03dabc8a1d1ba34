#include "bridges/bridges_install.h"

void bridges_install() {}
