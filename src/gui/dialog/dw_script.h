#pragma once
#include "gui/dialog/dw_install.h"
