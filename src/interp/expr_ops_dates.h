// The evaluator's date and time functions: mdy(), dow(), dofm(), clock(),
// Clock(), date(), weekly() and the rest, bound to the calendar kernels of
// the dataset layer (data/dates.h) and to the business calendars
// (data/bcal.h).
#pragma once

// Registers the handlers of the date and time opcodes with the machine.
void expr_dates_install();
