// Running a word that is not built in: the ado-file of that name.
#pragma once
#include <cstdint>

// Finds word.ext along the ado-path and loads the program it defines;
// 199 with its message when there is none.
int32_t cmd_autoload(const char* word, const char* ext, int must_define);
