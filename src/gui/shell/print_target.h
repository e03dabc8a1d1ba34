// Where a print goes: the printer, or a PDF written into a fresh file
// beside its destination and renamed over it only when complete, so that a
// failed print never touches a file the user already had there. Shared by
// every window that prints.
#pragma once
#include <cstdint>
#include <string>

#include "core/file_stage.h"

class QPrinter;
class QWidget;

// File > Page Setup...: the page-layout dialog on the program's page
// layout, which every print then starts from (the printer's own default
// until one is chosen).
void shell_page_setup_run(QWidget* parent);
void shell_page_layout_apply(QPrinter* printer);

// Errors of a print.
enum : int32_t { PRINT_ERR_BAD_PATH = -37, PRINT_ERR_NO_STREAM = -43 };

struct shell_pdf_target {
    std::string dest;
    file_stage scratch;  // the fresh file (a SIGTERM removes it, as every writer's)
    shell_pdf_target() = default;
    ~shell_pdf_target() = default;
    shell_pdf_target(const shell_pdf_target&) = delete;
    shell_pdf_target& operator=(const shell_pdf_target&) = delete;
    // Points the printer at the scratch file of path (~ expanded): 0, or
    // PRINT_ERR_BAD_PATH when path names no file in an existing folder,
    // PRINT_ERR_NO_STREAM when no scratch file can be made.
    int32_t open(const char* path, QPrinter* printer);
    // The same for a print that may go to the printer (an empty path): the
    // error, when there is one, said as shell_print_report_error says it.
    int32_t open_or_report(const std::string& path, QPrinter* printer, bool alert);
    // The finished PDF takes the destination's name; true without a PDF.
    bool commit();
};

// "Unable to print; system error=N": in an alert for a print the user
// started from a menu, else in the Results as an error.
void shell_print_report_error(int32_t e, bool alert);
