// Every string that crosses between the interface and the engine: engine
// byte strings (UTF-8) to Qt strings and back, the two ways a command is
// handed to the engine, quoting and checks of command fragments, and path
// utilities.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/strutil.h"

constexpr int ORVEL_PATH_BUFFER = PATH_MAX_ORVEL;  // engine path buffers, with the terminator

// Invalid UTF-8 becomes U+FFFD per bad sequence (bsub), or the empty
// string without substitution; none gives the empty string.
QString stringWithOrvelString(const char* s, bool bsub = true);
QByteArray orvelString(const QString& s);
// A copy from the engine allocator, freed with free(); none when memory runs out.
char* orvelStringCopy(const QString& s);
// The UTF-8 of s and a terminator into buf: true when it fits whole;
// otherwise cut before the first character that does not fit, and false.
bool getOrvelString(const QString& s, char* buf, size_t size);
// The path's local file-system form into a buffer of ORVEL_PATH_BUFFER
// bytes: true, or false with the buffer empty when it does not fit.
bool getOrvelFileSystemRepresentation(const QString& path, char* buf);

// Queues s as if typed, with or without echo; false when no copy could be made.
bool execStringAndEcho(const QString& s, bool echo);
// Runs s at once as one command line; false, with *rc untouched and nothing
// run, while the engine is not idle at its prompt.
bool execStringBlockingAndEcho(const QString& s, bool echo, int32_t* rc);

// "text", or `"text"' when the text holds a double quote.
QString orvelQuotedString(const QString& s);
// A path or text put between double quotes for a command, so that the
// command line reads it back as it stands: "$" and "`" get a backslash; a
// text holding a line break or "\"'" cannot be quoted (false).
bool orvelQuotedCommandText(const QString& s, QString* out);
bool scanInt(const QString& s, int* out);
bool scanDouble(const QString& s, double* out);
bool isStrVarType(const QString& s);
int compareVarType(const QString& a, const QString& b);
unsigned long integerValueFromHex(const QString& s);
bool lastCharIsNewline(const QString& s);
long totalLines(const QString& s);
long ovNumberOfCharacters(const QString& s);
// Whether the text parses as a qualifier with only the allowed if and in parts.
bool validateIfIn(const QString& s, bool allow_if, bool allow_in);

// The target relative to the base directory ("." for itself).
QString relativePathFromBaseDirPath(const QString& target, const QString& base);
bool searchString(const QString& receiver, const QString& text, Qt::CaseSensitivity cs, bool whole_words, bool match_any);
// The text in the font as an image of its measured size whose glyphs are
// filled top to bottom from start to end; transparent outside the glyphs.
QImage gradientImageWithStartingColor(const QString& text, const QColor& start, const QColor& end, const QFont& font);

// Links resolved component by component; empty when the path is not
// absolute or a component cannot be resolved.
QString stringByResolvingSymlinksAndAliases(const QString& path);
QString stringByIterativelyResolvingSymlinkOrAlias(const QString& path);
QString stringByConditionallyResolvingSymlink(const QString& path);
// No aliases on this platform: always empty.
QString stringByConditionallyResolvingAlias(const QString& path);
QString stringByResolvingSymlink(const QString& path);
QString stringByResolvingAlias(const QString& path);
