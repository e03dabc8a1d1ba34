// The standard file messages: "file NAME not found" and its siblings, for
// the return codes 601 to 699 that name a file.
#pragma once
#include <cstdint>

// Prints the message of code about path (null: no name) at the error level
// (698 "(note: file ... not found)" and 697 "file ... saved" at the text
// level) and returns the code.
int32_t file_error(int32_t code, const char* path);
// "file PATH MESSAGE" as a paragraph at the error level.
void file_error_msg(const char* path, const char* message);
