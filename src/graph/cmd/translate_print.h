// Printing without a print dialog: the page is made as a PDF in a private
// temporary file and handed to the system's print spool.
#pragma once
#include <cstdint>
#include <string>

// A graph on a printed letter page, in inches: w by h, its top left corner
// at (left, top).
struct tr_page_box {
    double page_w = 8.5, page_h = 11;
    double left = 0, top = 0, w = 0, h = 0;
};
// Places a graph of b's size (magnified already): at the margins as it is,
// or, fitted to the page, as large as inch margins allow, centred.
void tr_print_box(tr_page_box* b, double lmargin, double tmargin, bool fit);

// A new private file (mode 0600) in the temporary folder for a document to
// print: its name in *path. 0, or 603 when none could be made.
int32_t tr_spool_file(std::string* path);
// Hands the file to the spool command lp (found along PATH, the file's name
// its one argument, no shell in between) and removes the file. 0; 1 at
// Break; 702 when the system starts no process; 691 after "Unable to print; system error=N" when lp could not be
// started (N the system error number) or refused the file (N its exit
// status).
int32_t tr_spool(const std::string& path);
