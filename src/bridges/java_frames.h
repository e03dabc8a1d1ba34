// Data frames: named private datasets beside the user's dataset, which Java
// code fills through the DataFrame natives and the engine or the interface
// then reads directly. They never become the current dataset, so no
// command sees them; each lives until it is freed.
#pragma once
#include <cstdint>
#include <string>

struct dsadf;

constexpr int JAVA_FRAME_SLOTS = 100;

// A new empty frame of that name: 0, the name check's code (198), 111 when
// the name is taken or every slot is used, 909 or the store's code when
// the dataset cannot be made.
int32_t java_frame_alloc(const char* name);
// java_frame_alloc, and the new frame's dataset; null when it failed.
dsadf* java_frame_create(const char* name);
// Frees the frame's dataset and its slot; 111 when no frame has the name.
int32_t java_frame_free(const char* name);
// The dataset of the frame of that name, or null.
dsadf* java_frame_find(const char* name);

// Observations and variables of a frame's dataset.
int64_t java_frame_nobs(const dsadf* ds);
int32_t java_frame_nvars(const dsadf* ds);
// The variable of exactly that name (from 1), 0 when absent.
int32_t java_frame_var_index(const dsadf* ds, const char* name);
// Adds a variable filled with missing values (empty texts for str#): 0,
// the name check's code (its message printed), 110 when the frame has a
// variable of that name, or the store's code.
int32_t java_frame_add_var(dsadf* ds, const char* name, uint16_t type);
// Grows the frame to n observations: 0, 198 (the range message) unless
// N_f <= n <= its limit, or the store's code.
int32_t java_frame_set_obs(dsadf* ds, int64_t n);

// What a reader of a frame's dataset needs (variables and observations
// from 1, both in range): a variable's name and display format, whether it
// holds strings, a numeric cell, and a string cell's text (false for a
// binary strL).
const char* java_frame_var_name(const dsadf* ds, int32_t var);
const char* java_frame_var_format(const dsadf* ds, int32_t var);
bool java_frame_var_is_string(const dsadf* ds, int32_t var);
double java_frame_num(const dsadf* ds, int32_t var, int64_t obs);
bool java_frame_text(const dsadf* ds, int32_t var, int64_t obs, std::string* out);
