// The native methods of com/orvel/xpi/Data: Java code started by javacall
// reads and changes the dataset in memory one cell at a time and learns
// what the command's line parsed (its variable list, in range and if
// condition). Every engine access runs on the main thread; a method
// called on a worker posts its work there and waits.
#pragma once
#include <jni.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// What the running javacall's line parsed, as plain values. The variable
// list is the natives' own copy: dropVar changes it.
struct java_call_line {
    std::vector<int32_t> vars;
    bool has_vl = false;
    bool has_in = false;
    int64_t in_first = 1, in_last = 0;
    // Whether the condition holds at an observation of 1..N; empty when
    // the line has none.
    std::function<bool(int64_t)> if_true;
};

// The line the Data natives see while the scope lives (a javacall inside a
// javacall gets its own); without one they see no variable list, the
// whole dataset and no condition.
class java_call_line_scope {
public:
    explicit java_call_line_scope(java_call_line* line);
    ~java_call_line_scope();
    java_call_line_scope(const java_call_line_scope&) = delete;
    java_call_line_scope& operator=(const java_call_line_scope&) = delete;

private:
    java_call_line* saved_;
};

// The engine work of the storing and shaping methods, on the main thread;
// variables and observations from 1. Return codes as the methods return
// them to Java.
//   store_num: 198 out of range, 109 a string variable; the variable is
//     promoted (recast) when the value needs a larger type.
//   store_str: 198, 109 a numeric variable; a str# narrower than the text
//     is widened, to strL beyond 2045 bytes; the len bytes are stored by
//     java_store_text.
//   set_obs: 198 (with the range message) unless N <= n <= the limit.
//   add_var: the name check's code, 110 when the name is taken, else what
//     making the variable gives; the new variable is filled and kept.
//   drop_var: 1 for a number out of range or the estimation-sample marker.
int32_t java_store_num(int32_t var, int64_t obs, double value);
int32_t java_store_str(int32_t var, int64_t obs, const char* text, size_t len);
int32_t java_set_obs(int64_t n);
int32_t java_add_var(const char* name, uint16_t type);
int32_t java_drop_var(int32_t var);

// The checks every cell method of the dataset and of a frame makes, on
// the main thread: java_cell_range gives 0 when both the variable and the
// observation are in range, else 198; java_type_mismatch gives 109, for a
// cell of the other kind. Each says what failed with debug on.
int32_t java_cell_range(bool var_in, bool obs_in);
int32_t java_type_mismatch();
// Puts text, cut to a format's length, into the format slot of a variable
// of that type when it is a format the type takes: 0, else 120 and the
// slot unchanged.
int32_t java_set_format(char* slot, uint16_t type, const char* text);

struct dsadf;
// The text of a string cell of ds (on the main thread): a strL whole, an
// empty one as ""; false for a binary strL (saying so with debug on).
bool java_cell_text(const dsadf* ds, int32_t var, int64_t obs, std::string* out);
// Stores the len bytes of text into a string cell of ds (on the main
// thread): a strL keeps every one (a binary value when a byte 0 is among
// them, as a Java string's U+0000 makes); a str# keeps the text before its
// first byte 0, at most its width, and a note says what was not kept. 0 or
// the long-string store's code (err_dsa_rc).
int32_t java_store_text(dsadf* ds, int32_t var, int64_t obs, const char* text, size_t len);

// The 40 methods, in the order they are registered.
std::span<const JNINativeMethod> java_data_natives();
