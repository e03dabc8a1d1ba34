// The scripting commands other programs send the engine: running command
// lines (at once or queued) and asking whether the engine is free, and
// reading engine state directly (macros, scalars, saved results and c()
// values, matrices, variables with their labels, types and data, value
// labels, the missing value). Each command is one call by its name with its
// direct parameter first and its named arguments after it; the transport
// (shell_dbus) only carries the calls and their answers.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

// The error numbers a script sees.
constexpr int SCRIPT_ERR_PARAM = -50;      // bad parameter
constexpr int SCRIPT_ERR_NO_VALUE = -1709; // value not available
constexpr int SCRIPT_ERR_NO_MEMORY = -620; // out of memory

// What a command answers: a value (int, double, bool, QString, QByteArray,
// or a list of these; an invalid QVariant is "none"), and when it failed the
// error number with its text: the "ui_ex" text of the key, filled where the
// key ends in _FMT (the key itself where no table is loaded).
struct script_answer {
    QVariant value;
    int error = 0;
    QString text;
};

// The command of that name with its arguments, converted to the types the
// command takes (a missing named argument is an invalid QVariant and takes
// its default). False for a name no command has.
bool script_perform(const QString& name, const QVariantList& args, script_answer* out);

// A DoCommand that comes while a line is being typed (keys of it read at
// the prompt or waiting in the keyboard queue) or written out (a note the
// interface shows after the prompt) would cut into that line: the
// transport holds it until the engine is free, with no such line under way
// and no command running, and runs it then.
bool script_typed_line_pending();
bool script_engine_free();

// The answer of a DoCommand whose line did not run because the engine was
// busy (starting, or running a command past the wait a request is given):
// the error with the code SCRIPT_RC_BUSY, never the 0 of a line that ran.
// A line that did not run is never run later.
constexpr int SCRIPT_RC_BUSY = 10002;
void script_busy_answer(script_answer* out);

// The type code a script sees for a storage type: str1 to str244 their
// length, longer strings and strL 244, byte 251 to double 255 (under both
// of each numeric type's codes), 0 for anything else.
int script_type_code(uint16_t stype);

// Called after a command run at once, to refresh the dataset's views; the
// main window fills it (null: nothing beyond the title).
extern void (*script_data_changed_hook)();
