// Byte-level copying of a file with one byte sequence replaced by another,
// or with every byte converted between ASCII and EBCDIC; the backslash
// codes that let a command line name control and quote bytes.
#pragma once
#include <cstdint>
#include <string>

struct io_bfile;

// Resolves the backslash codes of text (\BS \LQ \RQ \Q \n \U \r \M \W \t \$
// \###d \##h): 0, or 198 after the message of the first bad code.
int32_t filefilter_unescape(const std::string& text, std::string* out);

// The ASCII-to-EBCDIC table and its inverse.
extern const uint8_t filefilter_a2e[256];
const uint8_t* filefilter_e2a();

// What a run did: the replacements made (or bytes changed by a
// conversion). A read error sets read_failed, a Break broken; the caller
// then discards the output.
struct filefilter_counts {
    int64_t occurrences = 0;
    bool read_failed = false;
    bool broken = false;  // a Break ended a read that waited or went on without end
};

// Copies the open descriptor in to out replacing every non-overlapping
// occurrence of from (scanned left to right, inserted bytes never rescanned)
// by to; an empty from copies unchanged. A match spanning two reads is found.
filefilter_counts filefilter_replace(int in, io_bfile* out, const std::string& from, const std::string& to);
// Copies in to out through a 256-byte table, counting changed bytes.
filefilter_counts filefilter_convert(int in, io_bfile* out, const uint8_t* table);
