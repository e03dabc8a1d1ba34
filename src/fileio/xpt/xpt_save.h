// Writing the dataset in memory as an .xpt transport file of one member,
// with its value labels beside it as formats.xpf and/or as a program that
// rebuilds them.
#pragma once
#include <cstdint>
#include <vector>

// Where the value labels go (bits): formats.xpf, the program, both, none.
enum : int { XPT_VL_XPF = 1, XPT_VL_SAS = 2 };

// A member holds fewer variables than this.
constexpr int64_t XPT_MAX_VARS = 10000;

struct xpt_save_opts {
    std::vector<uint32_t> vars;  // the variables, in order
    std::vector<uint32_t> obs;   // the observations, in order
    bool replace = false;        // the files may exist
    bool rename = false;         // names that do not fit are changed (else 110 after the list)
    int vallab = XPT_VL_XPF;
};

// The refusals before the observations are chosen: 602 when path exists
// without replace, 103 for too many variables; 0 or the code after its
// message.
int32_t xpt_save_check(const char* path, bool replace, int64_t nvars);

// Writes path (an .xpt name with "~" expanded) and, for the variables that
// have value labels, formats.xpf beside it and/or the program (path with
// .sas), then notes each file saved. 2000 when no observation is chosen;
// 909 without a message when memory runs out. 0 or the return code after
// its message; on failure no file has changed.
int32_t xpt_save(const char* path, const xpt_save_opts& opts);
