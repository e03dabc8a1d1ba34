// The file functions of expressions: fileread(), filewrite(), fileexists()
// and filereaderror(), over the engine's file door.
#pragma once
#include <cstdint>

struct strl_gso;

// The whole file as a binary value (an empty file: the empty text); when it
// cannot be read, the text "fileread() error " and the return code; null
// when memory runs out.
strl_gso* expr_fileread(const strl_gso* filename);
// Writes s to the file: mode 0 creates it and refuses an existing one, 1
// creates or replaces it, 2 appends to it. The file's length after the
// write, or minus the return code of the failure.
int32_t expr_filewrite(const strl_gso* filename, const strl_gso* s, int mode);
// 1 for a file that exists and is not a folder, else 0.
int expr_fileexists(const strl_gso* filename);
// The return code in an error text of fileread(), else 0.
int32_t expr_filereaderror(const strl_gso* s);
