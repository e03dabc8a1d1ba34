#include "trelm/vm/tlv_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/settings.h"
#include "support/output_capture.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/trelm_install.h"

namespace {

// A failed copy of the table leaves no table behind, and start-up asks for
// the copy through a hook whose failure stops the engine.
TEST(TlBuiltins, FailedCopyLeavesNoTableAndFailsStartUp)
{
    tlc_builtins_free();
    mem_fail_countdown = 1;
    EXPECT_EQ(tlc_builtins_init(), 1);
    mem_fail_countdown = 0;
    EXPECT_EQ(tlc_builtin_rows(), nullptr);
    EXPECT_EQ(tlc_builtin_index("abs"), -1);
    EXPECT_EQ(tl_builtin_table, nullptr);

    engine_hooks.trelm_init = nullptr;
    trelm_install();
    ASSERT_NE(engine_hooks.trelm_init, nullptr);
    mem_fail_countdown = 1;
    EXPECT_EQ(engine_hooks.trelm_init(), 1);
    mem_fail_countdown = 0;
    EXPECT_EQ(engine_hooks.trelm_init(), 0);
    EXPECT_NE(tl_builtin_table, nullptr);
    tlc_builtins_free();
}

TEST(TlBuiltins, LookupAndArgumentRanges)
{
    ASSERT_EQ(tlc_builtins_init(), 0);
    const struct {
        const char* name;
        bool found;
        int32_t handler, lo, hi;
    } cases[] = {
        {"abs", true, 12, 1, 1},   {"rows", true, 1, 1, 1},         {"cols", true, 2, 1, 1},
        {"J", true, 3, 3, 3},      {"exit", true, 5, 0, 1},         {"callersversion", true, 29, 0, 0},
        {"ABS", false, 0, 0, 0},   {"ab", false, 0, 0, 0},          {"", false, 0, 0, 0},
        // Object files hold these numbers: one or two per family, and the
        // second names that share a built-in's number.
        {"swap", true, 24, 2, 2},              {"ov_data", true, 600, 2, 3},
        {"fopen", true, 620, 2, 3},            {"ustrpos", true, 724, 2, 3},
        {"ustrfindfirst", true, 724, 2, 3},    {"ustrwordcnt", true, 738, 1, 2},
        {"_stringabbrevatetocol", true, 755, 6, 6}, {"lnmvnormalden", true, 847, 3, 3},
        {"_xlbkcreate", true, 900, 1, 1},      {"_xlshrowheight", true, 1017, 4, 4},
        {"c", true, 1100, 1, 1},               {"ov_matrix", true, 1140, 1, 3},
        {"ov_sys_getusb", true, 1166, 3, 3},   {"ov_sys_putusbstripe", true, 1173, 3, 3},
    };
    for (const auto& c : cases) {
        const int32_t row = tlc_builtin_index(c.name);
        ASSERT_EQ(row >= 0, c.found) << c.name;
        if (!c.found) continue;
        const tlc_builtin_info info = tlc_builtin_at(row);
        EXPECT_EQ(info.handler, c.handler) << c.name;
        EXPECT_EQ(info.min_args, c.lo) << c.name;
        EXPECT_EQ(info.max_args, c.hi) << c.name;
    }
    tlc_builtins_free();
}

// The table is derived from the families' rows: every name once (but for
// the older date() row that versions below 10 find), every number one the
// machine has room for, a number two names share calls one handler with one
// argument range, and the machine calls each row's handler by its number;
// the look-up finds each row under the version it answers to.
TEST(TlBuiltins, RowsGiveEachNumberOneHandler)
{
    ASSERT_EQ(tlc_builtins_init(), 0);
    std::map<std::string, int32_t> names;
    std::map<int32_t, tlb_row> numbers;
    int32_t count = 0;
    const int16_t version = set_version;
    for (const tlb_row& r : tlb_all_rows()) {
        ++count;
        const bool older_date = std::string(r.name) == "date" && names.count("date");
        if (!older_date) EXPECT_TRUE(names.emplace(r.name, r.number).second) << r.name << " is named twice";
        EXPECT_GT(r.number, 0) << r.name;
        ASSERT_LT(r.number, TL_BUILTIN_HANDLERS) << r.name;
        ASSERT_NE(r.handler, nullptr) << r.name;
        EXPECT_LE(r.min_args, r.max_args) << r.name;
        const auto [at, first] = numbers.emplace(r.number, r);
        if (!first) {
            EXPECT_EQ(at->second.handler, r.handler) << r.name << " and " << at->second.name << " share " << r.number;
            EXPECT_EQ(at->second.min_args, r.min_args) << r.name;
            EXPECT_EQ(at->second.max_args, r.max_args) << r.name;
        }
        EXPECT_EQ(tl_builtin_table[r.number], r.handler) << r.name;
        if (older_date) set_version = 900;
        if (std::string(r.name) == "Binomial") set_version = 1000;  // an older name, gone above 10
        const int32_t row = tlc_builtin_index(r.name);
        set_version = version;
        ASSERT_GE(row, 0) << r.name;
        EXPECT_EQ(tlc_builtin_at(row).handler, r.number) << r.name;
    }
    EXPECT_EQ(tlc_builtin_rows()[count].name[0], '\0');
    tlc_builtins_free();
}

// A built-in served from above is the table's row like any other, its
// number in its family's reserved range; until a handler is installed for
// it a call stops with 3996 under its name, and once one is, the call
// reaches it. An unknown name installs nothing.
TEST(TlBuiltins, ServedRowsAnswer3996UntilAHandlerIsInstalled)
{
    static int served_calls;
    const tlb_row* row = nullptr;
    for (const tlb_row& r : tlb_docx_rows()) {
        EXPECT_GE(r.number, TLB_DOCX_FIRST) << r.name;
        EXPECT_LE(r.number, TLB_DOCX_LAST) << r.name;
        if (std::string(r.name) == "_docx_save") row = &r;
    }
    ASSERT_NE(row, nullptr);
    tl_errcode = 0;
    row->handler(2);
    EXPECT_EQ(tl_errcode, 3996);
    EXPECT_STREQ(tl_regs.bi_name, "_docx_save()");
    tl_errcode = 0;
    tl_regs.bi_name = nullptr;
    served_calls = 0;
    ASSERT_EQ(tlb_serve("_docx_save", [](int32_t m) { served_calls += m; }), 0);
    row->handler(2);
    EXPECT_EQ(served_calls, 2);
    EXPECT_EQ(tl_errcode, 0);
    EXPECT_EQ(tlb_serve("_docx_nosuch", [](int32_t) {}), 1);
    tlb_serve("_docx_save", nullptr);
    row->handler(2);
    EXPECT_EQ(tl_errcode, 3996);
    tl_errcode = 0;
    tl_regs.bi_name = nullptr;
}

class TlCalls : public TlVm {};

// push_func writes the generation and the object into its cache words; a
// valid cache is used without a lookup; a wrap of the generation counter
// clears every cache in memory.
TEST_F(TlCalls, PushFuncCachesUntilTheGenerationMoves)
{
    code_buf g;
    g.op({TL_OP_RET_VOID});
    tl_function* gf = make_fn("g", g.w);
    code_buf h;
    h.op({TL_OP_RET_VOID});
    tl_function* hf = make_fn("h", h.w);

    code_buf c;
    const int32_t at = c.here();
    c.op({TL_OP_PUSH_FUNC, 0, 0, 0});
    c.text("g");
    c.op({TL_OP_RET});
    tl_function* caller = make_fn("caller", c.w);
    tl_generation = 7;
    run(caller);
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(static_cast<void*>(top()), static_cast<void*>(gf));
    drain();
    EXPECT_EQ(caller->code[at + 1], 7);
    void* cached = nullptr;
    memcpy(&cached, caller->code + at + 2, sizeof cached);
    EXPECT_EQ(cached, static_cast<void*>(gf));

    // While the stamp is valid the cached object is pushed as it stands.
    memcpy(caller->code + at + 2, &hf, sizeof hf);
    run(caller);
    EXPECT_EQ(static_cast<void*>(top()), static_cast<void*>(hf));
    drain();
    // A new generation looks the name up again.
    tl_generation_next();
    run(caller);
    EXPECT_EQ(static_cast<void*>(top()), static_cast<void*>(gf));
    drain();

    tl_generation = 2147483646;
    tl_generation_next();
    EXPECT_EQ(tl_generation, 2);
    EXPECT_EQ(caller->code[at + 1], 0);
    EXPECT_EQ(caller->code[at + 2], 0);
    EXPECT_EQ(caller->code[at + 3], 0);
}

TEST_F(TlCalls, ExternalCreatesByDeclaredType)
{
    const struct {
        const char* name;
        int32_t type;
        int16_t eltype;
        int32_t rows, cols;
    } cases[] = {
        {"ext_rs", 1 * 256 + 5, TL_REAL, 1, 1},    {"ext_prv", 4 * 256 + 3, TL_POINTER, 1, 0},
        {"ext_scv", 3 * 256 + 4, TL_STRING, 0, 1}, {"ext_cm", 2 * 256 + 1, TL_COMPLEX, 0, 0},
    };
    for (const auto& k : cases) {
        code_buf c;
        c.op({TL_OP_EXTERNAL, k.type});
        c.text(k.name);
        c.op({TL_OP_RET});
        run(make_fn("user", c.w));
        ASSERT_EQ(tl_errcode, 0) << k.name;
        const tl_matrix* v = top();
        EXPECT_EQ(v->cu2, k.eltype) << k.name;
        EXPECT_EQ(v->u1, k.rows) << k.name;
        EXPECT_EQ(v->u2, k.cols) << k.name;
        EXPECT_EQ(v->lvl, -1) << k.name;
        if (k.eltype == TL_REAL) EXPECT_EQ(real_at(v, 0), MV_SYS);
        drain();
        EXPECT_EQ(tl_find_external(k.name), v) << "outlives the function";
    }
    // An existing global of another type is used unchanged.
    code_buf c;
    c.op({TL_OP_EXTERNAL, 3 * 256 + 5});
    c.text("ext_rs");
    c.op({TL_OP_RET});
    run(make_fn("user2", c.w));
    EXPECT_EQ(top()->cu2, TL_REAL);
    drain();
}

TEST_F(TlCalls, FindByModeAndMessages)
{
    code_buf c;
    c.op({TL_OP_FIND, 1});
    c.text("made");
    c.op({TL_OP_RET});
    run(make_fn("s1", c.w));
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(top()->u1, 0);
    drain();
    EXPECT_NE(tl_find_external("made"), nullptr);

    for (int32_t mode : {2, 3}) {
        output_capture cap;
        code_buf d;
        d.op({TL_OP_FIND, mode});
        d.text("absent");
        d.op({TL_OP_RET});
        run(make_fn(mode == 2 ? "s2" : "s3", d.w));
        EXPECT_NE(cap.text().find(mode == 2 ? "absent() not found" : "absent not found"), std::string::npos);
        drain();
        start();
    }
}

}  // namespace
