// Compiled objects on disk: object files (.mo, a library of 20 slots that
// holds one function or one class with its member functions) and libraries
// (.mlib, up to 2048 members). Each member is stored twice, once in the
// writer's byte order and once reversed, so a reader of either order takes
// its own copy without converting anything.
//
// Everything read from a file is checked before it is used: a header whose
// capacity, count or offsets are out of range, and a member whose code is
// not well-formed compiled code (opcodes, operands, jump targets, frame
// slots, built-in indexes, literal references, texts) are refused with 610.
#pragma once
#include <cstdint>

struct tl_function;

constexpr int32_t TL_MLIB_MAX = 2048;       // slots of the largest library
constexpr int32_t TL_MO_CAPACITY = 20;      // slots of an object file
constexpr int32_t TL_MLIB_NAME = 129;       // bytes of a directory name
constexpr int32_t TL_MLIB_FORMAT = 7;       // the format written
constexpr int32_t TL_RELEASE = 1420;        // compiler release written in word 0
constexpr int32_t TL_RELEASE_OLDEST = 890;  // oldest release run

struct tl_mlib_dir {
    uint8_t order;   // 1 most significant byte first, 2 least
    int16_t format;  // 2 to 7
    int32_t count;
    int32_t capacity;
    int32_t rev_at[TL_MLIB_MAX];  // offsets of the reversed copies
    int32_t nat_at[TL_MLIB_MAX];  // offsets of the copies in the file's order
    char names[TL_MLIB_MAX][TL_MLIB_NAME];
    char classes[TL_MLIB_MAX][TL_MLIB_NAME];
};

struct tl_mlib_member {
    int32_t bytes;
    int32_t words;
    int32_t eltype;
    int32_t orgtype;
    int32_t kind;     // TL_KIND_VALUE, TL_KIND_FUNCTION or -1
    int32_t release;  // low 16 bits of code word 0
    char class_name[TL_MLIB_NAME];
    char name[TL_MLIB_NAME];
};

// Open flags.
constexpr int TL_MLIB_RW = 1;
constexpr int TL_MLIB_QUIET = 8;

// The byte order of this machine in the files' terms (1 or 2).
uint8_t tl_mlib_machine_order();

// A zeroed directory from the heap, or null; free with tl_mlib_dir_free.
tl_mlib_dir* tl_mlib_dir_new();
void tl_mlib_dir_free(tl_mlib_dir* d);

// Opens a library (search: name.mlib along the ado-path, else name is the
// path) and reads its directory. The descriptor, or -601, -610, -612 or the
// opener's negative result; the message is printed unless quiet.
int tl_mlib_open(tl_mlib_dir* d, const char* name, int flags, int search);
// Writes an empty library of that capacity: 0 or a return code (the file
// then erased).
int32_t tl_mlib_create(const char* path, int32_t capacity);
// Offset of the member's copy in this machine's order, or 0.
int32_t tl_mlib_find(const tl_mlib_dir* d, const char* class_name, const char* name);
int tl_mlib_has(const tl_mlib_dir* d, const char* class_name, const char* name);
// -1 absent, -2 unreadable, else 1 too old, 0 usable, 2 too new; the
// descriptor is left before the code bytes.
int tl_mlib_seek_member(int fd, const tl_mlib_dir* d, const char* class_name, const char* name,
                        tl_mlib_member* m, int32_t* release);
int tl_mlib_read_member_hdr(const char* class_name, const char* name, int fd, tl_mlib_member* m);
int tl_mlib_read_code(int fd, void* buf, int32_t bytes);
int32_t tl_mlib_member_at(int fd, const tl_mlib_dir* d, int32_t slot, tl_mlib_member* m);
int32_t tl_mlib_add(int fd, tl_mlib_dir* d, tl_function* f);
int32_t tl_mlib_add_with_members(int fd, tl_mlib_dir* d, tl_function* f, int complete);
int32_t tl_mlib_write_dir(int fd, tl_mlib_dir* d);

// Reads the code of the member the descriptor stands before (after
// tl_mlib_seek_member) into a new array of m->words words and checks it:
// the array (free()) or null after 610 was printed unless quiet.
int32_t* tl_mlib_load_code(int fd, const tl_mlib_member* m, int quiet);
// Whether words of code hold a well-formed object of that result element
// type (-1 struct definition, -2 class definition, else a function). 0 or
// 610. Look-up caches are cleared on the way.
int32_t tl_code_verify(int32_t* code, int32_t words, int32_t eltype);

// Byte reversal of compiled code and struct definitions in place: 0, or 1
// after the message (class definitions: classdefrevbytes, tlv_classdef.h).
int revpgm(int32_t* code, int32_t words);
int revstructdef(int32_t* code, int32_t words);

int32_t itox_eltype(int32_t code);
int32_t xtoi_eltype(int32_t code);
int32_t itox_orgtype(int32_t code);
int32_t xtoi_orgtype(int32_t code);
