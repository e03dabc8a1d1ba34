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
// The code of a write that failed, from its errno: 1 when a Break ended it
// while it waited for room (a FIFO whose reader reads nothing), 699 when
// the disk or the quota is full or the file too large, else 693.
int32_t file_write_fault(int err);
