// The economic-database built-ins. Their names and argument counts are
// reserved so that command files compile everywhere, but the vendor's
// access library does not exist on this platform: every call fails at once
// with 3022, leaving its arguments unexamined for the machine to release.
#include <span>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_speckern.h"

namespace {

template <const char* Name>
void db_unsupported(int32_t)
{
    tl_bi_begin(Name);
    tl_bi_fail(3022);
}

constexpr char db_check_dll[] = "_check_for_haver_dll()";
constexpr char db_open[] = "_haver_open_db()";
constexpr char db_close[] = "_haver_close_db()";
constexpr char db_info[] = "_haver_get_info()";
constexpr char db_next[] = "_haver_get_next_var()";
constexpr char db_info_fast[] = "_haver_get_info_fast()";
constexpr char db_next_fast[] = "_haver_get_next_var_fast()";
constexpr char db_aggregation[] = "_haver_set_aggregation()";
constexpr char db_load[] = "_haver_load_data()";

}  // namespace

std::span<const tlb_row> tlb_dbstub_rows()
{
    static constexpr tlb_row rows[] = {
        {"_check_for_haver_dll", 2620, db_unsupported<db_check_dll>, 1, 1, 0, 0},
        {"_haver_open_db", 2621, db_unsupported<db_open>, 1, 1, 1, 1},
        {"_haver_close_db", 2622, db_unsupported<db_close>, 1, 1, 0, 0},
        {"_haver_get_info", 2623, db_unsupported<db_info>, 1, 1, 20, 20},
        {"_haver_get_next_var", 2624, db_unsupported<db_next>, 1, 1, 20, 20},
        {"_haver_get_info_fast", 2625, db_unsupported<db_info_fast>, 1, 1, 6, 6},
        {"_haver_get_next_var_fast", 2626, db_unsupported<db_next_fast>, 1, 1, 7, 7},
        {"_haver_set_aggregation", 2627, db_unsupported<db_aggregation>, 1, 1, 1, 1},
        {"_haver_load_data", 2628, db_unsupported<db_load>, 1, 1, 9, 9},
    };
    return rows;
}
