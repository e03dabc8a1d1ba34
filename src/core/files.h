// Files as the layers above the core use them: the file door (opening,
// closing, erasing and the standard file messages) and the buffered binary
// file with the whole-transfer helpers over it.
#pragma once

#include "core/binfile.h"
#include "core/file_door.h"
