/*
 * Fetches the next command line into the shared buffer cmd_line, from the running do-file or from
 * the key queue. cmd_read_input chooses the source and output level, cmd_read_line prompts and
 * collects the bytes, and trailing blanks are cut on the way back. A length of 0 can mean an empty
 * line or the end of the input, so callers must look at cmd_input_ended to tell them apart.
 * cmd_silent_input carries over between calls: it hides the echo of one typed line and the prompt
 * before the next read.
 */
#include "interp/input.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/startup.h"
#include "interp/dispatch.h"
#include "interp/dofile.h"
#include "interp/exec_ctx.h"

uint8_t cmd_input_ended = 0;
uint8_t cmd_silent_input = 0;

namespace {

// Echoes physical do-file text at command level, when the current level is shown.
void echo_text(const std::string& text)
{
    if (out_level < out_threshold) return;
    out_command_text(text.c_str());
}

// One logical line of a command file. CR LF and a lone CR read as LF;
// a tab becomes blanks up to the next multiple of 8; other control bytes
// and 255 are dropped. A last line without a line end is still a line.
int read_dofile_line(cmd_file_reader* r, int max_len, char* dst, bool* at_end)
{
    *at_end = false;
    // len counts the bytes stored and column the position in the source line. They part when a
    // control byte is dropped, which still advances the column and so shifts later tab stops.
    int len = 0;
    int column = 0;
    bool any = false;
    std::string physical;
    for (;;) {
        int status;
        int c = cmd_file_reader_getc_eol(r, &status);
        if (status != 0) {
            // This status is reported as an error and discards whatever part of the line was
            // already collected.
            if (status == -2) {
                uint8_t saved = out_set_level(OUT_ERROR);
                out_text("unexpected end of do-file\n");
                out_level = saved;
                *at_end = true;
                dst[0] = 0;
                return 0;
            }
            // Nothing read means a true end. If bytes came first, they are returned as a line and
            // the next call finds the end.
            if (!any) {
                *at_end = true;
                dst[0] = 0;
                return 0;
            }
            break;
        }
        any = true;
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 10) break;
        // The echo text keeps tabs and control bytes as they stand in the file; only dst gets the
        // cleaned form.
        physical += static_cast<char>(b);
        if (b == 9) {
            // At column 3 the next stop is (3 / 8 + 1) * 8 = 8, so five blanks are written; at
            // column 8 it is 16, so eight are. A full buffer cuts the blanks short without a
            // message.
            int to = (column / 8 + 1) * 8;
            while (column < to && len < max_len - 1) {
                dst[len++] = ' ';
                ++column;
            }
            continue;
        }
        ++column;
        if (b < 32 || b == 255) continue;
        // One byte is kept for the terminator: with max_len 10, nine bytes fit and the tenth ends
        // the read. Setting at_end makes the caller treat the do-file as finished.
        if (len >= max_len - 1) {
            echo_text(physical + "\n");
            uint8_t saved = out_set_level(OUT_ERROR);
            out_text("input too long\n");
            out_level = saved;
            *at_end = true;
            dst[0] = 0;
            return 0;
        }
        dst[len++] = static_cast<char>(b);
    }
    dst[len] = 0;
    echo_text(physical + "\n");
    return len;
}

}  // namespace

void cmd_prompt(int newline)
{
    if (out_level < out_threshold) return;
    uint8_t saved = out_set_level(OUT_COMMAND);
    if (newline) out_newline();
    if (out_current) out_stream_reset_lines_shown(out_current);
    out_text(". ");
    out_flush();
    out_level = saved;
    gui_refresh_title(0);
}

int cmd_read_line(int max_len, int from_dofile, int newline)
{
    // Must come before any reading, because cmd_line still holds the previous command here and
    // decides whether a blank line precedes the prompt.
    if (!cmd_silent_input) cmd_prompt(newline && cmd_line[0] != 0);
    cmd_file_reader* r = from_dofile ? exec_current_reader() : nullptr;
    if (r) {
        bool at_end;
        int n = read_dofile_line(r, max_len, cmd_line, &at_end);
        if (at_end) r->at_end = 1;
        cmd_input_ended = at_end;
        return n;
    }

    cmd_silent_input = 0;
    engine_busy = 0;
    int len = 0;
    bool first = true;
    for (;;) {
        int32_t k = key_ring_pop_edit();
        // Closed input drops any keys already gathered for an unfinished line.
        if (k == KEY_EOF) {
            cmd_line[0] = 0;
            cmd_input_ended = 1;
            out_newline();
            return 0;
        }
        // 255 counts as the silent marker only as the first key; later in the line it falls
        // outside 1 to 254 and is ignored.
        if (first && k == 255) {
            cmd_silent_input = 1;
            first = false;
            continue;
        }
        first = false;
        if (k == 10 || k == 13) break;
        if (k >= 351 && k <= 360) continue;  // function keys: their macros come with the macro store
        // Keys beyond the buffer are dropped until the line ends, whereas a do-file line that is
        // too long is an error.
        if (k >= 1 && k <= 254 && len < max_len - 1) cmd_line[len++] = static_cast<char>(k);
    }
    cmd_line[len] = 0;
    cmd_input_ended = 0;
    if (!cmd_silent_input) {
        std::string echo = std::string(cmd_line) + "\n";
        uint8_t saved = out_set_level(OUT_COMMAND);
        out_command_text(echo.c_str());
        out_level = saved;
    }
    engine_busy = 1;
    return len;
}

int cmd_read_input(int max_len, int allow_delimit, int /*pass_unknown_hash*/, int newline_before_prompt)
{
    bool from_dofile = allow_delimit && exec_current_reader() != nullptr;
    uint8_t saved = out_set_level(from_dofile ? OUT_INFORM : OUT_COMMAND);
    int n = cmd_read_line(max_len, from_dofile, newline_before_prompt);
    // A line of blanks only is also trimmed to length 0, so it looks the same as an empty one.
    if (n <= 0) {
        cmd_line[0] = 0;
        n = 0;
    } else {
        while (n > 0 && cmd_line[n - 1] == ' ') cmd_line[--n] = 0;
    }
    if (batch_mode && out_current) out_stream_flush(out_current);
    out_level = saved;
    return n;
}

void cmd_type_in(const char* text, int keep_line)
{
    // The flag is inverted for the queue: a nonzero keep_line is passed as 0. A nonzero answer
    // means the text was refused and raises 1004.
    if (key_push_command(text, keep_line ? 0 : 1)) err_rc(1004);
}
