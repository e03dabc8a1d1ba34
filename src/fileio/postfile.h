// Postings: dataset files built one observation at a time.
//
// A posting is a named object of kind OBJ_POSTFILE (the posting's name is
// the object's name). It holds the variables' names, storage types and
// offsets, the path of its file, the open file and a buffer of
// observations not yet written. The file is written under a private
// temporary name beside its target (core/file_stage.h) for as long as the
// posting is open: opening writes a complete release-118 file of no
// observations there, each time the buffer holds the blocking factor of
// observations they are appended to it (dta_append_records), and closing
// the posting renames it over the target. A failed write loses the
// temporary and closes the posting: the target is then as it was before
// postfile (absent, or the old file that replace would have replaced), so
// that no file that reads as whole ever holds part of what was posted. Any
// number of postings may be open, each under its own name, until they are
// closed or the program ends.
//
// Functions return a return code (0 = success) after their own message.
#pragma once
#include <cstdint>

constexpr int POST_NAME_SIZE = 129;     // variable names: 128 bytes and the NUL
constexpr int POST_PATH_SIZE = 5288;    // the file's path and its NUL
constexpr int32_t POST_BLOCK_MAX = 32000;

// A variable as postfile declares it.
struct post_var {
    char name[POST_NAME_SIZE];
    uint16_t type;  // a numeric storage code or str1 .. str2045
};

// The payload of a posting (followed in its object by the variables'
// offsets, types and names and the observation buffer).
struct io_bfile;
struct post_rec {
    io_bfile* file;    // the temporary being written
    int32_t nvars;
    int32_t block;     // observations buffered before they are written
    int32_t width;     // bytes of one observation
    int32_t buffered;  // observations now in the buffer
    char path[POST_PATH_SIZE];
};

// The blocking factor: every when given (not 0), else maxvar x 16 /
// width; then held to 1 .. POST_BLOCK_MAX.
int32_t post_blocking_factor(int32_t every, int64_t width, uint32_t maxvar);

// Opens posting name over a new file at path (an existing file only with
// replace) for n variables. 110 when a posting of that name is open, 950
// without memory, or the file's code (the posting then does not exist).
int32_t post_open(const char* name, const post_var* vars, int32_t n, int32_t every, const char* path, bool replace);
// The open posting of that name, or null.
post_rec* post_find(const char* name);

// The variables of a posting (i from 0).
uint16_t post_var_type(const post_rec* p, int32_t i);
const char* post_var_name(const post_rec* p, int32_t i);

// Stores a value into variable i of the observation being posted: numbers
// in the variable's storage type (float: magnitudes below 2^-127 become 0,
// 2^127 and more missing; integer types: truncated toward zero, outside
// the type's range missing; missing values keep their letter where the
// type has one), texts cut to the width.
void post_put_num(post_rec* p, int32_t i, double x);
void post_put_str(post_rec* p, int32_t i, const char* bytes, int64_t len);
// Counts the observation being posted; a full buffer is written. A failed
// write closes the posting and returns its code.
int32_t post_commit(post_rec* p);

// Writes the buffered observations to the file (nothing when there are
// none); a failure leaves the file unfinished, for post_close to abandon.
int32_t post_flush(post_rec* p);
// Writes what is buffered, puts the file in place and closes the posting;
// the code of what failed (nothing then takes the target's name).
int32_t post_close(post_rec* p);
// The same for every open posting (the end of the run, postutil clear).
void post_close_all();

// The name of each open posting on a line; 1 when Break ended the list.
int32_t post_list();
// The posting's name, path, variables and blocking factor; 111 when none
// of that name is open.
int32_t post_describe(const char* name);
// "post NAME not found", 111.
int32_t post_not_found(const char* name);
