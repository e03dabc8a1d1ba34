// Converting a whole file from one encoding to another through UTF-16, a
// chunk at a time, with byte-order-mark handling and exact reports of the
// bytes or characters that stop the conversion.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/uset.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/output.h"
#include "unicode/encoding_conv.h"

// Holds all that one conversion owns: two descriptors, two converters, the temporary file's name
// and the work buffers. The destructor releases it, so u8_fileconv can return at any step without
// a cleanup of its own.
struct u8_fileconv_rec {
    std::string in_path;
    int in_fd = -1;
    UConverter* in_conv = nullptr;
    std::string out_path;
    std::string tmp_path;  // where the output is written until it is complete ("" in place)
    std::string final_path;  // the file the output lands in (a link's target)
    int out_fd = -1;
    UConverter* out_conv = nullptr;
    long chunk = 4096;
    std::vector<char> in_buf, out_buf;
    std::vector<int32_t> offsets;  // per UTF-16 unit: its byte in the chunk (-1 an inserted mark)
    std::vector<UChar> u16;
    int bom = 0;
    // Added to an offset within the current chunk to give a position in the whole file for the
    // error reports.
    long long consumed = 0;  // input bytes of the chunks before the current one
    ~u8_fileconv_rec() { u8_fileconv_close(this); }
};

// Each handle is reset once it is released, so a second call, such as the destructor's after an
// explicit close, finds nothing left to do.
void u8_fileconv_close(u8_fileconv_rec* r)
{
    if (!r) return;
    if (r->in_conv) ucnv_close(r->in_conv);
    if (r->out_conv) ucnv_close(r->out_conv);
    r->in_conv = r->out_conv = nullptr;
    if (r->in_fd >= 0) close(r->in_fd);
    if (r->out_fd >= 0) close(r->out_fd);
    r->in_fd = r->out_fd = -1;
    // A temporary output still here was not taken: the target stays as it was.
    if (!r->tmp_path.empty()) file_temp_remove(r->tmp_path);
    r->tmp_path.clear();
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<char>().swap(r->in_buf);
    std::vector<char>().swap(r->out_buf);
    std::vector<int32_t>().swap(r->offsets);
    std::vector<UChar>().swap(r->u16);
}

namespace fileconv_impl {

// One callback name with its ICU function for each direction. The context goes to ICU along with
// the function and selects the form of the escape; null leaves ICU's default form.
struct callback {
    const char* name;
    UConverterToUCallback to;
    UConverterFromUCallback from;
    const char* context;
};

const callback CALLBACKS[] = {
    {"stop", UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP, nullptr},
    {"substitute", UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr},
    {"skip", UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, nullptr},
    {"escape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, nullptr},
    {"icuescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_ICU},
    {"javaescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_JAVA},
    {"cescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C},
    {"xmlhexescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX},
    {"xmldecescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC},
    {"unicodeescape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE},
};

// Null for a null or unknown name, which open_side turns into the 198 error.
const callback* callback_named(const char* name)
{
    if (!name) return nullptr;
    for (const auto& c : CALLBACKS)
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

// Prints at the error level and hands rc back, so that a caller can report and return in one
// statement.
int plain_error(const char* text, int rc)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    return rc;
}

int cannot_open(const std::string& path)
{
    return plain_error(("file \"" + path + "\" can not be opened\n").c_str(), 603);
}

int quoted_error(const char* what, const char* name, int rc)
{
    return plain_error((std::string(what) + " \"" + (name ? name : "") + "\"\n").c_str(), rc);
}

// Opens the converter of one side (a null name is ICU's default) with the
// named callback; 0 or 198 with its message.
int open_side(const char* enc, const char* cb_name, bool input, UConverter** out)
{
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(enc, &e);
    if (U_FAILURE(e)) return quoted_error("invalid encoding", enc ? enc : "UTF-8", 198);
    *out = c;
    const callback* cb = callback_named(cb_name);
    if (cb) {
        if (input) ucnv_setToUCallBack(c, cb->to, cb->context, nullptr, nullptr, &e);
        else ucnv_setFromUCallBack(c, cb->from, cb->context, nullptr, nullptr, &e);
    }
    // e still holds the result of setting the callback, so a callback ICU refuses gets the same
    // message as an unknown name.
    if (!cb || U_FAILURE(e)) return quoted_error("invalid callback", cb_name, 198);
    return 0;
}

// Whether the output converter writes a byte-order mark of its own.
bool writes_signature(const char* enc)
{
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(enc, &e);
    if (U_FAILURE(e)) return false;
    char bytes[32];
    const UChar a = u'a';
    const int32_t n = ucnv_fromUChars(c, bytes, sizeof bytes, &a, 1, &e);
    ucnv_close(c);
    if (U_FAILURE(e) || n <= 0) return false;
    int32_t sig = 0;
    e = U_ZERO_ERROR;
    return ucnv_detectUnicodeSignature(bytes, n, &sig, &e) != nullptr && U_SUCCESS(e);
}

// True when U+FEFF survives a round trip through the encoding. It does in UTF-8 but not in
// ISO-8859-1, where an added mark would only set off the output callback.
bool holds_bom(UConverter* c)
{
    UErrorCode e = U_ZERO_ERROR;
    USet* set = uset_openEmpty();
    ucnv_getUnicodeSet(c, set, UCNV_ROUNDTRIP_SET, &e);
    const bool in = U_SUCCESS(e) && uset_contains(set, 0xFEFF);
    uset_close(set);
    return in;
}

// Separates errors caused by the text, which are reported with their position and keep the output
// so far, from other ICU failures, which end the run with 198.
bool is_invalid(UErrorCode e)
{
    return e == U_INVALID_CHAR_FOUND || e == U_ILLEGAL_CHAR_FOUND || e == U_TRUNCATED_CHAR_FOUND ||
           e == U_ILLEGAL_ESCAPE_SEQUENCE || e == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

// The working part of a conversion, over a record that u8_fileconv has filled. Its methods return
// 0 to go on, 1 after a Break, and otherwise the error code for the caller.
struct session {
    u8_fileconv_rec& r;
    const char* out_enc;
    // Tells the two meanings of -1 apart: with it set, u8_fileconv still commits the output;
    // without it, a failed write leaves the target alone.
    bool stopped = false;  // an invalid character ended the conversion

    int write_out(const char* p, long n)
    {
        if (n <= 0) return 0;
        if (io_write_full(r.out_fd, p, static_cast<int32_t>(n)) != n)
            return errno == EINTR && break_flag ? 1 : plain_error("failed to write to the output file\n", -1);
        return 0;
    }

    void report_input(const char* chunk_start, const char* reached)
    {
        char bad[32];
        // ICU takes the room in the array through this variable and returns the number of bytes
        // through it.
        int8_t nbad = sizeof bad;
        UErrorCode e = U_ZERO_ERROR;
        ucnv_getInvalidChars(r.in_conv, bad, &nbad, &e);
        if (U_FAILURE(e)) nbad = 0;
        stopped = true;
        // ICU has already read past the bad bytes, so their count is taken off. With 4096 bytes
        // consumed before this chunk, 10 read in it and 2 of them bad, the position is 4096 + 10 -
        // 2 = 4104, counted from 0.
        const long long at = r.consumed + (reached - chunk_start) - nbad;
        std::string hex;
        for (int i = 0; i < nbad; ++i) {
            // Room for a space, two hex digits and the terminator.
            char b[4];
            std::snprintf(b, sizeof b, "%s%02X", i ? " " : "", static_cast<unsigned char>(bad[i]));
            hex += b;
        }
        out_level_scope lv(OUT_ERROR);
        out_ovtx("illegal character found in input file\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtxf("Illegal character starts at byte position {bf:%lld}.\n", at);
        if (nbad == 1) out_ovtxf("Invalid byte is {bf:%s}.\n", hex.c_str());
        else out_ovtxf("Invalid bytes are {bf:%s}.\n", hex.c_str());
        out_ovtx("{p_end}\n");
    }

    void report_output(long unit)
    {
        UChar bad[4];
        int8_t nbad = 4;
        UErrorCode e = U_ZERO_ERROR;
        ucnv_getInvalidUChars(r.out_conv, bad, &nbad, &e);
        if (U_FAILURE(e)) nbad = 0;
        stopped = true;
        long long at = r.consumed;
        // Goes from the first rejected unit back to the nearest one with a known input byte, since
        // an inserted mark has offset -1. With unit 8 and 2 bad units the search starts at index
        // 6; if its offset is 9 and 4096 bytes came before, the position is 4105. When no unit has
        // an offset, the start of the chunk is reported.
        for (long i = unit - nbad; i >= 0; --i)
            if (r.offsets[static_cast<size_t>(i)] >= 0) {
                at += r.offsets[static_cast<size_t>(i)];
                break;
            }
        std::string hex;
        int chars = 0;
        for (int i = 0; i < nbad; ++i) {
            UChar32 c = bad[i];
            // A surrogate pair is shown as one code point: D83D DE00 is printed as 1F600.
            if (U16_IS_LEAD(bad[i]) && i + 1 < nbad && U16_IS_TRAIL(bad[i + 1])) {
                c = U16_GET_SUPPLEMENTARY(bad[i], bad[i + 1]);
                ++i;
            }
            char b[16];
            std::snprintf(b, sizeof b, "%s%04X", chars ? " " : "", static_cast<unsigned>(c));
            hex += b;
            ++chars;
        }
        out_level_scope lv(OUT_ERROR);
        out_ovtx("Unicode character invalid for the target encoding found\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtxf("Invalid character starts at byte position {bf:%lld}.\n", at);
        if (nbad == 1) out_ovtxf("Invalid character as bytes are {bf:%s}\n", hex.c_str());
        else out_ovtxf("Invalid characters as bytes are {bf:%s}\n", hex.c_str());
        out_ovtx("{p_end}\n");
    }

    // The byte-order mark of the first units produced.
    void apply_bom(long* units)
    {
        if (r.bom == -1) {
            if (*units > 0 && r.u16[0] == 0xFEFF) {
                // The offsets move together with the units, since report_output relies on both
                // arrays having the same index.
                std::memmove(r.u16.data(), r.u16.data() + 1, sizeof(UChar) * static_cast<size_t>(*units - 1));
                std::memmove(r.offsets.data(), r.offsets.data() + 1, sizeof(int32_t) * static_cast<size_t>(*units - 1));
                --*units;
            }
        } else if (r.bom == 1) {
            // A mark is added only where the text has none, the target can represent it and the
            // converter will not write one itself; otherwise the output would begin with two marks
            // or with a substitute.
            if (!(*units > 0 && r.u16[0] == 0xFEFF) && holds_bom(r.out_conv) && !writes_signature(out_enc)) {
                // Shifting up by one stays within the buffer because run() fills at most chunk - 1
                // of its chunk units.
                std::memmove(r.u16.data() + 1, r.u16.data(), sizeof(UChar) * static_cast<size_t>(*units));
                std::memmove(r.offsets.data() + 1, r.offsets.data(), sizeof(int32_t) * static_cast<size_t>(*units));
                r.u16[0] = 0xFEFF;
                r.offsets[0] = -1;
                ++*units;
            }
        }
        r.bom = 0;
    }

    // The UTF-16 units of one pass into the output; flush on the last.
    int emit(long units, bool flush)
    {
        const UChar* src = r.u16.data();
        const UChar* end = src + units;
        for (;;) {
            char* dst = r.out_buf.data();
            // Fresh for each round: ICU does nothing when it is handed a code that already signals
            // failure, and the overflow of the last round is one.
            UErrorCode e = U_ZERO_ERROR;
            ucnv_fromUnicode(r.out_conv, &dst, r.out_buf.data() + r.chunk, &src, end, nullptr, flush, &e);
            // Written before the error is looked at, so the output also holds the text converted
            // ahead of an invalid character.
            if (int rc = write_out(r.out_buf.data(), dst - r.out_buf.data())) return rc;
            if (e == U_BUFFER_OVERFLOW_ERROR) continue;
            if (U_FAILURE(e)) {
                report_output(src - r.u16.data());
                return -1;
            }
            return 0;
        }
    }

    // Reads the input chunk by chunk, turns each chunk into UTF-16 in one or more passes and sends
    // each pass through emit(). The converters keep a character split between two chunks, so chunk
    // borders need no care here.
    int run()
    {
        bool first = true;
        for (bool last = false; !last;) {
            const int32_t got = io_read_full(r.in_fd, r.in_buf.data(), static_cast<int32_t>(r.chunk));
            if (got < 0) {
                if (errno == EINTR && break_flag) return 1;
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("failed to read from file {bf:\"%s\"}\n", r.in_path.c_str());
                return 198;
            }
            // A short read marks the end. A file of 8192 bytes with a chunk of 4096 takes a third
            // read that returns 0; that empty round still runs, because it flushes both
            // converters.
            last = got < r.chunk;
            const char* start = r.in_buf.data();
            const char* src = start;
            const char* end = start + got;
            for (;;) {
                // Leave a unit free for a byte-order mark put in front.
                UChar* dst = r.u16.data();
                int32_t* offs = r.offsets.data();
                const char* pass = src;
                UErrorCode e = U_ZERO_ERROR;
                ucnv_toUnicode(r.in_conv, &dst, r.u16.data() + r.chunk - 1, &src, end, offs, last, &e);
                long units = dst - r.u16.data();
                // ICU counts offsets from where the pass began, so they are moved to count from
                // the start of the chunk: offset 5 in a pass that began at byte 3000 becomes 3005.
                // Negative ones have no input byte and stay.
                for (long i = 0; i < units; ++i)
                    if (r.offsets[static_cast<size_t>(i)] >= 0) r.offsets[static_cast<size_t>(i)] += pass - start;
                const bool bad = U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR;
                if (bad && !is_invalid(e)) return plain_error("failed to read from the input file\n", 198);
                // Waits for the first pass that yields units, as a mark can only be judged or
                // placed at the head of the text. An empty input therefore gets no mark.
                if (first && units > 0) {
                    apply_bom(&units);
                    first = false;
                }
                const bool done = !bad && e != U_BUFFER_OVERFLOW_ERROR;
                if (bad) {
                    report_input(start, src);
                    // The units before the bad bytes are still written. There is no flush, since
                    // the text was broken off and not finished.
                    const int rc = emit(units, false);
                    return rc ? rc : -1;
                }
                // Flushes only after the last pass of the last chunk; an earlier flush would end
                // the output stream while UTF-16 units are still to come.
                if (int rc = emit(units, last && done)) return rc;
                if (done) break;
            }
            r.consumed += got;
        }
        return 0;
    }
};

// The temporary file beside the output (created exclusively), or the
// output itself when it is a device or a FIFO.
int open_temp(u8_fileconv_rec& r)
{
    file_dest dest;
    if (file_dest_find(r.out_path.c_str(), &dest) != 0 || dest.is_dir) return cannot_open(r.out_path);
    // Kept apart from out_path because the commit must replace the file a link leads to and not
    // the link.
    r.final_path = dest.path;
    const int fd = dest.in_place ? file_open_in_place(dest.path, false) : file_temp_beside(dest.path, &r.tmp_path);
    if (fd < 0) return errno == EINTR && break_flag ? 1 : cannot_open(r.out_path);
    r.out_fd = fd;
    return 0;
}

// Gives the finished temporary file the target's name and the mode a new
// file would have.
int commit_output(u8_fileconv_rec& r)
{
    const int fd = r.out_fd;
    // The record lets go of the descriptor before it is closed, so the destructor cannot close the
    // same number a second time.
    r.out_fd = -1;
    // An empty tmp_path means open_temp wrote in place, and then closing is all that is left to
    // do.
    const int fail = r.tmp_path.empty() ? close(fd) : file_temp_commit(fd, r.tmp_path, r.final_path, file_user_mode(0), false);
    r.tmp_path.clear();
    if (fail) return plain_error("failed to write to the output file\n", -1);
    return 0;
}

}  // namespace fileconv_impl

int u8_fileconv(const char* in_path, const char* in_enc, const char* in_cb, const char* out_path, const char* out_enc,
                const char* out_cb, int bom, long chunk)
{
    using namespace fileconv_impl;
    u8_fileconv_rec r;
    if (!in_path) return plain_error("input file required\n", 198);
    r.in_path = in_path;
    // A FIFO that no one writes is waited for where a Break ends it (1), as
    // are a FIFO that moves nothing and a target whose reader reads nothing.
    r.in_fd = file_open_breakable(in_path, O_RDONLY);
    if (r.in_fd < 0) return errno == EINTR && break_flag ? 1 : cannot_open(r.in_path);
    if (!out_path) return plain_error("output file required\n", 198);
    r.out_path = out_path;
    // Every name is checked before the output is touched.
    if (int rc = open_side(in_enc, in_cb, true, &r.in_conv)) return rc;
    if (int rc = open_side(out_enc, out_cb, false, &r.out_conv)) return rc;
    struct stat in_sb, out_sb;
    // Device and inode are compared rather than paths, which also catches links and other
    // spellings of the same file. An output that does not exist yet fails stat() and passes.
    if (fstat(r.in_fd, &in_sb) == 0 && stat(out_path, &out_sb) == 0 && in_sb.st_dev == out_sb.st_dev &&
        in_sb.st_ino == out_sb.st_ino)
        return plain_error("output file is the input file\n", 198);
    if (int rc = open_temp(r)) return rc;
    r.bom = bom == -1 || bom == 1 ? bom : 0;
    // Sizes of 0 or less, or above 16,777,216, fall back to 4096, and the next line raises small
    // ones to 16: 10 becomes 16 and 20,000,000 becomes 4096. The upper limit also keeps the
    // int32_t casts of the read and write calls in range.
    r.chunk = chunk > 0 && chunk <= (1L << 24) ? chunk : 4096;
    if (r.chunk < 16) r.chunk = 16;
    r.in_buf.resize(static_cast<size_t>(r.chunk));
    r.out_buf.resize(static_cast<size_t>(r.chunk));
    // Sized after the chunk is settled, since run() and emit() take their limits from r.chunk and
    // not from the vectors.
    r.offsets.resize(static_cast<size_t>(r.chunk) + 1);
    r.u16.resize(static_cast<size_t>(r.chunk));
    session s{r, out_enc};
    const int rc = s.run();
    // After an invalid character the output keeps what came before it; any
    // other failure leaves the target untouched.
    if (rc == 0 || (rc == -1 && s.stopped)) {
        if (commit_output(r)) return -1;
    }
    return rc;
}
