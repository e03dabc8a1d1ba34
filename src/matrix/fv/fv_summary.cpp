// Summary and object listing of factor-variable tables.
#include "matrix/fv/fv_summary.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_termlist.h"

namespace fvl {

namespace {

// Row number shown in the "#" column. It lives outside the calls, so a listing line printed
// without a header goes on from the last number; a detail header sets it back to 0.
int sm_dump_line = 0;

// Leaves the line open and the level at OUT_TEXT, so that sm_value can finish the same line.
void sm_label(const char* text)
{
    out_set_level(OUT_TEXT);
    out_text(text);
}

// Ends the line that sm_label began. The level goes back to text before the newline, so the next
// label starts from a known style.
void sm_value(const std::string& text)
{
    out_set_level(OUT_RESULT);
    out_text(text.c_str());
    out_set_level(OUT_TEXT);
    out_text("\n");
}

std::string sm_num(const char* format, double x) { return fmt_num(format, x); }

// Pads the name to eight characters so that the equal signs line up: "spec" gives "  spec     = ".
std::string sm_field(const char* name)
{
    char b[64];
    snprintf(b, sizeof b, "  %-8s = ", name);
    return b;
}

}  // namespace

// Prints in three passes: the counts, then a block per term, then a block per column. The first
// text that fails ends the listing with its code, and what was already printed stays on the
// screen.
int32_t fv_toc_summary(const fv_toc* t)
{
    if (!t) return 0;
    const size_t size = macrolen > 0 ? static_cast<size_t>(macrolen) : 0;
    std::vector<char> buf;
    try {
        // Allocated before the first output and before the level changes, so a 950 leaves neither
        // a partial listing nor a changed level. At least one byte is taken because buf[0] is
        // written for each term.
        buf.resize(size ? size : 1);
    } catch (const std::bad_alloc&) {
        return 950;
    }
    // From here on the function has a single exit at the bottom, which puts this level back; an
    // early return in between would leave it changed.
    const uint8_t saved = out_set_level(OUT_TEXT);
    char n[32];
    snprintf(n, sizeof n, "%9d", t->N);
    sm_label("No. of observations       = ");
    sm_value(n);
    sm_label("Sum of weights            = ");
    sm_value(sm_num("%9.0g", t->sumw));
    // Paired with labels by position, so a count added or moved here needs the same change there
    // and in the loop bound.
    const int32_t counts[6] = {t->nterms, t->nvterms, t->nfterms, t->niterms, t->ncols, t->groups[0]};
    const char* labels[6] = {"No. of terms              = ", "No. of variables          = ",
                             "No. of factor variables   = ", "No. of interaction terms  = ",
                             "No. of implied variables  = ", "No. of bound lists        = "};
    for (int k = 0; k < 6; ++k) {
        sm_label(labels[k]);
        sm_value(sm_num("%9.0f", counts[k]));
    }
    int32_t rc = 0;
    for (int32_t k = 0; k < t->nterms && !rc; ++k) {
        char head[32];
        snprintf(head, sizeof head, "Term %d:\n", k + 1);
        sm_label(head);
        sm_label(sm_field("spec").c_str());
        // The writer appends at pos, so it is reset for each term; otherwise a term would be
        // written behind the previous one.
        size_t pos = 0;
        buf[0] = '\0';
        rc = fv_term_typed_text(t, k, buf.data(), buf.size(), &pos);
        if (rc) break;
        out_set_level(OUT_COMMAND);
        out_text(buf.data());
        out_set_level(OUT_TEXT);
        out_text("\n");
    }
    // The cols entries are read in the expanded state alone; in other states the summary ends
    // after the terms.
    if (!rc && t->state == FVS_EXPANDED)
        for (int32_t i = 0; i < t->ncols; ++i) {
            const fv_col* c = t->cols[i];
            char head[32];
            snprintf(head, sizeof head, "IVar %d:\n", i + 1);
            sm_label(head);
            sm_label(sm_field("omit").c_str());
            sm_value(c->omitted ? "yes" : "no");
            rc = fv_term_text(t, i, buf.data(), buf.size(), 1, 0);
            if (rc) break;
            sm_label(sm_field("id").c_str());
            sm_value(buf.data());
            // The kind decides what rec points to, so it must be tested before the cast. A plain
            // variable keeps its mean in its own record, while for factors and interactions the
            // mean and weight are looked up by column number. Other kinds get neither line.
            if (c->term->kind == FVT_VAR) {
                sm_label(sm_field("mean").c_str());
                sm_value(sm_num("%9.0g", static_cast<const fv_svar*>(c->term->rec)->mean));
            } else if (c->term->kind == FVT_FACTOR || c->term->kind == FVT_INTER) {
                sm_label(sm_field("mean").c_str());
                sm_value(sm_num("%9.0g", fv_col_mean(t, i)));
                sm_label(sm_field("sumw").c_str());
                sm_value(sm_num("%9.0g", fv_col_weight(t, i)));
            }
            out_flush();
        }
    out_set_level(saved);
    return rc;
}

// Prints the label first, then the details when asked. A null object gets its label and a newline
// but no row number and no size, so absent arrays still show in the listing.
void fv_dump_object(const char* lab, const void* object, int detail, int header, int64_t* total)
{
    const uint8_t saved = out_set_level(OUT_TEXT);
    if (detail && header) {
        char line[160];
        snprintf(line, sizeof line, "%-12s %4s %14s %4s %5s %6s     %-s\n", "fvname", "#", "addr", "type", "user",
                 "len", "name");
        out_text(line);
        out_ovtx("{hline}\n");
        // The object listed together with the header is therefore row 0, and the next non-null one
        // is row 1.
        sm_dump_line = 0;
    } else if (object) {
        ++sm_dump_line;
    }
    char l[64];
    snprintf(l, sizeof l, "%-12s ", lab);
    out_text(l);
    if (!object) {
        out_text("\n");
        out_set_level(saved);
        return;
    }
    // Counted even without detail, so the total does not depend on how much is printed. A null
    // total is allowed.
    if (total) *total += obj_size(object);
    if (detail) {
        char line[200];
        snprintf(line, sizeof line, "%4d %#14lx %4d %5d %6ld     ", sm_dump_line,
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(object)), obj_kind_of(object),
                 obj_user_length(object), static_cast<long>(obj_size(object)));
        out_ovtx("{txt}");
        out_text(line);
        // The name is written on its own instead of through line, so its length does not matter to
        // that buffer.
        out_text(obj_name(object));
        out_ovtx("{reset}\n");
    }
    out_set_level(saved);
}

// The size is collected because the listing line adds it up, and is then dropped.
void fv_toc_dump_one(const fv_toc* t, int header)
{
    int64_t total = 0;
    fv_dump_object("toc", t, 1, header, &total);
}

// Walks the table from the top: each pointer array is listed as an object of its own, followed by
// the records it points to, indented. An array or record added to the table has to be added here
// too, or the total leaves it out.
void fv_toc_dump(const fv_toc* t, int detail)
{
    if (!t) return;
    int64_t total = 0;
    // Captures total by reference, so all the lines below add to one sum. The header defaults to
    // off and is asked for by the first call alone.
    auto dump = [&](const std::string& lab, const void* p, int header = 0) {
        fv_dump_object(lab.c_str(), p, detail, header, &total);
    };
    auto numbered = [](const char* fmt, int32_t k) {
        char b[32];
        snprintf(b, sizeof b, fmt, k);
        return std::string(b);
    };
    dump("toc", t, 1);
    dump("svar", t->svars);
    for (int32_t k = 0; k < t->nsvars; ++k) dump(numbered("  svar%d", k), t->svars[k]);
    dump("fvar", t->fvars);
    for (int32_t k = 0; k < t->nfvars; ++k) {
        const fv_fvar* f = t->fvars[k];
        dump(numbered("  fvar%d", k), f);
        dump("    level", f->levels);
        dump("    mean", f->means);
        // The weights go with the means: without means this row is dropped altogether, while the
        // absent means still get their label.
        if (f->means) dump("    sumw", f->weights);
        dump("    omit", f->omit);
        dump("    ignore", f->ignore);
    }
    dump("Lvar", t->lvars);
    for (int32_t k = 0; k < t->nlvars; ++k) dump(numbered("  Lvar%d", k), t->lvars[k]);
    dump("iterm", t->iterms);
    for (int32_t k = 0; k < t->niterms; ++k) {
        const fv_iterm* r = t->iterms[k];
        dump(numbered("  iterm%d", k), r);
        dump("    level", r->cell_levels);
        dump("    ilevel", r->cell_ilevels);
        // Cell means and weights are listed only when the cells' levels are there.
        if (r->cell_levels) {
            dump("    mean", r->cell_means);
            dump("    sumw", r->cell_weights);
        }
    }
    dump("term", t->terms);
    for (int32_t k = 0; k < t->nterms; ++k) dump(numbered("  term%d", k), t->terms[k]);
    dump("slash", t->slash);
    dump("ivar", t->cols);
    for (int32_t k = 0; k < t->ncols; ++k) dump(numbered("  ivar%d", k), t->cols[k]);
    char line[96];
    const uint8_t saved = out_set_level(OUT_TEXT);
    snprintf(line, sizeof line, "\nTotal size:      %6" PRId64 " bytes\n", total);
    out_text(line);
    // Computed from the capacity and not measured: a capacity of 100 gives 12 * 100 + 4400 = 5600.
    // The cast makes the product 64-bit.
    snprintf(line, sizeof line, "Old total size:  %6" PRId64 " bytes\n", static_cast<int64_t>(12) * t->capacity + 4400);
    out_text(line);
    out_set_level(saved);
    out_flush();
}

}  // namespace fvl
