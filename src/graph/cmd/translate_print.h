// Printing without a print dialog: the page is made as a PDF in a private
// temporary file and handed to the system's print spool.
#pragma once
#include <cstdint>
#include <string>

// A new private file (mode 0600) in the temporary folder for a document to
// print: its name in *path. 0, or 603 when none could be made.
int32_t tr_spool_file(std::string* path);
// Hands the file to the spool command lp (found along PATH, the file's name
// its one argument, no shell in between) and removes the file. 0; 1 at
// Break; 702 when the system starts no process; 691 after "Unable to print; system error=N" when lp could not be
// started (N the system error number) or refused the file (N its exit
// status).
int32_t tr_spool(const std::string& path);
