// The spreadsheet built-ins' tests: arguments pushed on the operand stack
// as the machine pushes them, a handler called with their count, and the
// result and error code examined. Workbooks are made through the
// spreadsheet layer; books are released and files removed after each test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/missing.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"

constexpr double MV = MV_SYS;

class TlXl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tl_stack_init(1), 0);
        reset_machine();
        tl_regs = {};
        std::string tmpl = ::testing::TempDir() + "orvel_tlxl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        while (tl_stk.top > tl_stk.base) tl_pop();
        for (tl_matrix* v : held_) tl_release(v);
        held_.clear();
        for (int32_t h = 0; h < XLS_BOOK_SLOTS; ++h) xls_book_release(h);
        reset_machine();
        tl_regs = {};
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
    }

    // Values the test keeps (arguments, so that output arguments can be
    // read after the call, and results).
    tl_matrix* hold(tl_matrix* v)
    {
        ++v->lc;
        held_.push_back(v);
        return v;
    }
    tl_matrix* R(double x) { return hold(tl_new_real(x)); }
    tl_matrix* S(const std::string& s)
    {
        tl_matrix* v = tl_new_matrix(TL_STRING, 1, 1);
        tl_str_set(static_cast<void**>(v->data), 0, s.data(), static_cast<int64_t>(s.size()));
        return hold(v);
    }
    tl_matrix* RM(int32_t rows, int32_t cols, std::initializer_list<double> xs)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        int k = 0;
        for (double x : xs) static_cast<double*>(v->data)[k++] = x;
        return hold(v);
    }
    tl_matrix* SM(int32_t rows, int32_t cols, std::initializer_list<std::string> ss)
    {
        tl_matrix* v = tl_new_matrix(TL_STRING, rows, cols);
        int k = 0;
        for (const std::string& s : ss)
            tl_str_set(static_cast<void**>(v->data), k++, s.data(), static_cast<int64_t>(s.size()));
        return hold(v);
    }

    // Pushes the arguments and calls the handler. The result, or null when
    // the built-in failed (the error code is then in tl_errcode, which the
    // next call clears); the stack must hold exactly the result.
    tl_matrix* call(tl_builtin_fn fn, std::initializer_list<tl_matrix*> args)
    {
        while (tl_stk.top > tl_stk.base) tl_pop();
        tl_errcode = 0;
        for (tl_matrix* a : args) EXPECT_EQ(tl_push(a), 0);
        fn(static_cast<int32_t>(args.size()));
        if (tl_errcode) return nullptr;
        EXPECT_EQ(tl_stk.top - tl_stk.base, 1) << "one result on the stack";
        EXPECT_EQ(tl_regs.bi_name, nullptr) << "the name is cleared after success";
        if (tl_stk.top - tl_stk.base != 1) return nullptr;
        tl_matrix* r = hold(static_cast<tl_matrix*>(*tl_stk.top));
        tl_pop();
        return r;
    }
    // The error code of a call that must fail.
    int32_t fails(tl_builtin_fn fn, std::initializer_list<tl_matrix*> args)
    {
        tl_matrix* r = call(fn, args);
        EXPECT_EQ(r, nullptr);
        return tl_errcode;
    }
    // The real scalar result of a call that must succeed (NaN on failure).
    double num(tl_builtin_fn fn, std::initializer_list<tl_matrix*> args)
    {
        tl_matrix* r = call(fn, args);
        EXPECT_NE(r, nullptr) << "error " << tl_errcode;
        if (!r || r->cu2 != TL_REAL || r->u1 != 1 || r->u2 != 1) return std::nan("");
        return static_cast<double*>(r->data)[0];
    }
    std::string str(tl_builtin_fn fn, std::initializer_list<tl_matrix*> args)
    {
        tl_matrix* r = call(fn, args);
        EXPECT_NE(r, nullptr) << "error " << tl_errcode;
        if (!r || r->cu2 != TL_STRING || r->u1 != 1 || r->u2 != 1) return "<no string>";
        return text_at(r, 0);
    }

    static double real_at(const tl_matrix* v, int64_t k) { return static_cast<const double*>(v->data)[k]; }
    static std::string text_at(const tl_matrix* v, int64_t k)
    {
        const void* e = static_cast<void* const*>(v->data)[k];
        return std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
    }
    static std::vector<double> reals(const tl_matrix* v)
    {
        std::vector<double> out;
        if (v) out.assign(static_cast<const double*>(v->data), static_cast<const double*>(v->data) + v->u1 * v->u2);
        return out;
    }
    static std::vector<std::string> texts(const tl_matrix* v)
    {
        std::vector<std::string> out;
        for (int64_t k = 0; v && k < int64_t(v->u1) * v->u2; ++k) out.push_back(text_at(v, k));
        return out;
    }

    // A new .xlsx book with one sheet "S" at position 0.
    int32_t book()
    {
        const int32_t h = xls_book_create(1);
        EXPECT_GE(h, 0);
        EXPECT_EQ(xls_sheet_add(h, "S"), 0);
        return h;
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Saves book h as name, releases it and loads the file into a new book.
    int32_t reload(int32_t h, const std::string& name)
    {
        int32_t biff5 = 0;
        EXPECT_EQ(xls_book_save(h, path(name).c_str(), &biff5), 0);
        xls_book_release(h);
        const int32_t h2 = xls_book_create(1);
        EXPECT_EQ(xls_book_load(h2, path(name).c_str()), 0);
        return h2;
    }

    std::vector<tl_matrix*> held_;
    std::string dir_;
};
