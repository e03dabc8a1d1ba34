// The import dialogs' start-up: the script objects and verbs of the
// workbook, delimited-text and Paste Special dialogs and the power chooser.
#pragma once

void imp_install();
