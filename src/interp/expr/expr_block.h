// Block evaluation: a compiled numeric expression run over a run of
// observations at a time, opcode by opcode over arrays, instead of once per
// observation through the stack machine.
//
// It is a fast path, not a second evaluator: a program is eligible only when
// every word is one whose meaning the block runner reproduces exactly, and
// the results then equal expr_eval_num's bit for bit. Those words are
// numbers, numeric variables, _n, _N, _cons, _rc, the arithmetic operators
// (+ - * / ^ and unary minus), the comparisons, & | !, abs(), the
// one-argument kernels (ln(), exp(), sqrt(), normal() ...) and the pure
// one-argument functions registered for it (invlogit(), logit()). Each
// reads only the record of the observation being evaluated or a value fixed
// for the whole run, and none has a side effect. Anything else (strings,
// other functions, subscripts such as x[_n-1], sum(), group(), matrices,
// coefficients, factor-variable and time-series terms) leaves the program to
// the per-observation machine.
//
// Because an eligible program reads only its own observation's record, a
// command that writes each observation's own cells after evaluating it
// (replace works in place) may evaluate a whole block first: no observation
// of the block can see a value written for another one; and a command may
// run separate ranges of observations on separate threads.
//
// Uniform draws (runiform(), runiform_kiss32(), runiform_mt64(), and their
// two-argument forms with literal bounds) are the one side effect a started
// run may also take, on request: the draws of a block are taken in one call, in the order the machine takes them (at each
// observation evaluated, the program's draws from left to right), so the
// stream and the generator's state afterwards are the machine's. Such a run
// belongs to the main thread and to observation order.
#pragma once
#include <cstdint>

#include "interp/expr/expr.h"

struct syn_block;

// Observations evaluated together; callers poll Break once per block of
// this size when they do not split the work over threads.
constexpr int32_t EXPR_BLOCK_OBS = 512;

// The observations of the block that starts at obs in a loop ending at last
// (included): EXPR_BLOCK_OBS, or fewer at the end.
inline int32_t expr_block_length(int64_t obs, int64_t last)
{
    return last - obs + 1 < EXPR_BLOCK_OBS ? static_cast<int32_t>(last - obs + 1) : EXPR_BLOCK_OBS;
}

// 1 when prog can be evaluated over blocks (without draws), 0 when the
// caller must run it per observation. A command decides this once, before
// its loop.
int expr_block_eligible(const expr_prog* prog);

// Evaluates prog at observations first_obs to first_obs + count - 1 (any
// count) into out[0 .. count-1], each value what expr_eval_num(b, prog, obs)
// gives. 0, or -1 when the program is not eligible (out is not written).
int32_t expr_eval_block(const syn_block* b, expr_prog* prog, int64_t first_obs, int32_t count, double* out);

// The if-condition of b at count observations from first_obs: out[i] is 1
// where util_if_true_in(b, obs) is. An eligible condition is evaluated over
// blocks; any other is evaluated per observation, in order, before this
// returns: a caller that writes to the data between observations uses this
// only when the condition is eligible (expr_block_eligible(b->ifpgm)).
void util_if_true_block(const syn_block* b, int64_t first_obs, int32_t count, uint8_t* out);

// The same three with the observation range (first and last, 0 or less for
// 1 and N) and the condition (null: every observation) as values, for
// callers that hold no parse.
int32_t expr_eval_block_in(int64_t first, int64_t last, expr_prog* prog, int64_t first_obs, int32_t count,
                           double* out);
void expr_truth_block_in(int64_t first, int64_t last, expr_prog* cond, int64_t first_obs, int32_t count,
                         uint8_t* out);

// ---- Started runs ------------------------------------------------------------------------
//
// A loop that evaluates a program many times starts it once on the main
// thread, then runs it over as many ranges as it likes. Between the start
// and the last run nothing may evaluate an expression through the machine
// (it would reset what the start set up).

// Stack positions a run keeps in an expr_block_scratch; a deeper program
// runs on the main thread, in its shared scratch.
constexpr int32_t EXPR_BLOCK_LOCAL_DEPTH = 12;

struct expr_block_plan {
    expr_prog* prog = nullptr;
    int32_t depth = 0;  // stack positions
    int32_t draws = 0;  // uniform draws per observation evaluated
    int32_t source = 0; // the generator they come from (an rng_source)
    // Runs on any thread, each with its own scratch: no draw, shallow.
    bool local = false;
    // A program that is one operator (+ - * /) on two double variables:
    // the operator and the two variables (pair_op 0 for any other), which
    // expr_block_pair_into computes straight from the records.
    int16_t pair_op = 0;
    uint16_t pair_a = 0, pair_b = 0;
};

// The stack of one runner (a thread's piece of a loop), on its own stack.
// Zeroed: the element loops compute on whole lanes, past the end of a short
// block, and those slots must hold numbers.
struct expr_block_scratch {
    alignas(64) double values[EXPR_BLOCK_LOCAL_DEPTH * EXPR_BLOCK_OBS] = {};
};

// Starts prog for runs over the observations of b: 1 with *plan filled, or
// 0 when it is not eligible (draws admitted when with_draws is 1).
int expr_block_start(const syn_block* b, expr_prog* prog, int with_draws, expr_block_plan* plan);
int expr_block_start_in(int64_t first, int64_t last, expr_prog* prog, int with_draws, expr_block_plan* plan);

// The values of a started program at count observations from first_obs
// into out, as expr_eval_block gives them. scratch is the runner's own (a
// local plan on any thread) or null (the main thread's). With draws, only
// the observations whose mask entry is not 0 (every one when mask is null)
// draw (the values at the others mean nothing); without draws, mask is
// not read.
void expr_block_values(const expr_block_plan& plan, expr_block_scratch* scratch, int64_t first_obs, int32_t count,
                       const uint8_t* mask, double* out);

// For a started program of one operator on two double variables
// (plan.pair_op not 0): the values of count observations whose records lie
// in one run from records (ds_record_stride apart), each what
// expr_block_values gives, stored as doubles into the cell out_off bytes
// into its own record, in one pass over the records: each record is read
// and written while it is in the cache. The number of missing values
// stored, or -1 (nothing written) when the run must take the general path.
int32_t expr_block_pair_into(const expr_block_plan& plan, char* records, int32_t count, int32_t out_off);

// The truth of a started condition, as util_if_true_block gives it; every
// observation is evaluated.
void expr_block_truths(const expr_block_plan& plan, expr_block_scratch* scratch, int64_t first_obs, int32_t count,
                       uint8_t* out);
