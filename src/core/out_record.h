// The records of the output layer: the rendered-line record that sinks
// receive (its layout, the style bits of its runs, and readers of it), and
// the stream record that the renderer fills and the stream delivers.
#pragma once
#include <cstdint>

struct out_stream;

// The sink receives finished lines and notifications:
//   1 a finished line (data: rendered-line record)
//   2 the partial line at a flush (data: rendered-line record)
//   3 flush; 4 the stream is freed
//   5 the "--more--" prompt (data: the prompt record); returns the key pressed
//   13, 14, 15 viewer directives (two NUL-terminated texts); others: notifications
using out_sink_fn = int32_t (*)(void* user, const uint8_t* data, int op);

// Reading a rendered-line record (offsets and layout below).
struct out_line_view {
    const char* text;      // line text, not NUL-terminated
    int len;               // bytes of text
    int continues_paragraph;
};
out_line_view out_record_view(const uint8_t* record);
// The text with line-drawing codes turned into plain characters; returns its
// length (at most cap - 1) and NUL-terminates it when cap > 0.
int out_record_plain_text(const uint8_t* record, char* dst, int cap);

// The first line of a stream or log written in ovtx markup.
constexpr char OUT_OVTX_HEADER[] = "{ovtx}\n";
constexpr int OUT_OVTX_HEADER_LEN = 7;

// A little-endian 16-bit field of a record.
inline unsigned out_get16(const uint8_t* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }

// Readers of record tables.
// run table: u16 n, n+1 pairs {u16 start, u16 style}, u16 end.
int out_run_at(const uint8_t* runs, int pos, uint16_t* style);
int out_line_has_linedraw(const uint8_t* runs);
void out_line_linedraw_to_ascii(const uint8_t* runs, char* text);
// link block: count byte, records {start, end, type, size, target\0}.
const uint8_t* out_line_link_at(const uint8_t* links, int pos, int* index);
const char* out_link_fields(const uint8_t* link, int* type);


// ---------------------------------------------------------------------------
// Rendered-line record (sink operations 1, 2 and 5), little-endian:
//   0  u16 total length (run table offset + 4 * run count + 9)
//   2  u16 offset of the marker block
//   4  u16 offset of the font-face block
//   6  u16 offset of the line text
//   8  u16 offset of the run table (a multiple of 8)
//   10 byte: 1 when the line continues a paragraph
//   11 byte: text length + 1
//   12 link block, marker block, face block, text, 1-8 bytes of padding
//      (the first 0), run table.
constexpr int OUT_REC_TOTAL = 0, OUT_REC_MARKERS = 2, OUT_REC_FACES = 4, OUT_REC_TEXT = 6, OUT_REC_RUNS = 8,
              OUT_REC_CONTINUES = 10, OUT_REC_TEXTLEN = 11, OUT_REC_LINKS = 12;

// Style word bits.
constexpr uint16_t OUT_STYLE_CLASS = 7;  // 1 result, 2 text, 4 error, 5 command, 6 link, 7 highlight
constexpr uint16_t OUT_STYLE_ITALIC = 8;
constexpr uint16_t OUT_STYLE_BOLD = 16;
constexpr uint16_t OUT_STYLE_FONT = 24;
constexpr uint16_t OUT_STYLE_UNDERLINE = 32;
constexpr uint16_t OUT_STYLE_FACE_TOGGLE = 64;
constexpr uint16_t OUT_STYLE_LINEDRAW = 128;
constexpr uint16_t OUT_STYLE_SUPER = 256;
constexpr uint16_t OUT_STYLE_SUB = 512;
constexpr uint16_t OUT_CLASS_RESULT = 1, OUT_CLASS_TEXT = 2, OUT_CLASS_ERROR = 4, OUT_CLASS_COMMAND = 5,
                   OUT_CLASS_LINK = 6, OUT_CLASS_HILITE = 7;

// Renderer modes.
enum : int32_t { OUT_MODE_UNSET = 0, OUT_MODE_ASIS = 1, OUT_MODE_OVTX = 2, OUT_MODE_PARA = 3, OUT_MODE_OLDHELP = 4 };

constexpr int OUT_LINE_MAX = 255;       // size of the line text area
// Bytes of text a line may hold: the record stores the length plus 1 in one
// byte, so a line is broken before its 255th byte.
constexpr int OUT_LINE_BYTES = 254;
constexpr int OUT_RUNS_MAX = 255;
constexpr int OUT_LINKS_MAX = 765;      // bytes of link records
constexpr int OUT_MARKERS_MAX = 387;
constexpr int OUT_FACES_MAX = 766;
constexpr int OUT_PENDING_MAX = 1024;
constexpr int OUT_WORD_MAX = 255;
constexpr int OUT_LOGBUF = 512;
constexpr int OUT_LOGS_MAX = 5;
// Large enough for the biggest record: header, full blocks, text, padding, runs.
constexpr int OUT_RECORD_MAX = 12 + (1 + OUT_LINKS_MAX + 2) + (OUT_MARKERS_MAX + 1) + (OUT_FACES_MAX + 1) +
                               OUT_LINE_MAX + 8 + (2 + 4 * (OUT_RUNS_MAX + 1) + 2 + 1);

struct out_log_set {
    int32_t count = 0;
    int32_t fd[OUT_LOGS_MAX] = {};
    uint8_t writable[OUT_LOGS_MAX] = {};
    int32_t rc[OUT_LOGS_MAX] = {};     // the code of a failed write: 693, or 699 for a full disk
    uint8_t told[OUT_LOGS_MAX] = {};   // the failure was handed to out_log_failed_hook
};

struct out_log_buffer {
    int32_t fill = 0;
    char bytes[OUT_LOGBUF];
};

// The stream record. Owned by output_stream.cpp (life, logs, paging) and
// ovtx_render.cpp / ovtx_directives.cpp (the renderer state); nobody else
// should touch the fields.
struct out_stream {
    int32_t mode = OUT_MODE_OVTX;
    out_sink_fn sink = nullptr;
    void* user = nullptr;
    int32_t width = 79;
    int32_t header_match = 0;
    uint16_t style = 2;
    uint8_t nl_ends_line = 1;
    uint8_t at_mode_start = 1;
    uint8_t can_underline = 0;
    uint8_t cmd_link_type = 21;
    uint8_t trelm_link_type = 23;
    int32_t page_len = 0;
    int32_t lines_shown = 0;
    // The writes shown on this stream so far, and whether the last ended
    // its line (out_write_serial, out_line_ended).
    uint64_t writes = 0;
    uint8_t line_ended = 1;
    uint8_t more_enabled = 1;
    uint8_t kind = 0;
    int32_t depth = 0;
    uint8_t swallow_nl = 0;
    uint8_t para_line_end = 0;
    int32_t first_indent = 0, other_indent = 0;
    int32_t para_lines = 0;
    int32_t saved_width = 0;
    uint8_t blank_after_para = 0;

    out_log_set mlog, tlog;
    out_log_buffer* mbuf = nullptr;
    out_log_buffer* tbuf = nullptr;

    int32_t pend_len = 0;
    char pend[OUT_PENDING_MAX];

    int32_t word_len = 0;
    char word[OUT_WORD_MAX + 1];
    uint16_t word_style[OUT_WORD_MAX];
    uint8_t link_spans_words = 0;

    int32_t p2col[5] = {1, 31, 35, 0, 2};
    uint8_t spacing = 1;
    int32_t blank_count = 2;
    uint16_t blank_style = 2;

    char face[255] = "default";
    char last_face[255] = "";
    uint8_t face_dir_active = 0, face_changed = 0;

    int32_t link_state = 1;        // 1 none, 2 open, 3 cut at a line end
    int32_t link_end = 1;          // write position in links[]
    int32_t cur_link = -1;         // offset of the open link's record in links[]
    uint8_t cur_link_type = 0;
    char cur_link_target[256] = "";

    // The current line.
    int32_t len = 0;
    int32_t cols = 0;              // display width of text[0..len)
    uint8_t fresh = 1;
    uint8_t line_mode = OUT_MODE_OVTX;
    uint8_t links[1 + OUT_LINKS_MAX];
    int32_t marker_end = 0;
    char markers[OUT_MARKERS_MAX];
    int32_t face_end = 0;
    char faces[OUT_FACES_MAX];
    int32_t nruns = 1;
    uint16_t run_start[OUT_RUNS_MAX];
    uint16_t run_style[OUT_RUNS_MAX];
    char text[OUT_LINE_MAX + 1];

    char argbuf[255];
    uint8_t symbolmap = 0;

    // Bookkeeping of this implementation.
    uint32_t mode_epoch = 0;       // bumped on every mode change
    struct out_scan_root* scan_root = nullptr;  // the text being rendered (ovtx_render.cpp)
    uint32_t line_serial = 0;      // bumped on every line start
    uint8_t record[OUT_RECORD_MAX];
};
