// The name check of label languages, for the label language commands.
#pragma once
#include <cstdint>

// 0 for a valid name of at most 24 characters; otherwise 198, after the
// invalid-name message when report is set.
int32_t dm_lang_name_check(const char* name, int report);
