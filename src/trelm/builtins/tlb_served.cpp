/*
 * Binds three families of built-ins to handlers that are installed at run time. Each table row
 * points to a stub compiled for its own number, so a call goes from the row to the stub, then
 * through a slot of trelm_hooks.served to the installed handler. tlb_serve finds a row by name and
 * fills its slot; the stub reads that slot afresh at each call. While the slot is null, the stub
 * looks its own name up by number and raises 3996. Stubs and slots share one index, the handler
 * number less 2700, and the two must stay in step.
 */
#include "trelm/builtins/tlb_served.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/hooks.h"

// The one object behind all served slots: served_call reads it and tlb_serve writes it. It has
// static storage, so a slot that nobody has filled reads as null, which is what the stubs test
// for.
trelm_hooks_t trelm_hooks;

namespace {

// Declared ahead because the definitions form a circle: the rows need the stubs, the stubs need
// this lookup for their error, and the lookup searches the rows. The body therefore has to come
// after the tables.
const char* served_name(int32_t number);

// The handler the table holds for number n: the installed one, or, while
// none is, the run-time error of a built-in that is not there.
template <int32_t N>
void served_call(int32_t m)
{
    // N is fixed at compile time, so the slot index is a constant: 2800 reads slot 100. The slot
    // itself is read at each call, so a handler installed or replaced later takes effect without
    // any change to the rows.
    if (tl_builtin_fn f = trelm_hooks.served[N - TLB_SERVED_FIRST]) {
        f(m);
        return;
    }
    // Reached only with an empty slot. The name has to be searched for because the stub knows
    // nothing but its number; a call that finds a handler never pays for that search.
    tl_bi_begin(served_name(N));
    tl_errcode = 3996;
}

// Expands the sequence 0, 1, 2 and so on into one served_call instance per number, in order, so
// that element K is the stub of number 2700 + K. The row helper and the slot index both rely on
// that order.
template <int32_t... K>
constexpr std::array<tl_builtin_fn, sizeof...(K)> make_calls(std::integer_sequence<int32_t, K...>)
{
    return {served_call<TLB_SERVED_FIRST + K>...};
}
// Holds 300 stubs, one for every number of the reserved ranges, whether or not a row uses it: 2783
// has a stub although no row names it. A new row inside the ranges therefore needs no change here.
constexpr auto calls = make_calls(std::make_integer_sequence<int32_t, TLB_SERVED_COUNT>{});

// A row of a served family: every one gives a real result, a scalar
// unless org says otherwise (0, a matrix).
constexpr tlb_row row(const char* name, int32_t number, int32_t lo, int32_t hi, uint8_t org = 1)
{
    // The number alone picks the stub: 2847 takes calls[147]. As the tables are constexpr, a
    // number outside 2700 to 2999 would index past the array during constant evaluation and stop
    // the build. A number used twice would not be caught: both rows would share one stub and one
    // slot.
    return {name, number, calls[static_cast<size_t>(number - TLB_SERVED_FIRST)], 1, org, lo, hi};
}

// Numbers once given never change; a new built-in takes the next free one
// of its family's range.
constexpr tlb_row docx_rows[] = {
    // Documents.
    row("_docx_new", 2700, 0, 0),
    row("_docx_load", 2701, 1, 1),
    row("_docx_save", 2702, 2, 3),
    row("_docx_close", 2703, 1, 1),
    row("_docx_closeall", 2704, 0, 0),
    row("_docx_set_font", 2705, 2, 2),
    row("_docx_set_size", 2706, 2, 2),
    row("_docx_set_color", 2707, 2, 2),
    row("_docx_set_papersize", 2708, 2, 2),
    row("_docx_set_landscape", 2709, 1, 2),
    row("_docx_add_pagebreak", 2710, 1, 1),
    // Paragraphs.
    row("_docx_paragraph_new", 2711, 2, 2),
    row("_docx_paragraph_new_styledtext", 2712, 3, 3),
    row("_docx_paragraph_add_text", 2713, 2, 3),
    row("_docx_paragraph_add_linebreak", 2714, 1, 1),
    row("_docx_paragraph_apply_property", 2715, 1, 1),
    row("_docx_paragraph_set_font", 2716, 2, 2),
    row("_docx_paragraph_set_textsize", 2717, 2, 2),
    row("_docx_paragraph_set_bold", 2718, 2, 2),
    row("_docx_paragraph_set_italic", 2719, 2, 2),
    row("_docx_paragraph_set_color", 2720, 2, 2),
    row("_docx_paragraph_set_halign", 2721, 2, 2),
    row("_docx_paragraph_set_valign", 2722, 2, 2),
    row("_docx_paragraph_set_ind", 2723, 3, 3),
    row("_docx_paragraph_set_shading", 2724, 4, 4),
    // Runs of text.
    row("_docx_text_add_text", 2725, 2, 3),
    row("_docx_text_add_tab", 2726, 1, 1),
    row("_docx_text_add_cr", 2727, 1, 1),
    row("_docx_text_add_symbol", 2728, 3, 3),
    row("_docx_text_add_unicodechar", 2729, 3, 3),
    row("_docx_text_set_font", 2730, 2, 2),
    row("_docx_text_set_size", 2731, 2, 2),
    row("_docx_text_set_bold", 2732, 2, 2),
    row("_docx_text_set_italic", 2733, 2, 2),
    row("_docx_text_set_color", 2734, 2, 2),
    row("_docx_text_set_valign", 2735, 2, 2),
    row("_docx_text_set_shading", 2736, 4, 4),
    row("_docx_text_set_highlight", 2737, 2, 2),
    // Queries and images.
    row("_docx_query", 2738, 1, 1),
    row("_docx_getmainbodyparts_num", 2739, 1, 1),
    row("_docx_getmainbodypart", 2740, 3, 3),
    row("_docx_image_add", 2741, 2, 5),
    // Tables.
    row("_docx_new_table", 2742, 3, 4),
    row("_docx_query_table", 2743, 2, 2),
    row("_docx_table_query_row", 2744, 3, 3),
    row("_docx_query_writablewidth", 2745, 1, 1),
    row("_docx_table_set_width", 2746, 4, 4),
    row("_docx_table_set_alignment", 2747, 3, 3),
    row("_docx_table_set_ind", 2748, 4, 4),
    row("_docx_table_set_cellmargin", 2749, 5, 5),
    row("_docx_table_set_cellspacing", 2750, 4, 4),
    row("_docx_table_set_layout", 2751, 3, 3),
    row("_docx_table_set_border", 2752, 4, 8),
    // Rows.
    row("_docx_table_add_row", 2753, 4, 4),
    row("_docx_table_addrow_before", 2754, 4, 4),
    row("_docx_table_del_row", 2755, 3, 3),
    row("_docx_row_set_cantsplit", 2756, 4, 4),
    row("_docx_row_set_header", 2757, 4, 4),
    row("_docx_row_set_halign", 2758, 4, 4),
    row("_docxrmrowborder", 2759, 4, 4),
    // Cells.
    row("_docx_table_add_cell", 2760, 4, 5),
    row("_docx_table_del_cell", 2761, 4, 4),
    row("_docx_table_mod_cell", 2762, 5, 6),
    row("_docx_table_mod_cell_image", 2763, 5, 9),
    row("_docx_table_mod_cell_table", 2764, 6, 6),
    row("_docx_cell_set_colspan", 2765, 5, 5),
    row("_docx_cell_set_rowspan", 2766, 5, 5),
    row("_docx_cell_set_width", 2767, 6, 6),
    row("_docxgetcellwidth", 2768, 4, 4),
    row("_docx_cell_set_shading", 2769, 7, 7),
    row("_docx_cell_set_border", 2770, 7, 7),
    row("_docx_cell_set_valign", 2771, 5, 5),
    row("_docx_cell_set_texthalign", 2772, 5, 5),
    row("_docx_cell_set_textvalign", 2773, 5, 5),
    row("_docx_cell_set_textfont", 2774, 5, 5),
    row("_docx_cell_set_textcolor", 2775, 5, 5),
    row("_docx_cell_set_textsize", 2776, 5, 5),
    row("_docx_cell_set_textbold", 2777, 5, 5),
    row("_docx_cell_set_textitalic", 2778, 5, 5),
    // Whole tables from matrices and the dataset.
    row("_docx_add_matrix", 2779, 5, 6),
    row("_docx_add_trelm", 2780, 3, 4),
    row("_docx_add_data", 2781, 5, 7),
    row("_docx_table_fillmatrix", 2782, 11, 11),
};

// The PDF document family. A failure code of these built-ins is -6000
// less the row's place in this list (_pdf_new 1, _pdf_table_release 72),
// so the order is fixed as the numbers are.
constexpr tlb_row pdf_rows[] = {
    row("_pdf_new", 2800, 0, 0, 1),
    row("_pdf_save", 2801, 2, 2, 1),
    row("_pdf_close", 2802, 1, 1, 1),
    row("_pdf_closeall", 2803, 0, 0, 1),
    row("_pdf_set_pagesize", 2804, 2, 2, 1),
    row("_pdf_set_margins", 2805, 5, 5, 1),
    row("_pdf_set_bgcolor", 2806, 4, 4, 1),
    row("_pdf_set_halignment", 2807, 2, 2, 1),
    row("_pdf_set_linespace", 2808, 2, 2, 1),
    row("_pdf_set_font", 2809, 2, 3, 1),
    row("_pdf_set_fontsize", 2810, 2, 2, 1),
    row("_pdf_set_color", 2811, 4, 4, 1),
    row("_pdf_add_newpage", 2812, 1, 1, 1),
    row("_pdf_add_linebreak", 2813, 1, 1, 1),
    row("_pdf_add_image", 2814, 2, 4, 1),
    row("_pdf_table_new", 2815, 2, 2, 1),
    row("_pdf_add_table", 2816, 2, 2, 1),
    row("_pdf_table_set_totalwidth", 2817, 2, 2, 1),
    row("_pdf_table_set_widthpercent", 2818, 2, 2, 1),
    row("_pdf_table_set_columnwidths", 2819, 2, 2, 1),
    row("_pdf_table_set_indentation", 2820, 2, 2, 1),
    row("_pdf_table_set_halignment", 2821, 2, 2, 1),
    row("_pdf_table_set_borderwidth", 2822, 2, 2, 1),
    row("_pdf_table_set_bordercolor", 2823, 4, 4, 1),
    row("_pdf_table_set_topspacing", 2824, 2, 2, 1),
    row("_pdf_table_set_bottomspacing", 2825, 2, 2, 1),
    row("_pdf_table_set_cell_string", 2826, 4, 4, 1),
    row("_pdf_table_set_cell_image", 2827, 4, 4, 1),
    row("_pdf_table_set_cell_table", 2828, 4, 4, 1),
    row("_pdf_table_set_cell_rowspan", 2829, 4, 4, 1),
    row("_pdf_table_set_cell_colspan", 2830, 4, 4, 1),
    row("_pdf_table_set_cell_span", 2831, 5, 5, 1),
    row("_pdf_table_set_cell_halignment", 2832, 4, 4, 1),
    row("_pdf_table_set_cell_bgcolor", 2833, 6, 6, 1),
    row("_pdf_table_set_cell_borderwidths", 2834, 4, 4, 1),
    row("_pdf_table_set_cell_lborderwidth", 2835, 4, 4, 1),
    row("_pdf_table_set_cell_rborderwidth", 2836, 4, 4, 1),
    row("_pdf_table_set_cell_tborderwidth", 2837, 4, 4, 1),
    row("_pdf_table_set_cell_bborderwidth", 2838, 4, 4, 1),
    row("_pdf_table_set_cell_margins", 2839, 4, 4, 1),
    row("_pdf_table_set_cell_leftmargin", 2840, 4, 4, 1),
    row("_pdf_table_set_cell_rightmargin", 2841, 4, 4, 1),
    row("_pdf_table_set_cell_topmargin", 2842, 4, 4, 1),
    row("_pdf_table_set_cell_bottommargin", 2843, 4, 4, 1),
    row("_pdf_table_set_cell_font", 2844, 4, 5, 1),
    row("_pdf_table_set_cell_fontsize", 2845, 4, 4, 1),
    row("_pdf_table_set_cell_color", 2846, 6, 6, 1),
    row("_pdf_table_set_matrix", 2847, 4, 4, 0),
    row("_pdf_table_set_trelm", 2848, 2, 4, 0),
    row("_pdf_table_set_data", 2849, 5, 6, 0),
    row("_pdf_paragraph_new", 2850, 0, 0, 1),
    row("_pdf_add_paragraph", 2851, 2, 2, 1),
    row("_pdf_paragraph_set_font", 2852, 2, 3, 1),
    row("_pdf_paragraph_set_fontsize", 2853, 2, 2, 1),
    row("_pdf_paragraph_set_color", 2854, 4, 4, 1),
    row("_pdf_paragraph_set_underline", 2855, 1, 1, 1),
    row("_pdf_paragraph_set_strikethru", 2856, 1, 1, 1),
    row("_pdf_paragraph_set_bgcolor", 2857, 4, 4, 1),
    row("_pdf_paragraph_set_firstIndent", 2858, 2, 2, 1),
    row("_pdf_paragraph_set_leftIndent", 2859, 2, 2, 1),
    row("_pdf_paragraph_set_rightIndent", 2860, 2, 2, 1),
    row("_pdf_paragraph_set_linespace", 2861, 2, 2, 1),
    row("_pdf_paragraph_set_halignment", 2862, 2, 2, 1),
    row("_pdf_paragraph_set_topspacing", 2863, 2, 2, 1),
    row("_pdf_paragraph_set_bottomspacing", 2864, 2, 2, 1),
    row("_pdf_moveto", 2865, 3, 3, 1),
    row("_pdf_table_set_cell_valignment", 2866, 4, 4, 1),
    row("_pdf_table_set_cell_paragraph", 2867, 4, 4, 1),
    row("_pdf_paragraph_add_string", 2868, 2, 2, 1),
    row("_pdf_paragraph_clear_content", 2869, 1, 1, 1),
    row("_pdf_paragraph_release", 2870, 1, 1, 1),
    row("_pdf_table_release", 2871, 1, 1, 1),
};

// The project store family: a real scalar each, a fixed number of
// arguments.
constexpr tlb_row proj_rows[] = {
    row("_proj_new", 2900, 3, 3),
    row("_proj_open", 2901, 2, 2),
    row("_proj_save", 2902, 2, 2),
    row("_proj_get_list", 2903, 1, 1),
    row("_proj_get_size", 2904, 1, 1),
    row("_proj_get_node_name", 2905, 3, 3),
    row("_proj_get_node_path", 2906, 4, 4),
    row("_proj_get_node_pathisrel", 2907, 2, 2),
    row("_proj_get_node_type", 2908, 2, 2),
    row("_proj_get_node_collapsed", 2909, 2, 2),
    row("_proj_chg_node_collapsed", 2910, 2, 2),
    row("_proj_get_node_children_no", 2911, 2, 2),
    row("_proj_get_node_level", 2912, 2, 2),
    row("_proj_remove_node", 2913, 2, 2),
    row("_proj_add_node", 2914, 7, 7),
    row("_proj_get_listindex", 2915, 2, 2),
    row("_proj_get_indexpath", 2916, 3, 3),
};

using served_family = std::span<const tlb_row> (*)();
// Both lookups, by number for the error name and by name for installation, walk this list. A new
// family has to be added here, or tlb_serve would answer 1 for its names and its stubs would
// report "null()". It holds functions, not tables, so each walk asks the family for its current
// span.
constexpr served_family served_families[] = {tlb_docx_rows, tlb_pdf_rows, tlb_proj_rows};

// Searches the families row by row and builds the display name from the row's own name, so that
// names are written down once, in the tables.
const char* served_name(int32_t number)
{
    // Static so that the pointer stays valid after the return. There is one buffer for all calls:
    // the next successful lookup overwrites the text, so a caller that needs it longer has to copy
    // it.
    static char name[140];
    for (served_family family : served_families)
        for (const tlb_row& r : family())
            if (r.number == number) {
                // The size given here bounds the write: at most 139 characters and the closing NUL
                // are stored, and a longer name would be cut. "_pdf_new" becomes "_pdf_new()".
                snprintf(name, sizeof name, "%s()", r.name);
                return name;
            }
    // For a number that is reserved but has no row, such as 2790. The literal is returned
    // directly, so the buffer keeps its earlier text.
    return "null()";
}

}  // namespace

// The span only refers to the constexpr table, which lives as long as the program, so callers may
// keep it. Its length follows the table, so an added row needs no count changed.
std::span<const tlb_row> tlb_docx_rows() { return docx_rows; }
std::span<const tlb_row> tlb_pdf_rows() { return pdf_rows; }
std::span<const tlb_row> tlb_proj_rows() { return proj_rows; }

// Walks all rows comparing names and stops at the first match, so a name must occur only once over
// the three families.
int tlb_serve(const char* name, tl_builtin_fn fn)
{
    for (served_family family : served_families)
        for (const tlb_row& r : family())
            if (std::strcmp(r.name, name) == 0) {
                // "_proj_new" has number 2900 and fills slot 200. A second installation replaces
                // the first, and a null fn empties the slot again, after which calls raise 3996.
                trelm_hooks.served[r.number - TLB_SERVED_FIRST] = fn;
                return 0;
            }
    // The comparison is exact, case included: "_pdf_paragraph_set_firstindent" ends here because
    // the row spells firstIndent.
    return 1;
}
