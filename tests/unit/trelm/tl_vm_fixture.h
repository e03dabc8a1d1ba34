// Hand-assembled code for the virtual machine's tests: a code buffer with
// literals and names, functions made from it, and a fixture that starts
// every test on an empty heap and stack.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/events.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

struct code_buf {
    std::vector<int32_t> w{1420, 1420};
    code_buf& op(std::initializer_list<int32_t> ws)
    {
        w.insert(w.end(), ws);
        return *this;
    }
    int32_t here() const { return static_cast<int32_t>(w.size()); }
    // A double stored at the end; its word index.
    int32_t real(double x)
    {
        int32_t at = here();
        w.resize(w.size() + 2);
        memcpy(&w[at], &x, sizeof x);
        return at;
    }
    // A name or string literal: the word count, then the padded text.
    int32_t text(const char* s)
    {
        int32_t at = here();
        int32_t n = static_cast<int32_t>(strlen(s) + 4) / 4;
        w.push_back(n);
        w.resize(w.size() + n, 0);
        memcpy(&w[at + 1], s, strlen(s));
        return at;
    }
    // An opcode followed by an inline name (declarations).
    code_buf& decl(int32_t op, const char* name)
    {
        w.push_back(op);
        text(name);
        return *this;
    }
    code_buf& optarg(int32_t op, int32_t a, const char* name)
    {
        w.push_back(op);
        w.push_back(a);
        text(name);
        return *this;
    }
};

inline tl_function* make_fn(const char* name, const std::vector<int32_t>& code, int32_t rtype = 0, int16_t rorg = 0,
                            const char* member = nullptr)
{
    tl_function* f = tl_fn_new(nullptr, name, member, static_cast<int64_t>(code.size()) * 4);
    memcpy(f->code, code.data(), code.size() * 4);
    f->rtype = rtype;
    f->rorg = rorg;
    return f;
}

class TlVm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tl_stack_init(1), 0);
        start();
    }
    void TearDown() override
    {
        drain();
        start();
    }
    static void drain()
    {
        while (tl_stk.top > tl_stk.base) tl_pop();
    }
    static void start()
    {
        reset_machine();
        tl_regs = {};
        break_flag = 0;
        break_parked = 0;
        tl_builtin_table = nullptr;
        tl_builtin_count = 0;
    }
    // Runs f with m arguments pushed by the test, as a statement would.
    static void run(tl_function* f, int32_t m = 0)
    {
        tl_call_depth = -1;
        tl_run_function(f, m);
    }
    static tl_matrix* top() { return static_cast<tl_matrix*>(*tl_stk.top); }
    static int64_t depth_of_stack() { return tl_stk.top - tl_stk.base; }
    static double real_at(const tl_matrix* v, int64_t k) { return static_cast<const double*>(v->data)[k]; }
};
