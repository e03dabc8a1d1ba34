// Named objects of the command language seen from Trelm: the one reference
// syntax every named-object built-in parses its name with (plain name,
// r(name), return(name), e(name), s(name), c(name), owner[charname]), the
// guard that refuses writes to read-only objects, and the built-ins over
// macros, c() values, saved results and scalars. The command-running
// built-ins (orvel(), _orvel(), ov_macroexpand(), _ov_macroexpand()) live
// here too: they trade lines of the command language the same way.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// ---- references ---------------------------------------------------------------

enum tl_objref_kind : int32_t {
    TL_REF_PLAIN = 1,
    TL_REF_R = 2,
    TL_REF_RETURN = 3,
    TL_REF_E = 4,
    TL_REF_S = 5,
    TL_REF_C = 6,
    TL_REF_CHAR = 7,
};

constexpr int TL_OBJREF_NAME = 129;  // 128 bytes and the NUL

// A parsed reference; lives on the handler's stack.
struct tl_objref {
    int32_t kind;                    // tl_objref_kind
    char name[TL_OBJREF_NAME];       // the name inside the form (kind 7: the owner)
    char sub_name[TL_OBJREF_NAME];   // kind 7 only: the characteristic's name
};

// Parses text (n bytes, no NUL needed) into *ref: 0, or 1 for a bad
// reference. A bad name is reported with the interpreter's invalid-name
// message; an unknown characteristic owner and e(sample) are bad silently.
int tl_parse_objref(const char* text, int64_t n, tl_objref* ref);

// What a writer is about to store.
enum : int { TL_WRITE_MACRO = 0, TL_WRITE_SCALAR = 1, TL_WRITE_MATRIX = 2 };

// Whether a write of the given purpose may go to ref: 0, or 1 with
// tl_errcode 3300 (c() values, e(b), e(V), e(sample), e(Cns) from version
// 11, and s() results other than macros are read-only).
int tl_objref_check_write(int purpose, const tl_objref* ref);

// ---- handlers -------------------------------------------------------------------

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_named_rows();

void tlb_c(int32_t m);
void tlb_ov_rclear(int32_t m);
void tlb_ov_eclear(int32_t m);
void tlb_ov_sclear(int32_t m);
void tlb_ov_local(int32_t m);
void tlb_ov_global(int32_t m);
void tlb__ov_global(int32_t m);
void tlb_ov_global_hcat(int32_t m);
void tlb_ov_numscalar(int32_t m);
void tlb_ov_numscalar_hcat(int32_t m);
void tlb_ov_strscalar(int32_t m);
void tlb_orvel(int32_t m);
void tlb__orvel(int32_t m);
void tlb_ov_macroexpand(int32_t m);
void tlb__ov_macroexpand(int32_t m);
