// The table of built-ins and the handlers of its first few built-ins.
#include "trelm/tl_builtins.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/settings.h"
#include "numeric/elementary.h"
#include "trelm/tl_bi_core.h"
#include "trelm/tl_frame.h"
#include "trelm/tl_lnmvn.h"
#include "trelm/tl_symtab.h"
#include "trelm/tl_vm.h"
#include "trelm/tl_vmstate.h"
#include "trelm/tlb_data.h"
#include "trelm/tlb_files.h"
#include "trelm/tlb_matrix.h"
#include "trelm/tlb_named.h"
#include "trelm/tlb_unicode.h"
#include "trelm/tlb_usb.h"
#include "trelm/xl/tl_xl_builtins.h"

namespace {

// Handler indexes share one array across all groups of built-ins, so an overlap would let one
// group replace another's handlers. Checking the end of the spreadsheet block here turns such a
// clash into a build error.
static_assert(tl_xl_h::LAST_AFTER <= 1100, "the spreadsheet built-ins run into the next block of handler indexes");

// Builds one table row at compile time. The record starts zeroed, so the bytes after a short name
// are zero and comparisons by strcmp and the test for the empty last name work.
constexpr tl_builtin_rec bi_row(const char* name, int32_t h, uint8_t e, uint8_t o, int32_t lo, int32_t hi)
{
    tl_builtin_rec r{};
    // Copying stops at the end of the name or after 131 characters, whichever comes first.
    for (int i = 0; name[i] && i < 131; ++i) r.name[i] = name[i];
    // This is an index into the handler array, not the row's place in the table. Several names may
    // share one handler: ustrpos and ustrfindfirst both carry U::USTRPOS.
    r.handler = h;
    r.eltype = e;
    r.orgtype = o;
    r.min_args = lo;
    r.max_args = hi;
    return r;
}

// Handler indexes of this table's rows.
namespace H = tl_bi_core_h;
namespace D = tlb_data_h;
namespace F = tlb_files_h;
namespace U = tlb_unicode_h;
// Each index is used twice, in the row of the built-in and in the constructor of bi_handler_table,
// which must agree. For example the row of abs holds 12 and fn[12] is set to tlb_abs.
constexpr int32_t bi_H_ABS = 12, bi_H_CALLERSVERSION = 29, bi_H_OPCOUNT = 30;
// Handler 368 marks the row whose meaning depends on the version set; tlc_builtin_index tests for
// it.
constexpr int32_t bi_H_DATE_NEW = 368, bi_H_DATE_OLD = 324;
constexpr int32_t bi_H_LNMVNORMALDEN = 847;

// In table order; the first matching row wins, and the row with the empty
// name ends the table.
constexpr tl_builtin_rec bi_builtin_rows[] = {
    bi_row("abs", bi_H_ABS, 1, 0, 1, 1),
    // Shape, type and link-count queries.
    bi_row("rows", H::ROWS, 1, 1, 1, 1),
    bi_row("cols", H::COLS, 1, 1, 1, 1),
    bi_row("length", H::LENGTH, 1, 1, 1, 1),
    bi_row("eltype", H::ELTYPE, 2, 1, 1, 1),
    bi_row("orgtype", H::ORGTYPE, 2, 1, 1, 1),
    bi_row("sizeof", H::SIZEOF, 1, 1, 1, 1),
    bi_row("isreal", H::ISREAL, 1, 1, 1, 1),
    bi_row("isstring", H::ISSTRING, 1, 1, 1, 1),
    bi_row("iscomplex", H::ISCOMPLEX, 1, 1, 1, 1),
    bi_row("ispointer", H::ISPOINTER, 1, 1, 1, 1),
    bi_row("isrealvalues", H::ISREALVALUES, 1, 1, 1, 1),
    bi_row("isfleeting", H::ISFLEETING, 1, 1, 1, 1),
    bi_row("sys_linkcount", H::SYS_LINKCOUNT, 1, 1, 1, 1),
    bi_row("sys_incrlinkcount", H::SYS_INCRLINKCOUNT, 0, 0, 1, 1),
    bi_row("sys_decrlinkcount", H::SYS_DECRLINKCOUNT, 0, 0, 1, 1),
    bi_row("byteorder", H::BYTEORDER, 1, 1, 0, 0),
    bi_row("favorspeed", H::FAVORSPEED, 1, 1, 0, 0),
    bi_row("mindouble", H::MINDOUBLE, 1, 1, 0, 0),
    bi_row("maxdouble", H::MAXDOUBLE, 1, 1, 0, 0),
    bi_row("smallestdouble", H::SMALLESTDOUBLE, 1, 1, 0, 0),
    bi_row("args", H::ARGS, 1, 1, 0, 0),
    // Errors, exits and versions.
    bi_row("exit", H::EXIT, 0, 0, 0, 1),
    bi_row("error", H::ERROR_, 1, 1, 1, 1),
    bi_row("_error", H::UERROR, 0, 0, 1, 2),
    bi_row("orvelversion", H::ORVELVERSION, 1, 1, 0, 0),
    bi_row("orveluserversion", H::ORVELUSERVERSION, 1, 1, 0, 0),
    bi_row("orvelsetversion", H::ORVELSETVERSION, 0, 0, 0, 1),
    // Constructors, reshaping and in-place resets.
    bi_row("I", H::I, 1, 0, 1, 2),
    bi_row("J", H::J, 0, 0, 3, 3),
    bi_row("J2", H::J2, 0, 0, 3, 3),
    bi_row("diagonal", H::DIAGONAL, 4, 4, 1, 1),
    bi_row("rowshape", H::ROWSHAPE, 0, 0, 2, 2),
    bi_row("colshape", H::COLSHAPE, 0, 0, 2, 2),
    bi_row("missingof", H::MISSINGOF, 0, 1, 1, 1),
    bi_row("_fillmissing", H::FILLMISSING, 0, 0, 1, 1),
    bi_row("swap", H::SWAP, 0, 0, 2, 2),
    // The dataset: copies, stores, cells and views.
    bi_row("ov_data", D::OV_DATA, 1, 0, 2, 3),
    bi_row("ov_sdata", D::OV_SDATA, 2, 0, 2, 3),
    bi_row("ov_store", D::OV_STORE, 0, 0, 3, 4),
    bi_row("ov_sstore", D::OV_SSTORE, 0, 0, 3, 4),
    bi_row("_ov_data", D::UOV_DATA, 1, 1, 2, 2),
    bi_row("_ov_sdata", D::UOV_SDATA, 2, 1, 2, 2),
    bi_row("_ov_store", D::UOV_STORE, 0, 0, 3, 3),
    bi_row("_ov_sstore", D::UOV_SSTORE, 0, 0, 3, 3),
    bi_row("_ov_strlpart", D::UOV_STRLPART, 2, 1, 3, 3),
    bi_row("ov_varindex", D::OV_VARINDEX, 1, 3, 1, 2),
    bi_row("_ov_varindex", D::UOV_VARINDEX, 1, 3, 1, 2),
    bi_row("ov_view", D::OV_VIEW, 0, 0, 3, 4),
    bi_row("ov_sview", D::OV_SVIEW, 0, 0, 3, 4),
    bi_row("ov_subview", D::OV_SUBVIEW, 0, 0, 4, 4),
    bi_row("ov_viewvars", D::OV_VIEWVARS, 1, 3, 1, 1),
    bi_row("ov_viewobs", D::OV_VIEWOBS, 1, 0, 1, 1),
    bi_row("isview", D::ISVIEW, 1, 1, 1, 1),
    bi_row("trelm_representation", D::TRELM_REPRESENTATION, 2, 1, 1, 1),
    bi_row("callersversion", bi_H_CALLERSVERSION, 1, 1, 0, 0),
    bi_row("opcount", bi_H_OPCOUNT, 0, 0, 0, 0),
    bi_row("lnmvnormalden", bi_H_LNMVNORMALDEN, 1, 1, 3, 3),
    // Macros, c() values, saved results and scalars; running commands.
    bi_row("c", tlb_named_h::C, 0, 1, 1, 1),
    bi_row("ov_rclear", tlb_named_h::RCLEAR, 0, 0, 0, 0),
    bi_row("ov_eclear", tlb_named_h::ECLEAR, 0, 0, 0, 0),
    bi_row("ov_sclear", tlb_named_h::SCLEAR, 0, 0, 0, 0),
    bi_row("ov_local", tlb_named_h::LOCAL, 0, 0, 1, 2),
    bi_row("ov_global", tlb_named_h::GLOBAL, 0, 0, 1, 3),
    bi_row("_ov_global", tlb_named_h::UGLOBAL, 1, 1, 2, 3),
    bi_row("ov_global_hcat", tlb_named_h::GLOBAL_HCAT, 2, 1, 1, 1),
    bi_row("ov_numscalar", tlb_named_h::NUMSCALAR, 0, 0, 1, 3),
    bi_row("ov_numscalar_hcat", tlb_named_h::NUMSCALAR_HCAT, 2, 1, 1, 1),
    bi_row("ov_strscalar", tlb_named_h::STRSCALAR, 0, 0, 1, 2),
    bi_row("orvel", tlb_named_h::ORVEL, 0, 0, 1, 3),
    bi_row("_orvel", tlb_named_h::UORVEL, 1, 1, 1, 3),
    bi_row("ov_macroexpand", tlb_named_h::MACROEXPAND, 2, 1, 1, 1),
    bi_row("_ov_macroexpand", tlb_named_h::UMACROEXPAND, 1, 1, 2, 2),
    // Named matrices, their stripes, display segments and terms.
    bi_row("ov_matrix", tlb_matrix_h::MATRIX, 0, 0, 1, 3),
    bi_row("ov_replacematrix", tlb_matrix_h::REPLACEMATRIX, 0, 0, 2, 2),
    bi_row("ov_matrix_hcat", tlb_matrix_h::MATRIX_HCAT, 2, 1, 1, 1),
    bi_row("ov_matrixrowstripe", tlb_matrix_h::ROWSTRIPE, 0, 0, 1, 2),
    bi_row("ov_matrixcolstripe", tlb_matrix_h::COLSTRIPE, 0, 0, 1, 2),
    bi_row("ov_matrixrowprefixnames", tlb_matrix_h::ROWPREFIX, 0, 0, 1, 2),
    bi_row("ov_matrixcolprefixnames", tlb_matrix_h::COLPREFIX, 0, 0, 1, 2),
    bi_row("ov_matrixcolstripe_split", tlb_matrix_h::COLSPLIT, 2, 0, 2, 3),
    bi_row("ov_matrixrowstripe_split", tlb_matrix_h::ROWSPLIT, 2, 0, 2, 3),
    bi_row("ov_matrixcolstripe_abbrev", tlb_matrix_h::COLABBREV, 2, 0, 2, 3),
    bi_row("ov_matrixrowstripe_abbrev", tlb_matrix_h::ROWABBREV, 2, 0, 2, 3),
    bi_row("ov_matrixcolstripe_fvinfo", tlb_matrix_h::COLFVINFO, 0, 0, 1, 2),
    bi_row("ov_matrixrowstripe_fvinfo", tlb_matrix_h::ROWFVINFO, 0, 0, 1, 2),
    bi_row("ov_matrixcolstripe_term_index", tlb_matrix_h::COLTERMINDEX, 1, 0, 1, 1),
    bi_row("ov_matrixrowstripe_term_index", tlb_matrix_h::ROWTERMINDEX, 1, 0, 1, 1),
    bi_row("ov_matrixcolstripe_term_levels", tlb_matrix_h::COLTERMLEVELS, 1, 4, 1, 1),
    bi_row("ov_matrixrowstripe_term_levels", tlb_matrix_h::ROWTERMLEVELS, 1, 4, 1, 1),
    bi_row("ov_matrixcolstripe_term_size", tlb_matrix_h::COLTERMSIZE, 1, 4, 1, 1),
    bi_row("ov_matrixrowstripe_term_size", tlb_matrix_h::ROWTERMSIZE, 1, 4, 1, 1),
    bi_row("ov_matrixcolstripe_term_omit", tlb_matrix_h::COLTERMOMIT, 1, 4, 1, 1),
    bi_row("ov_matrixrowstripe_term_omit", tlb_matrix_h::ROWTERMOMIT, 1, 4, 1, 1),
    // Serialised system blocks of saved estimation results.
    bi_row("ov_sys_getusb", tlb_usb_h::GETUSB, 1, 1, 3, 3),
    bi_row("ov_sys_putusb", tlb_usb_h::PUTUSB, 1, 1, 3, 3),
    bi_row("ov_sys_getematrix", tlb_usb_h::GETEMATRIX, 1, 1, 3, 3),
    bi_row("ov_sys_putematrix", tlb_usb_h::PUTEMATRIX, 1, 1, 3, 3),
    bi_row("ov_sys_getusbvlab", tlb_usb_h::GETVLAB, 1, 1, 3, 3),
    bi_row("ov_sys_putusbvlab", tlb_usb_h::PUTVLAB, 1, 1, 3, 3),
    bi_row("ov_sys_getusbstripe", tlb_usb_h::GETSTRIPE, 1, 1, 3, 3),
    bi_row("ov_sys_putusbstripe", tlb_usb_h::PUTSTRIPE, 1, 1, 3, 3),
    // Files by handle, whole values in files, and directories.
    bi_row("fopen", F::FOPEN, 1, 1, 2, 3),
    bi_row("_fopen", F::UFOPEN, 1, 1, 2, 3),
    bi_row("fclose", F::FCLOSE, 0, 0, 1, 1),
    bi_row("_fclose", F::UFCLOSE, 1, 1, 1, 1),
    bi_row("fautoclose", F::FAUTOCLOSE, 0, 0, 1, 1),
    bi_row("fget", F::FGET, 2, 0, 1, 1),
    bi_row("_fget", F::UFGET, 2, 0, 1, 1),
    bi_row("fgetnl", F::FGETNL, 2, 0, 1, 1),
    bi_row("_fgetnl", F::UFGETNL, 2, 0, 1, 1),
    bi_row("fread", F::FREAD, 2, 0, 2, 2),
    bi_row("_fread", F::UFREAD, 2, 0, 2, 2),
    bi_row("fput", F::FPUT, 0, 0, 2, 2),
    bi_row("_fput", F::UFPUT, 1, 1, 2, 2),
    bi_row("fwrite", F::FWRITE, 0, 0, 2, 2),
    bi_row("_fwrite", F::UFWRITE, 1, 1, 2, 2),
    bi_row("fputmatrix", F::FPUTMATRIX, 0, 0, 2, 2),
    bi_row("_fputmatrix", F::UFPUTMATRIX, 1, 1, 2, 2),
    bi_row("fgetmatrix", F::FGETMATRIX, 0, 0, 1, 2),
    bi_row("_fgetmatrix", F::UFGETMATRIX, 0, 0, 1, 2),
    bi_row("fseek", F::FSEEK, 0, 0, 3, 3),
    bi_row("_fseek", F::UFSEEK, 1, 1, 3, 3),
    bi_row("ftruncate", F::FTRUNCATE, 0, 0, 1, 1),
    bi_row("_ftruncate", F::UFTRUNCATE, 1, 1, 1, 1),
    bi_row("fstatus", F::FSTATUS, 1, 1, 1, 1),
    bi_row("_chdir", F::UCHDIR, 1, 1, 1, 1),
    bi_row("_rmdir", F::URMDIR, 1, 1, 1, 1),
    // Unicode text: locales and encodings, measuring, cutting, case,
    // searching, regular expressions, words, collation and names.
    bi_row("getlocale", U::GETLOCALE, 2, 0, 1, 1),
    bi_row("getconverter", U::GETCONVERTER, 2, 0, 0, 0),
    bi_row("getaliases", U::GETALIASES, 2, 0, 1, 1),
    bi_row("icu_col_locale", U::ICU_COL_LOCALE, 2, 0, 0, 0),
    bi_row("udstrlen", U::UDSTRLEN, 1, 0, 1, 1),
    bi_row("udsubstr", U::UDSUBSTR, 2, 0, 3, 3),
    bi_row("ufileconv", U::UFILECONV, 1, 1, 10, 10),
    bi_row("uchar", U::UCHAR, 2, 0, 1, 1),
    bi_row("ustrfrom", U::USTRFROM, 2, 0, 3, 3),
    bi_row("ustrto", U::USTRTO, 2, 0, 3, 3),
    bi_row("_ustrfromstop", U::USTRFROMSTOP, 2, 0, 3, 3),
    bi_row("isvalidconverter", U::ISVALIDCONVERTER, 1, 1, 1, 1),
    bi_row("ustrlen", U::USTRLEN, 1, 0, 1, 1),
    bi_row("ustrinvalidcnt", U::USTRINVALIDCNT, 1, 0, 1, 1),
    bi_row("isascii", U::ISASCII, 1, 0, 1, 1),
    bi_row("ustrltrim", U::USTRLTRIM, 2, 0, 1, 1),
    bi_row("ustrrtrim", U::USTRRTRIM, 2, 0, 1, 1),
    bi_row("ustrtrim", U::USTRTRIM, 2, 0, 1, 1),
    bi_row("ustrunescape", U::USTRUNESCAPE, 2, 0, 1, 1),
    bi_row("ustrfix", U::USTRFIX, 2, 0, 1, 2),
    bi_row("ustrtohex", U::USTRTOHEX, 2, 0, 1, 2),
    bi_row("ustrupper", U::USTRUPPER, 2, 0, 1, 2),
    bi_row("ustrlower", U::USTRLOWER, 2, 0, 1, 2),
    bi_row("ustrtitle", U::USTRTITLE, 2, 0, 1, 2),
    bi_row("ustrpos", U::USTRPOS, 1, 0, 2, 3),
    bi_row("ustrfindfirst", U::USTRPOS, 1, 0, 2, 3),
    bi_row("ustrrpos", U::USTRRPOS, 1, 0, 2, 3),
    bi_row("ustrfindlast", U::USTRRPOS, 1, 0, 2, 3),
    bi_row("usubstr", U::USUBSTR, 2, 0, 3, 3),
    bi_row("ustrleft", U::USTRLEFT, 2, 0, 2, 2),
    bi_row("ustrright", U::USTRRIGHT, 2, 0, 2, 2),
    bi_row("ubsubstr", U::UBSUBSTR, 2, 0, 2, 3),
    bi_row("ustrlastchar", U::USTRLASTCHAR, 2, 0, 1, 1),
    bi_row("_usubstr", U::UUSUBSTR, 1, 0, 3, 3),
    bi_row("ustrreverse", U::USTRREVERSE, 2, 0, 1, 1),
    bi_row("usubinstr", U::USUBINSTR, 2, 0, 4, 4),
    bi_row("ustrregexm", U::USTRREGEXM, 1, 0, 2, 3),
    bi_row("ustrregexs", U::USTRREGEXS, 2, 0, 1, 1),
    bi_row("ustrregexrf", U::USTRREGEXRF, 2, 0, 3, 4),
    bi_row("ustrregexra", U::USTRREGEXRA, 2, 0, 3, 4),
    bi_row("ustrwordcount", U::USTRWORDCOUNT, 1, 0, 1, 2),
    bi_row("ustrwordcnt", U::USTRWORDCOUNT, 1, 0, 1, 2),
    bi_row("ustrword", U::USTRWORD, 2, 0, 2, 3),
    bi_row("ustrnormalize", U::USTRNORMALIZE, 2, 0, 2, 2),
    bi_row("ustrcompare", U::USTRCOMPARE, 1, 0, 2, 3),
    bi_row("ustrsortkey", U::USTRSORTKEY, 2, 0, 1, 2),
    bi_row("ustrcompareex", U::USTRCOMPAREEX, 1, 0, 10, 10),
    bi_row("ustrsortkeyex", U::USTRSORTKEYEX, 2, 0, 9, 9),
    bi_row("ustrtoname", U::USTRTONAME, 2, 0, 1, 2),
    bi_row("_get_ISO3_country", U::GET_ISO3_COUNTRY, 2, 1, 1, 1),
    bi_row("_get_ISO3_language", U::GET_ISO3_LANGUAGE, 2, 1, 1, 1),
    bi_row("_get_country", U::GET_COUNTRY, 2, 1, 1, 1),
    bi_row("_get_language", U::GET_LANGUAGE, 2, 1, 1, 1),
    bi_row("getlangpackage", U::GETLANGPACKAGE, 2, 0, 0, 0),
    bi_row("issamefile", U::ISSAMEFILE, 1, 1, 2, 2),
    bi_row("byte_to_charlead", U::BYTE_TO_CHARLEAD, 1, 1, 2, 2),
    bi_row("byte_to_charend", U::BYTE_TO_CHAREND, 1, 1, 2, 2),
    bi_row("byteleftadj", U::BYTELEFTADJ, 1, 1, 2, 2),
    bi_row("_stringabbrevatetocol", U::STRINGABBREVATETOCOL, 1, 1, 6, 6),
    // Spreadsheet books, sheets, cells, formats and fonts.
#define BI_XL_ROW(name, least, most) bi_row(#name, tl_xl_h::name, 0, 0, least, most),
    TLX_BUILTIN_LIST(BI_XL_ROW)
#undef BI_XL_ROW
    bi_row("", 0, 0, 0, 0, 0),
};

// Entry 0 is the "unimplemented" handler; the others are filled as the
// built-ins land.
struct bi_handler_table {
    // One entry more than the number of handlers. The loop that installs the default stops before
    // this last entry, which therefore keeps the null set first.
    tl_builtin_fn fn[TL_BUILTIN_HANDLERS + 1];
    // Fills the array from the general to the particular: null, then the default handler, then the
    // handlers of each group. A later assignment to the same index wins, so the default has to be
    // in place before any group is filled.
    bi_handler_table()
    {
        for (auto& f : fn) f = nullptr;
        // With this default, a row whose handler was not supplied ends in an error code when
        // called, not in a jump through a null pointer.
        for (int32_t i = 0; i < TL_BUILTIN_HANDLERS; ++i) fn[i] = unimplemented;
        tl_bi_core_fill(fn);
        tlb_named_fill(fn);
        tlb_matrix_fill(fn);
        tlb_data_fill(fn);
        tlb_usb_fill(fn);
        tlb_files_fill(fn);
        tlb_unicode_fill(fn);
// The same list macro produced the spreadsheet rows of the table, so name, index and function stay
// in step. An entry added to the list needs both a constant in tl_xl_h and a function with the
// tlb_ prefix, or the build fails.
#define BI_XL_FILL(name, least, most) fn[tl_xl_h::name] = tlb_##name;
        TLX_BUILTIN_LIST(BI_XL_FILL)
#undef BI_XL_FILL
        fn[bi_H_ABS] = tlb_abs;
        fn[bi_H_CALLERSVERSION] = tlb_callersversion;
        fn[bi_H_OPCOUNT] = tlb_opcount;
        fn[bi_H_LNMVNORMALDEN] = tlb_lnmvnormalden;
    }
    // Takes the argument that all handlers take but ignores it, and reports solely through the
    // error register; no result is stored.
    static void unimplemented(int32_t) { tl_errcode = 3997; }
};
// The constructor runs during static initialisation, so tlc_builtins_init must not be called from
// another static object's constructor, where the array might still be zero. It is constant
// afterwards.
const bi_handler_table bi_handlers;

// The heap copy of the rows, owned here. Null means that the table is not set up, and lookups then
// find nothing.
tl_builtin_rec* bi_table_copy = nullptr;

}  // namespace

// Sets up the table of rows and publishes the handlers. It returns 1 when there is no memory for
// the copy, leaving the shared registers as they were, and 0 otherwise. Calling it again keeps the
// existing copy and only sets the registers anew.
int tlc_builtins_init()
{
    if (!bi_table_copy) {
        auto* copy = static_cast<tl_builtin_rec*>(mem_alloc(static_cast<int64_t>(sizeof bi_builtin_rows)));
        if (!copy) return 1;
        memcpy(copy, bi_builtin_rows, sizeof bi_builtin_rows);
        // Assigned after the copy is complete, so a non-null pointer always means a filled table.
        bi_table_copy = copy;
    }
    // The array and its count go together: the count leaves out the extra last entry.
    tl_builtin_table = bi_handlers.fn;
    tl_builtin_count = TL_BUILTIN_HANDLERS;
    // Gives the rest of the language its test for built-in names through a function pointer;
    // tlc_builtins_free takes it away again.
    tlc_is_builtin = tlc_is_builtin_name;
    return 0;
}

// Undoes tlc_builtins_init and may be called without it, since free accepts null. Row pointers
// handed out earlier are invalid from here on, while tlc_builtins_init can build the table again.
void tlc_builtins_free()
{
    free(bi_table_copy);
    // Cleared so that a later lookup returns -1 and a second call does not free the block twice.
    bi_table_copy = nullptr;
    tl_builtin_table = nullptr;
    tl_builtin_count = 0;
    tlc_is_builtin = nullptr;
}

// Null before set-up. The rows have no separate count: a caller walks them until the row with the
// empty name.
const tl_builtin_rec* tlc_builtin_rows() { return bi_table_copy; }

// Finds the row of a name by a linear, case-sensitive search. The result is a row number, not a
// handler index: "abs" gives 0 and "rows" gives 1. It is -1 for a null, empty or unknown name and
// while no table exists.
int32_t tlc_builtin_index(const char* name)
{
    if (!bi_table_copy || !name || !*name) return -1;
    // The empty name in the last row ends the search, so that row must stay last.
    for (int32_t i = 0; bi_table_copy[i].name[0]; ++i) {
        const tl_builtin_rec& r = bi_table_copy[i];
        if (strcmp(r.name, name) != 0) continue;
        // Above version 1000 this name counts as unknown and the search runs on to -1, which
        // leaves the name free for other uses. At exactly 1000 it is still found.
        if (set_version > 1000 && strcmp(name, "Binomial") == 0) continue;
        // For versions below 1000 the answer is the row directly after this one, taken without
        // comparing its name. The two rows must therefore stay neighbours, the newer first:
        // version 999 gives i + 1, version 1000 gives i.
        if (r.handler == bi_H_DATE_NEW && set_version < 1000) return i + 1;
        return i;
    }
    return -1;
}

// Follows the version rules of tlc_builtin_index, so the answer for one name can change when
// set_version changes.
bool tlc_is_builtin_name(const char* name) { return tlc_builtin_index(name) >= 0; }

// The row is not checked: it must be a result of tlc_builtin_index that is not negative, with the
// table still set up. The -1 of a failed search would read in front of the table.
tlc_builtin_info tlc_builtin_at(int32_t row)
{
    const tl_builtin_rec& r = bi_table_copy[row];
    // The fields are returned by value, so they outlast the table; the order here has to match the
    // members of tlc_builtin_info.
    return {r.handler, r.eltype, r.orgtype, r.min_args, r.max_args};
}

// Takes absolute values element by element; a complex argument gives a real matrix of moduli. The
// argument's own storage is used for the result where possible, otherwise a new matrix replaces
// it.
void tlb_abs(int32_t m)
{
    tl_bi_begin("abs()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_numeric(x)) return;
    // Widened before multiplying: 70000 by 70000 is 4,900,000,000 elements, more than 32 bits can
    // count.
    const int64_t n = int64_t(x->u1) * x->u2;
    const auto* src = static_cast<const double*>(x->data);
    tl_matrix* r;
    // Only a real argument can be overwritten, because a complex one holds two numbers per element
    // and its result has another type.
    if (x->cu2 == TL_REAL && tl_is_sole_array(x)) {
        r = x;  // the stack holds the only reference: in place
    } else {
        r = tl_new_matrix(TL_REAL, x->u1, x->u2);
        // Without a new matrix the handler leaves before touching the result.
        if (!r) return;
    }
    // In the in-place case dst and src are the same memory. That works because each step reads
    // element k before writing it and never goes back.
    auto* dst = static_cast<double*>(r->data);
    if (x->cu2 == TL_COMPLEX) {
        for (int64_t k = 0; k < n; ++k) {
            // All real parts come first, then all imaginary parts. With n = 3, element 0 pairs
            // src[0] with src[3]; parts 3 and 4 give 5.
            const double a = src[k], b = src[n + k];
            // One missing part makes the whole modulus missing, tested before the arithmetic so
            // that a missing code is not treated as a number.
            dst[k] = mv_is_missing(a) || mv_is_missing(b) ? MV_SYS : num_hypot(a, b);
        }
    } else {
        for (int64_t k = 0; k < n; ++k) {
            // When cu3 is not zero the elements are fetched one at a time through tl_real_at, not
            // straight from data.
            const double v = x->cu3 != 0 ? tl_real_at(x, k) : src[k];
            // Whichever missing code comes in, MV_SYS goes out, so the particular code is not
            // kept.
            dst[k] = mv_is_missing(v) ? MV_SYS : (v < 0 ? -v : v);
        }
    }
    // A new matrix has to be put in the argument's place, whereas one changed in place is already
    // there and is only marked as the result.
    if (r != x)
        tl_result_replace(m, r);
    else
        tl_result_reuse();
}

// Reports the version held in the caller's register, not the one in set_version that the name
// search uses.
void tlb_callersversion(int32_t m)
{
    tl_bi_begin("callersversion()");
    // The register holds hundredths, so 1050 is returned as 10.5; dividing by 100.0 keeps the
    // fraction.
    tl_result_real(m, tl_regs.caller_version / 100.0);
}
