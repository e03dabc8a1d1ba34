// The file functions of expressions: fileread() reads a whole file into a
// string, filewrite() writes a string to a file, fileexists() tests for a
// file, and filereaderror() decodes the text that fileread() gives instead
// of failing. None of them stops an evaluation for a file problem and none
// prints: the answer itself says what went wrong.
//
// A file written whole (created or replaced) is written beside its target
// under a temporary name and renamed over it when complete; an append that
// fails part-way is cut back to the old length. The sandbox of the file
// door confines both.
#include "interp/expr/expr_ops_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/numparse.h"
#include "core/strutil.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"

namespace files_impl {

constexpr int32_t CHUNK = 16384;  // bytes moved by one transfer
constexpr int32_t RC_IO = 691;

constexpr char READ_ERROR[] = "fileread() error ";
constexpr int READ_ERROR_LEN = sizeof READ_ERROR - 1;

// The file name of a string operand: its text up to the first NUL, cut to
// fit the name buffer.
struct file_name {
    char text[PATH_MAX_ORVEL];
    explicit file_name(const strl_gso* v)
    {
        int64_t n;
        const char* p = strl_gso_text(v, &n);
        const void* nul = std::memchr(p, 0, static_cast<size_t>(n));
        if (nul) n = static_cast<const char*>(nul) - p;
        if (n > PATH_MAX_ORVEL - 1) n = PATH_MAX_ORVEL - 1;
        std::memcpy(text, p, static_cast<size_t>(n));
        text[n] = 0;
    }
};

struct descriptor {
    int fd;
    ~descriptor()
    {
        if (fd >= 0) file_close(fd);
    }
};

strl_gso* text_value(const char* text)
{
    strl_gso* v = strl_gso_new(STRL_TEXT, static_cast<int64_t>(std::strlen(text)) + 1, text);
    return v && !strl_is_status(v) ? v : nullptr;
}

strl_gso* read_error(int32_t rc)
{
    char text[40];
    std::snprintf(text, sizeof text, "%s%d", READ_ERROR, rc);
    return text_value(text);
}

// Moves n bytes in transfers of CHUNK; false when one fails or falls short.
template <typename Io, typename Buf>
bool transfer(Io io, int fd, Buf* p, int64_t n)
{
    for (int64_t at = 0; at < n;) {
        const int32_t step = n - at < CHUNK ? static_cast<int32_t>(n - at) : CHUNK;
        if (io(fd, p + at, step) != step) return false;
        at += step;
    }
    return true;
}

// ---- Kernels -------------------------------------------------------------------------

// The whole file as a binary value; the error text when it cannot be read;
// null when memory runs out.
strl_gso* fileread(const strl_gso* filename)
{
    file_name name(filename);
    descriptor d{file_open(name.text, FO_QUIET, nullptr)};
    if (d.fd < 0) return read_error(-d.fd);
    struct stat st;
    // A folder opens for reading but holds no bytes to give.
    if (fstat(d.fd, &st) != 0 || S_ISDIR(st.st_mode)) return read_error(RC_IO);
    const off_t size = lseek(d.fd, 0, SEEK_END);
    if (size < 0 || size >= (off_t{1} << 31) || lseek(d.fd, 0, SEEK_SET) != 0) return read_error(RC_IO);
    if (size == 0) return text_value("");
    strl_gso* v = strl_gso_new(STRL_BINARY, size, nullptr);
    if (!v || strl_is_status(v)) return nullptr;
    char* dst = const_cast<char*>(strl_gso_bytes(v));
    if (!transfer(io_read_full, d.fd, dst, size)) {
        strl_gso_release(v);
        return read_error(RC_IO);
    }
    return v;
}

// Writes the bytes of s (a text without its NUL): mode 0 creates the file
// and refuses an existing one, 1 creates or replaces it, 2 appends to it.
// The file's new length, or minus the return code of the failure.
int32_t filewrite(const strl_gso* filename, const strl_gso* s, int mode)
{
    file_name name(filename);
    int64_t n;
    const char* bytes = strl_gso_text(s, &n);
    if (mode == 2) {
        descriptor d{file_open(name.text, FO_WRITE | FO_APPEND | FO_QUIET, nullptr)};
        if (d.fd < 0) return d.fd;
        const off_t before = lseek(d.fd, 0, SEEK_END);
        if (before < 0) return -RC_IO;
        if (!transfer(io_write_full, d.fd, bytes, n)) {
            if (ftruncate(d.fd, before) != 0) return -RC_IO;
            return -RC_IO;
        }
        const off_t after = lseek(d.fd, 0, SEEK_END);
        return after < 0 ? -RC_IO : static_cast<int32_t>(after < INT32_MAX ? after : INT32_MAX);
    }
    uint32_t flags = FO_WRITE | FO_QUIET;
    if (mode == 1) flags |= FO_REPLACE;
    int32_t rc = 0;
    io_bfile* f = io_bf_open(name.text, flags, CHUNK, 0, &rc);
    if (!f) return -rc;
    if (n > 0 && io_bf_write(f, bytes, n) != n) {
        f->failed = 1;
        f->erase_on_failure = 1;
        io_bf_close(f);
        return -RC_IO;
    }
    f->erase_on_failure = 1;
    rc = io_bf_close(f);
    if (rc) return -rc;
    return static_cast<int32_t>(n);
}

// 1 for a file that exists and is not a folder; URLs are not fetched.
int fileexists(const strl_gso* filename)
{
    file_name name(filename);
    char path[PATH_MAX_ORVEL];
    const char* p = name.text[0] == '"' ? name.text + 1 : name.text;
    file_clean_name(p, path, 0);
    struct stat st;
    return stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

// The return code inside an error text of fileread(), else 0.
int32_t filereaderror(const strl_gso* s)
{
    int64_t n;
    const char* p = strl_gso_text(s, &n);
    if (n < READ_ERROR_LEN + 1 || std::memcmp(p, READ_ERROR, READ_ERROR_LEN) != 0) return 0;
    char digits[7];
    int k = 0;
    for (int64_t i = READ_ERROR_LEN; i < n && k < 6 && p[i] >= '0' && p[i] <= '9'; ++i) digits[k++] = p[i];
    digits[k] = 0;
    int32_t v = 0;
    if (k == 0 || syn_str_to_int32(digits, &v) != 0) return 0;
    return v;
}

// ---- Handlers -------------------------------------------------------------------------

int32_t op_fileread(expr_machine* m)
{
    strl_gso* r = fileread(m->str[-1]);
    if (!r) return 1;
    strl_gso_release(m->str[-1]);
    m->str[-1] = r;
    return 0;
}

// filewrite(f, s) and filewrite(f, s, m): only 1 and 2 are modes.
template <bool WithMode>
int32_t op_filewrite(expr_machine* m)
{
    int mode = 0;
    if (WithMode) {
        const double x = *--m->num;
        mode = x == 1 ? 1 : (x == 2 ? 2 : 0);
    }
    const double r = filewrite(m->str[-1], m->str[-2], mode);
    strl_gso_release(*--m->str);
    strl_gso_release(*--m->str);
    *m->num++ = r;
    return 0;
}

template <int (*F)(const strl_gso*)>
int32_t op_string_to_number(expr_machine* m)
{
    const double r = F(m->str[-1]);
    strl_gso_release(*--m->str);
    *m->num++ = r;
    return 0;
}

int fileerror_int(const strl_gso* s) { return filereaderror(s); }

}  // namespace files_impl

strl_gso* expr_fileread(const strl_gso* filename) { return files_impl::fileread(filename); }
int32_t expr_filewrite(const strl_gso* filename, const strl_gso* s, int mode) { return files_impl::filewrite(filename, s, mode); }
int expr_fileexists(const strl_gso* filename) { return files_impl::fileexists(filename); }
int32_t expr_filereaderror(const strl_gso* s) { return files_impl::filereaderror(s); }

namespace files_impl {

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"fileexists", OP_FILEEXISTS, 1, 1, 0, 0, expr_by(op_string_to_number<fileexists>)},
    {"filereaderror", OP_FILEREADERROR, 1, 1, 0, 0, expr_by(op_string_to_number<fileerror_int>)},
    {"fileread", OP_FILEREAD, 1, 1, 1, 0, expr_by(op_fileread)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"filewrite", SF_TYPED, "ssn", {0, 0, OP_FILEWRITE_2, OP_FILEWRITE_3}, 0, 0,
     {{}, {}, expr_by(op_filewrite<false>), expr_by(op_filewrite<true>)}},
};

}  // namespace files_impl

const expr_family expr_files_functions = {"files", files_impl::MAIN_ROWS, {}, {}, {}, {}, files_impl::SPECIAL_ROWS};
