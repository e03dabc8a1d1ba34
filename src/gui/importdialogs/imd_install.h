// Start-up of the delimited-text import dialog and the power chooser: the
// script objects and verbs their sessions use.
#pragma once

void imd_install();
