// The matrix slots of the plug-in table on the storage forms no command
// makes for a plug-in to meet (sparse matrices), and the element stores
// into symmetric storage that depend on the interface version.
#include "bridges/plugin_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/settings.h"
#include "interp/plugin/plugin.h"
#include "matrix/matrix.h"
#include "matrix/matrix_fixture.h"

namespace {

class PluginSlots : public Matrix {
protected:
    // Fills the one global table for the given version and returns a reference to it. A later call
    // changes what earlier references read.
    static const plugin_api& slots(int16_t major, int16_t minor)
    {
        plugin_slots_fill(major, minor);
        return plugin_table;
    }
};

TEST_F(PluginSlots, SparseMatricesAreReadWholeButRefusedElementWise)
{
    make("Z", MAT_SPARSE);
    const plugin_api& t = slots(3, 0);
    double x = -1;
    // The one-based calls refuse with 498, the zero-based one with 9999. The start value of -1 in
    // x lets the check below see a write by any of them.
    EXPECT_EQ(t.matrix_el("Z", 1, 1, &x), 498);
    EXPECT_EQ(t.matrix_store_el("Z", 1, 1, 5), 498);
    EXPECT_EQ(t.matrix_el0("Z", 0, 0, &x), 9999);
    EXPECT_EQ(x, -1) << "a refused read leaves out alone";
    EXPECT_EQ(t.matrix_rows("Z"), 0);
    // The row and column counts answer 0 for a sparse matrix, while matrix_info still gives its
    // real size, 3 by 3, in the last two places.
    EXPECT_EQ(t.matrix_cols("Z"), 0);
    int32_t info[4] = {};
    EXPECT_EQ(t.matrix_info("Z", info), 3);
    EXPECT_EQ(info[0], -1);
    EXPECT_EQ(info[1], 7);
    EXPECT_EQ(info[2], 3);
    EXPECT_EQ(info[3], 3);
    // Loaded whole, the cells no triplet holds are zeros.
    std::vector<double> dst(12, -1);
    // The stride of 4 is one more than the 3 columns, so element (i, j) lands at 4 * (i - 1) + (j
    // - 1) and each row leaves one cell over. The fill of -1 tells a written zero from an
    // untouched cell.
    EXPECT_EQ(t.matrix_load("Z", dst.data(), 4), 0);
    EXPECT_EQ(dst[0], 11);
    EXPECT_EQ(dst[2], 0);
    EXPECT_EQ(dst[4 * 2 + 0], 0);
    EXPECT_EQ(dst[4 * 2 + 2], 33);
    EXPECT_EQ(dst[3], -1) << "nothing is written past a row";
    // The raw read is not refused: it finds the stored triplet at (2, 3).
    EXPECT_EQ(t.matrix_el_raw("Z", 2, 3, &x), 0);
    EXPECT_EQ(x, 23);
}

TEST_F(PluginSlots, ElementStoresIntoSymmetricStorageFollowTheVersion)
{
    struct Case {
        const char* what;
        int16_t major;
        bool raw;
        int32_t i, j;
        int32_t type_after;
        double at_ij, at_ji;
    } cases[] = {
        // 2.5 writes the one shared element: (j, i) follows.
        {"2.5 off the diagonal", 2, false, 1, 2, MAT_SYMMETRIC, 99, 99},
        {"2.5 raw", 2, true, 3, 2, MAT_SYMMETRIC, 99, 99},
        // 3.0 turns the matrix dense first, so only (i, j) changes.
        {"3.0 off the diagonal", 3, false, 1, 2, MAT_DENSE, 99, 21},
        {"3.0 raw", 3, true, 3, 2, MAT_DENSE, 99, 32},
        // A diagonal element needs no conversion.
        {"3.0 diagonal", 3, false, 2, 2, MAT_SYMMETRIC, 99, 99},
    };
    for (const Case& c : cases) {
        // The matrix is made again for each case, because a 3.0 store may have left it dense.
        make("S", MAT_SYMMETRIC);
        const plugin_api& t = slots(c.major, 0);
        // The plug-in calls count rows and columns from 1, mat_get from 0, hence the - 1 in the
        // checks below.
        EXPECT_EQ(c.raw ? t.matrix_store_el_raw("S", c.i, c.j, 99) : t.matrix_store_el("S", c.i, c.j, 99), 0) << c.what;
        mat_handle h;
        mat_cur_kind = OBJ_MATRIX;
        mat_lookup("S", &h);
        EXPECT_EQ(h.type, c.type_after) << c.what;
        EXPECT_EQ(mat_get(&h, c.i - 1, c.j - 1), c.at_ij) << c.what;
        EXPECT_EQ(mat_get(&h, c.j - 1, c.i - 1), c.at_ji) << c.what;
        // Element (1, 1) stands for the cells the store must leave alone, so it keeps 11 unless a
        // case writes there.
        EXPECT_EQ(mat_get(&h, 0, 0), c.i == 1 && c.j == 1 ? 99 : 11) << c.what;
    }
}

TEST_F(PluginSlots, AConversionThatDoesNotFitMatsizeChangesNothing)
{
    make("S", MAT_SYMMETRIC);
    const int32_t saved = set_matsize;
    // The 3 by 3 matrix no longer fits once the limit is 2, so the dense copy that a 3.0 store off
    // the diagonal needs is refused. The limit is lowered before the table is filled, as the table
    // carries a matsize too.
    set_matsize = 2;
    const plugin_api& t = slots(3, 0);
    const int32_t rc = t.matrix_store_el("S", 1, 2, 99);
    // The global limit is put back before any check, so a failure here cannot affect later tests.
    set_matsize = saved;
    EXPECT_EQ(rc, 908);
    mat_handle h;
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup("S", &h);
    EXPECT_EQ(h.type, MAT_SYMMETRIC);
    // The old value is still there: the store failed as a whole, with neither the form nor the
    // element changed.
    EXPECT_EQ(mat_get(&h, 0, 1), 21);
}

TEST_F(PluginSlots, TheVersionDependentSlotsAreWrittenForEachCall)
{
    const plugin_api& old = slots(2, 5);
    EXPECT_EQ(old.major, 2);
    EXPECT_EQ(old.minor, 5);
    // Both references name the same table, so the 2.5 values had to be checked before this call
    // overwrites them.
    const plugin_api& now = slots(3, 0);
    EXPECT_EQ(now.major, 3);
    EXPECT_EQ(now.minor, 0);
    EXPECT_EQ(now.matsize, set_matsize);
    // The table holds the address of the flag, not a copy, so a plug-in sees it change during a
    // call.
    EXPECT_EQ(now.break_flag, &break_flag);
    EXPECT_EQ(now.is_missing(now.missing), 1);
}

}  // namespace
