/*
 * Draws the boxes in three stages. picture_builder splits the columns into groups and lays them
 * out as lines of characters, merging rules and bars that touch; compile turns those lines into a
 * dipgm; run walks its codes for one row and calls the caller's renderers for labels, names and
 * cells. display ties the stages together and decides when the separate header program runs
 * between observations. Both programs must be compiled and found not full before anything is run,
 * because a full program has lost codes.
 */
#include "data/listlayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/output.h"
#include "core/utf8.h"

namespace {

// Bounds the rules of the frame and the width to which narrower groups are stretched.
constexpr int32_t LINE_WIDTH_MAX = 255;

// Program codes. The box characters keep their picture character as code.
enum : int32_t {
    // C_HLINE, C_BLANKS and C_NAME take an operand in the next element; run steps over it, so an
    // operand that happens to equal a code is not mistaken for one. The letters must stay distinct
    // from the junction characters, T among them, since both go through the same switch.
    C_OBS = '#',
    C_OBS_BLANK = '%',
    C_HLINE = 'd',
    C_BLANKS = 'e',
    C_BLANK = 'c',
    C_NAME = 'V',
    C_VALUE = 'D',
    C_SAVE = 'S',
    C_RESTORE = 'R',
    C_NEWLINE = 'a',
    C_END = 'b',
    C_BAR = '|',
};

constexpr int32_t RC_BAD_PICTURE = 91001;
constexpr int32_t RC_CELL_IN_FRAME = 91002;
constexpr int32_t RC_BAD_CODE = 91003;

// The mode decides what a B in the text becomes: a header text on a name line, a cell on a value
// line, an error on a frame line.
enum class line_mode { frame, name, value };

// One line of a picture and how it is compiled.
struct pic_line {
    std::string text;
    line_mode mode;
    int32_t name_index = 0;  // name lines: which header line
    bool more = false;       // name lines: more name lines of the group follow
};

// Columns first up to but not including end; width is the length of their whole content line, with
// the observation column and the bars.
struct group {
    int32_t first, end, width;
};

// The test of c is needed because strchr also finds the terminating zero, and compile_line passes
// 0 for a neighbour beyond either end of the line.
bool one_of(char c, const char* set) { return c && strchr(set, c) != nullptr; }

class picture_builder {
public:
    // Fills the groups greedily. A group's first column costs obs_width + width + 5 (the blank
    // after the label, two bars, two spacers), each further one its width + 3. With obs_width 4,
    // linesize 30 and three columns of width 8, the line grows to 17, then 28; the third would
    // need 39 and starts a new group. A column wider than the line still gets a group, so the loop
    // always advances.
    explicit picture_builder(const dm_list_box& b) : b_(b)
    {
        int32_t widest = 0;
        for (int32_t i = 0; i < b.ncols;) {
            int32_t w = b.obs_width + b.widths[i] + 5;
            int32_t j = i + 1;
            while (j < b.ncols && w + b.widths[j] + 3 <= b.linesize) w += b.widths[j++] + 3;
            groups_.push_back({i, j, w});
            widest = std::max(widest, w);
            i = j;
        }
        line_w_ = std::min(widest, LINE_WIDTH_MAX);
    }

    // The lines of the observation program (header 0) or of the header
    // program (1), junctions merged.
    std::vector<pic_line> lines(bool header_program) const
    {
        std::vector<pic_line> out;
        // Without header_every one program holds both names and values; with it the names go to
        // the header program and the values to the observation program.
        const bool split = b_.header_every > 0;
        const bool names = !split || header_program;
        const bool values = !split || !header_program;
        // Only the first content line asks for the observation label; the later ones start with
        // blanks, so a box of several groups shows its label once.
        bool first_content = true;
        auto lead = [&first_content] {
            const char c = first_content ? '#' : '%';
            first_content = false;
            return c;
        };
        out.push_back({frame('(', ')'), line_mode::frame});
        for (size_t g = 0; g < groups_.size(); ++g) {
            if (names) {
                for (int32_t n = 0; n < b_.name_lines; ++n)
                    out.push_back({content(groups_[g], lead()), line_mode::name, n, n + 1 < b_.name_lines});
            }
            if (values) out.push_back({content(groups_[g], lead()), line_mode::value});
            const bool last = g + 1 == groups_.size();
            out.push_back({last ? frame('[', ']') : frame('<', '>'), line_mode::frame});
        }
        // The pairs must go from top to bottom: a rule first takes up the bars above it (as y),
        // then those below it (as x). A '-' between two bars thus becomes '=' and then '+'.
        for (size_t i = 1; i < out.size(); ++i) merge(out[i - 1].text, out[i].text);
        return out;
    }

    int32_t line_width() const { return line_w_; }

private:
    // A frame line: its ends at the left bar and at the last column.
    std::string frame(char left, char right) const
    {
        std::string s(static_cast<size_t>(line_w_), ' ');
        s[0] = '%';
        // A very wide observation column can reach the capped line width. Then l is not below r,
        // no rule is drawn, and the guard keeps the writes inside the string.
        const size_t l = static_cast<size_t>(b_.obs_width + 1), r = static_cast<size_t>(line_w_ - 1);
        if (l < r) {
            s[l] = left;
            for (size_t i = l + 1; i < r; ++i) s[i] = '-';
            s[r] = right;
        }
        return s;
    }

    // A content line of a group: each cell a "B" followed by blanks to its
    // width, framed by spacers; a group narrower than the line shares its
    // spare width among its cells, the smaller half to the left.
    std::string content(const group& g, char lead) const
    {
        std::string s(static_cast<size_t>(b_.obs_width + 1), ' ');
        s[0] = lead;
        s += '|';
        // With 5 spare columns and two cells, the first cell gets 5 / 2 = 2 and the last the
        // remaining 3, put as 1 before it and 2 after. Dividing by the cells still left uses the
        // spare up exactly, so the closing bar meets the right corner of the frame.
        int32_t spare = std::max(0, line_w_ - g.width);
        int32_t left = g.end - g.first;
        for (int32_t c = g.first; c < g.end; ++c, --left) {
            const int32_t share = spare / left;
            spare -= share;
            s.append(static_cast<size_t>(1 + share / 2), '_');
            s += 'B';
            s.append(static_cast<size_t>(b_.widths[c] - 1), ' ');
            s.append(static_cast<size_t>(1 + share - share / 2), '_');
            s += '|';
        }
        return s;
    }

    // Turns the meeting points of line x and the line y below it into
    // junctions: bars ending on a rule, rules starting bars, and both.
    static void merge(std::string& x, std::string& y)
    {
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i) {
            if (y[i] == '-') {
                if (one_of(x[i], "|+<>T")) y[i] = '=';
                else if (x[i] == '(') y[i] = '[';
                else if (x[i] == ')') y[i] = ']';
            }
            if (x[i] == '-') {
                if (one_of(y[i], "+<=>|")) x[i] = 'T';
                else if (y[i] == '[') x[i] = '(';
                else if (y[i] == ']') x[i] = ')';
            }
            if (x[i] == '=' && one_of(y[i], "=[]|")) x[i] = '+';
        }
    }

    // Held by reference: the box must outlive the builder.
    const dm_list_box& b_;
    std::vector<group> groups_;
    int32_t line_w_ = 0;
};

// A program of codes with a fixed capacity.
class dipgm {
public:
    // At most 65536 codes are reserved ahead, so a huge capacity does not claim its memory at
    // once; the vector grows when more is needed.
    explicit dipgm(int32_t capacity) : capacity_(capacity)
    {
        code_.reserve(static_cast<size_t>(std::min(capacity, 1 << 16)));
    }
    void put(int32_t c)
    {
        // Codes beyond the capacity are dropped and only noted, which spares the compiler a check
        // after each put. A program cut this way may lack an operand or its C_END, so full() must
        // be tested before it is run.
        if (static_cast<int32_t>(code_.size()) >= capacity_) {
            full_ = true;
            return;
        }
        code_.push_back(c);
    }
    bool full() const { return full_; }
    int32_t size() const { return static_cast<int32_t>(code_.size()); }
    const std::vector<int32_t>& code() const { return code_; }

private:
    std::vector<int32_t> code_;
    int32_t capacity_;
    bool full_ = false;
};

// Compiles one picture line into the program; 0 or an internal code.
int32_t compile_line(dipgm& p, const pic_line& line)
{
    const std::string& s = line.text;
    // A name line notes the column it starts at, and all but the group's last name line return
    // there. With two name lines over columns 0 to 2, both show 0 to 2 and the next group goes on
    // at 3.
    if (line.mode == line_mode::name) p.put(C_SAVE);
    for (size_t i = 0; i < s.size();) {
        const char ch = s[i];
        if (one_of(ch, "#%()+<=>T[]")) {
            p.put(ch);
            ++i;
        } else if (ch == '-' || ch == '_') {
            size_t k = 0;
            while (i + k < s.size() && s[i + k] == ch) ++k;
            if (ch == '-') {
                p.put(C_HLINE);
                p.put(static_cast<int32_t>(k));
            } else if (k == 1) {
                p.put(C_BLANK);
            } else {
                p.put(C_BLANKS);
                p.put(static_cast<int32_t>(k));
            }
            i += k;
        } else if (ch == 'B') {
            if (line.mode == line_mode::frame) return RC_CELL_IN_FRAME;
            if (line.mode == line_mode::name) {
                p.put(C_NAME);
                p.put(line.name_index);
            } else {
                p.put(C_VALUE);
            }
            ++i;
        } else if (ch == '|') {
            // A bar beside a rule would turn into a crossing or a tee; between the '_' spacers
            // that content() sets, it stays a plain bar.
            const char l = i > 0 ? s[i - 1] : 0;
            const char r = i + 1 < s.size() ? s[i + 1] : 0;
            const bool from_left = one_of(l, "(+-<=T["), to_right = one_of(r, ")+-=>T]");
            p.put(from_left && to_right ? '+' : from_left ? '>' : to_right ? '<' : static_cast<int32_t>(C_BAR));
            ++i;
        } else if (ch == ' ') {
            // Blanks give no code: they only hold the place of what the label, the '%' or the cell
            // before them prints at its full width.
            ++i;
        } else {
            return RC_BAD_PICTURE;
        }
    }
    if (line.mode == line_mode::name && line.more) p.put(C_RESTORE);
    p.put(C_NEWLINE);
    return 0;
}

int32_t compile(dipgm& p, const std::vector<pic_line>& lines)
{
    for (const pic_line& l : lines)
        if (int32_t rc = compile_line(p, l)) return rc;
    p.put(C_END);
    return 0;
}

// Names and cells leave the output level at text or result, so it is set again for each part of
// the box.
void box_char(const char* directive)
{
    out_level = OUT_TEXT;
    out_sync_class();
    out_ovtx(directive);
}

// Runs a program for one row (0 for the header program).
int32_t run(const dipgm& p, const dm_list_box& b, int64_t row, bool header_program)
{
    out_newline();
    // The codes for names and values carry no column number. These counters run on across the
    // groups, which works because the groups are compiled in column order.
    int32_t name_at = 0, saved = 0, value_at = 0;
    const std::vector<int32_t>& code = p.code();
    char buf[32];
    for (size_t pc = 0; pc < code.size(); ++pc) {
        switch (code[pc]) {
        case '#':
            b.obs_label(b.ctx, row);
            out_spaces(1);
            break;
        case '%': out_spaces(b.obs_width + 1); break;
        case '(': box_char("{c TLC}"); break;
        case ')': box_char("{c TRC}"); break;
        case '+': box_char("{c +}"); break;
        case '<': box_char("{c LT}"); break;
        case '=': box_char("{c BT}"); break;
        case '>': box_char("{c RT}"); break;
        case 'T': box_char("{c TT}"); break;
        case '[': box_char("{c BLC}"); break;
        case ']': box_char("{c BRC}"); break;
        case C_BAR: box_char("{c |}"); break;
        case C_HLINE:
            snprintf(buf, sizeof buf, "{hline %d}", code[++pc]);
            box_char(buf);
            break;
        case C_BLANKS: out_spaces(code[++pc]); break;
        case C_BLANK: out_spaces(1); break;
        case C_NAME: {
            // Tested before each name and cell, so a break can end a box halfway; the flag's own
            // value becomes the return code.
            if (break_flag) return break_flag;
            const int32_t line = code[++pc];
            out_level = OUT_TEXT;
            out_text(b.name(b.ctx, name_at++, line, row));
            break;
        }
        case C_VALUE:
            if (break_flag) return break_flag;
            if (header_program) return RC_BAD_CODE;
            out_level = OUT_RESULT;
            out_text(b.cell(b.ctx, value_at++, row));
            break;
        case C_SAVE: saved = name_at; break;
        case C_RESTORE: name_at = saved; break;
        case C_NEWLINE: out_newline(); break;
        case C_END: return break_flag;
        default: return RC_BAD_CODE;
        }
    }
    return break_flag;
}

int32_t report_full(int32_t capacity)
{
    out_level = OUT_ERROR;
    out_sync_class();
    char num[32];
    snprintf(num, sizeof num, "%d", capacity);
    out_ovtx("{p}\n");
    out_text("Area for internal area alloc2 needs to be larger than ");
    out_text(num);
    out_text(".\n");
    out_text("This should not happen but, to get around the problem, you can specify\n");
    out_text("option ALLOC2(#) with a value larger than ");
    out_text(num);
    out_text(".\n");
    out_ovtx("{p_end}\n");
    return 1000;
}

// Three columns with one name line and names in every box give 3 * (2 * 9 + 18) + 510 = 618 codes.
// The product is formed in 64 bits and then capped to fit the result.
int32_t default_capacity(const dm_list_box& b)
{
    const int64_t header_lines = b.name_lines + 1;
    const int64_t c = static_cast<int64_t>(b.ncols) * (header_lines * 9 + (b.header_every > 0 ? 9 : 18)) + 510;
    return static_cast<int32_t>(std::min<int64_t>(c, 2147483647));
}

int32_t display(const dm_list_box& b)
{
    if (b.ncols <= 0) return 0;
    const int32_t capacity = b.alloc2 > 0 ? b.alloc2 : default_capacity(b);
    const picture_builder pics(b);
    const bool split = b.header_every > 0;
    // Without a separate header head_prog stays empty, and so never counts as full.
    dipgm obs_prog(capacity), head_prog(capacity);
    if (int32_t rc = compile(obs_prog, pics.lines(false))) return rc;
    if (split)
        if (int32_t rc = compile(head_prog, pics.lines(true))) return rc;
    if (b.debug) {
        out_level = OUT_RESULT;
        out_textf("allocating %d to dipgm\n", capacity);
    }
    if (obs_prog.full() || head_prog.full()) return report_full(capacity);
    if (b.debug) {
        out_level = OUT_RESULT;
        out_textf("using %d for dipgm\n", obs_prog.size() + 1);
    }

    // The header box, when it is separate, comes first and again after
    // every header_every observations.
    int64_t since_header = 0;
    // With header_every 2 the header returns before the third and the fifth observation. Testing
    // ahead of a row, not after one, keeps a header from trailing a listing that ends just there.
    auto header_due = [&]() -> int32_t {
        if (!split || since_header < b.header_every) return 0;
        out_newline();
        since_header = 0;
        return run(head_prog, b, DM_LIST_ROW_HEADER, true);
    };
    if (split && b.header)
        if (int32_t rc = run(head_prog, b, DM_LIST_ROW_HEADER, true)) return rc;
    for (int64_t obs = b.next_obs(b.ctx, 0); obs != 0; obs = b.next_obs(b.ctx, obs)) {
        if (obs < 0) return static_cast<int32_t>(-obs);
        if (break_flag) return break_flag;
        if (int32_t rc = header_due()) return rc;
        if (int32_t rc = run(obs_prog, b, obs, false)) return rc;
        ++since_header;
        if (b.one_obs) return 0;
    }
    // With one_obs this point is reached only when the sample is empty.
    if (b.one_obs || !b.summaries) return break_flag;
    if (int32_t rc = header_due()) return rc;
    static constexpr struct {
        uint8_t bit;
        int64_t row;
    } rows[] = {
        {DM_LIST_SUM_MEAN, DM_LIST_ROW_MEAN},
        {DM_LIST_SUM_SUM, DM_LIST_ROW_SUM},
        {DM_LIST_SUM_N, DM_LIST_ROW_N},
    };
    // Summary rows run the observation program with a negative row, by which the renderers tell
    // them apart. They do not count in since_header, so a header may come before the first of them
    // but not between them.
    for (const auto& r : rows) {
        if (!(b.summaries & r.bit)) continue;
        if (int32_t rc = run(obs_prog, b, r.row, false)) return rc;
    }
    return break_flag;
}

}  // namespace

int32_t dm_list_display(const dm_list_box* box)
{
    // The level is put back after failures too, since display and report_full return without
    // restoring it.
    const uint8_t level = out_level;
    int32_t rc;
    try {
        rc = display(*box);
    } catch (const std::bad_alloc&) {
        rc = 9710;
    }
    out_level = level;
    return rc;
}

std::string dm_list_picture(const dm_list_box* box, int header_program)
{
    std::string out;
    if (box->ncols <= 0) return out;
    const picture_builder pics(*box);
    for (const pic_line& l : pics.lines(header_program != 0)) {
        out += l.text;
        out += '\n';
    }
    return out;
}

const char* dm_list_fit(const char* text, int64_t len, int32_t width, bool left, char* out, int64_t cap)
{
    if (width < 0) width = 0;
    // The text taken, up to width bytes of padding or dots, and the final zero must fit in cap
    // together, so the text is limited to cap - 1 - width bytes first.
    int64_t n = std::min<int64_t>(len, cap - 1 - width);
    int32_t d = u8_display_width(text, static_cast<long>(n));
    bool cut = false;
    if (d > width) {
        if (width < 2) {
            memset(out, '.', static_cast<size_t>(width));
            out[width] = 0;
            return out;
        }
        // Two columns are kept for the dots: "abcdefgh" in width 6 becomes "abcd..". The width is
        // measured again because a double-width character may not fit in the last free column; the
        // padding then fills it.
        n = u8_cols_to_bytes(text, static_cast<long>(n), width - 2, 0);
        d = u8_display_width(text, static_cast<long>(n)) + 2;
        cut = true;
    }
    const size_t pad = static_cast<size_t>(width - d);
    char* at = out;
    if (!left) {
        memset(at, ' ', pad);
        at += pad;
    }
    memmove(at, text, static_cast<size_t>(n));
    at += n;
    if (cut) {
        memcpy(at, "..", 2);
        at += 2;
    }
    if (left) {
        memset(at, ' ', pad);
        at += pad;
    }
    *at = 0;
    return out;
}
