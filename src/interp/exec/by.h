// The by prefix: repeating a command for each group of observations that
// share the values of the by variables, and sort preservation.
//
//   by varlist [(varlist)] [, sort rc0] : command
//   bysort varlist [(varlist)] [, rc0] : command
//
// The data must be sorted by the group variables (and then by the ones in
// parentheses); sort (the default of bysort) sorts them first. Three kinds
// of command run under by:
//   - built-in commands that accept by run once per group with the group
//     as their observation range; their line is parsed on the first group
//     and the parse replayed on the others (syntax.h). A command that can
//     takes the groups itself (by_groups): it parses once and runs its
//     engine on each group's range in turn;
//   - programs declared byable(onecall) run once and find the by variables
//     in the local _byvars (and ", rc0" in _byrc0);
//   - programs declared byable(recall) run once per group; the functions
//     _by(), _byindex(), _bylastcall(), _byn1(), _byn2() and the locals
//     _byvars, _byrc0 and _byindex (the name of a variable holding each
//     observation's group number) tell them their group.
//
// A program declared sortpreserve gets the sort order it started with back
// when it ends (or 196 when it dropped a variable of that order).
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct cmd_ctx;

// What a program called under by learns of its call: the group number, the
// group's first and last observation, the mode (0 none, 1 onecall, 2
// recall, 3 recall without headers) and whether this is the last call.
struct by_call {
    int32_t group = 0;
    int64_t first = 0;
    int64_t last = 0;
    uint8_t mode = 0;
    uint8_t last_call = 0;
};

// The call handed to the next program that starts, and the call of the
// running program (each program level keeps the caller's, exec_ctx.h).
extern by_call by_pending;
extern by_call by_prog;

// The groups of a by run, offered to the built-in command the run
// dispatches (cmd_ctx::groups). A command that takes them parses its line
// once, runs its engine on first..last (the dispatcher's block holds that
// range as its in range, as a replayed parse leaves it), and calls next:
//
//     int32_t rc;
//     do rc = run_group(...); while (ctx.groups && ctx.groups->next(&rc));
//     return rc;
//
// Between the groups next does what the prefix does when it runs the
// command again: the next group's header, the Break check, the command's
// first steps. A command that does not take them runs one group, and the
// prefix dispatches it again for the next.
struct by_groups {
    // The buffers of the ends read ahead are lent from one run of groups to
    // the next: a command run under by again and again finds their memory
    // backed.
    by_groups();
    ~by_groups();
    by_groups(const by_groups&) = delete;
    by_groups& operator=(const by_groups&) = delete;

    int64_t first = 0;
    int64_t last = 0;
    bool last_group = false;
    // The group just run ended with rc: true with the next group set up;
    // false when the command must return rc: this group failed, it was the
    // last, or the next could not start (*rc then its header's code or the
    // Break flag).
    bool next(int32_t* rc);
    // For a command that needs nothing of a group but its range and shows
    // nothing between groups: steps into the groups that follow the one
    // just run, as next() steps into each when the command runs it without
    // fault, until about `most` observations are stepped over, the groups
    // end or Break is pressed (looked for once a run of the groups found
    // ahead is stepped into), and gives them by their last observations:
    // *ends points at *count of them (the prefix's own, good until the
    // next call), the first group starting after the one just run and
    // each further one after the end before it; the last of them is left
    // the group being run. Where the prefix shows the groups' headers, one
    // group at a time. false (*rc set) as next() says it for the first.
    bool next_ends(int32_t* rc, int64_t most, const int64_t** ends, std::size_t* count);

    // Set by a command that changes no data while it runs the groups: the
    // by variables' values are then read many observations ahead, not
    // again for each group.
    bool data_fixed = false;

    // The prefix's own: the by variables, whether headers are shown, and
    // what ended the groups between two of them (its code in stop_rc).
    const int32_t* vars = nullptr;
    int32_t nvars = 0;
    bool headers = false;
    bool stopped = false;
    int32_t stop_rc = 0;
    // Finds the group that starts at observation first and makes it the
    // group being run.
    void enter(int64_t first);

private:
    int64_t ahead_first_ = 0, ahead_last_ = -1;  // the observations whose group ends are found
    std::vector<int64_t> ends_;  // the last observations of the groups among them
    std::size_t next_end_ = 0;       // the one after the end last given
    int64_t one_end_ = 0;            // next_ends' end of a group not read ahead
    std::vector<std::vector<int64_t>> slice_ends_;
    void read_ahead(int64_t o);
    int64_t end_ahead(int64_t at);
    // next()'s steps into the group after the one just run, past the
    // header and the Break check.
    void step_in();
    // The group first..end becomes the one being run; block_range gives
    // the dispatcher's block its range.
    void set_group(int64_t first, int64_t end);
    void block_range() const;
};

// The groups the prefix offers to the command it is about to dispatch;
// the dispatcher hands them to that command's context and clears them.
extern by_groups* by_groups_offered;

// by and bysort: sort_default 0 for by, 1 for bysort.
int32_t cmd_by(cmd_ctx& ctx, int sort_default);

// Prints the header of the group that starts at observation o: a rule,
// then "-> " and each by variable's name and value. The Break flag, or the
// error of reading a long string.
int32_t by_header(int64_t o);
// Whether observation b is within the data and equals observation a in
// all the variables.
bool by_same_group(int64_t a, int64_t b, const int32_t* vars, int32_t count);

// A program starts: takes over the pending call (its locals _byvars,
// _byrc0, _byindex), or has none when no call is pending.
void by_prog_setup();
// A program level ends: the caller's call comes back.
void by_prog_restore(const by_call& saved);

// The values of _by(), _bylastcall(), _byindex(), _byn1() (which 1) and
// _byn2() (which 2) for the running program.
double by_func_by();
double by_func_lastcall();
double by_func_index();
double by_func_obs(int which);
// Registers the five functions with the expression machine.
void by_install_functions();

// Sort preservation around a program declared sortpreserve: save at its
// start (0 or 950), end at its end (0, or 196 when the order cannot be
// restored).
int32_t by_sortpreserve_save();
int32_t by_sortpreserve_end(int restore);
