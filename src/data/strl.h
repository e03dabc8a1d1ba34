// Long strings (strL): values of any length, text or binary, kept outside
// the fixed-width records and shared between cells.
//
// A strL cell holds a pointer to a cell holder (dsablobdf); the holder
// points to a share record (strl_igso); the share record holds the value
// (strl_gso). Copying a cell adds a link; a value exists once however many
// cells refer to it. A pointer whose low three bits are not zero carries a
// status of the store instead of a value (1 no memory, 2 no temporary disk
// space, 3 I/O error, 6 caller error, 7 internal error).
#pragma once
#include <cstdint>

struct dsadf;

// A value object: an 8-byte header followed by the contents (style 0) or a
// pointer to contents held elsewhere. A pooled short string is a 2048-byte
// block whose byte 0 is 0 and whose text starts at byte 1.
struct strl_gso {
    uint8_t type;     // 0 pooled short string, 129 binary, 130 text
    uint8_t style;    // 0 inline; else bytes 8..15 point to the contents
    uint8_t flags;    // 0x40 held by a share record, 0x80 static
    uint8_t unused;
    int32_t storlen;  // content bytes (text: the NUL counted)
};

struct strl_igso {
    strl_gso* GSO;
    uint64_t Filepos;
    uint32_t gsono_var;
    int32_t gsono_obs;
    uint8_t GSOtype;
    uint32_t GSOstorlen;
    uint64_t linkcnt;
};

struct dsablobdf {
    strl_igso* igso;
    dsablobdf* prev;
    dsablobdf* next;
};

enum : uint8_t { STRL_POOLED = 0, STRL_BINARY = 129, STRL_TEXT = 130 };

inline bool strl_is_status(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 7u) != 0; }
inline int strl_status_of(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p) & 7u); }
inline strl_gso* strl_status(int s) { return reinterpret_cast<strl_gso*>(static_cast<uintptr_t>(s)); }

extern strl_gso* strl_empty;            // the shared empty text value
extern strl_igso* strl_igso_empty;      // the shared empty share record
extern uint64_t nblob_mem, nigso_mem, ngso_mem, sgso_mem;
extern uint64_t nblob_dsk, nigso_dsk, ngso_dsk, sgso_dsk;

// Store.
int strl_store_init();
void strl_store_shutdown();
int strl_pool_init(int arg);
void strl_pool_shutdown();
char* strl_pool_get();
int strl_pool_count();  // free blocks the pool holds now
int strl_empty_init();

// Values.
strl_gso* strl_gso_new(int type, int64_t n, const void* bytes);
strl_gso* strl_gso_make(int type, int64_t len, const void* bytes);
strl_gso* strl_gso_from_bytes(int type, int64_t n, const void* bytes);
strl_gso* strl_gso_raw(int type, int64_t len, const void* bytes);
void strl_gso_free(strl_gso* value);
void strl_gso_release(strl_gso* value);
int64_t strl_textlen(int type, int64_t storlen);
int64_t strl_storlen_for(int type, int64_t len);
char* strl_gso_cstr(char* dst, const strl_gso* value, int64_t dstsize);
char* strl_gso_cstr_ltrim(char* dst, const strl_gso* value, int64_t dstsize);
// The contents of a typed value, its accounted size.
const char* strl_gso_bytes(const strl_gso* value);
// The contents and their number of bytes, without copying: a pooled short
// string up to its NUL, a typed value by its content length (text without
// its NUL); "" and 0 for NULL and statuses.
const char* strl_gso_text(const strl_gso* value, int64_t* len);
int64_t strl_gso_size(const strl_gso* value);

// Share records.
strl_igso* strl_igso_new();
strl_gso* strl_igso_gso(const strl_igso* record);
void strl_igso_free(strl_igso* record);
void strl_igso_unlink(strl_igso* record);
int strl_igso_head(strl_gso** value, strl_igso* record, int64_t n);

// Holders and lists.
dsablobdf* strl_list_new();
void strl_list_free(dsablobdf* head);
void strl_list_clear(dsablobdf* head);
void strl_list_clear_marks(dsablobdf* head);
dsablobdf* strl_blob_new(dsablobdf* head);
void strl_blob_free(dsablobdf* holder);

// Cells: the holder forms return the new holder, NULL or a status; the cell
// forms write the holder into the cell of the dataset and return the status.
dsablobdf* strl_cell_set(dsablobdf* head, dsablobdf* holder, strl_gso* value);
int strl_cell_set_vo(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
dsablobdf* strl_cell_share(dsablobdf* head, dsablobdf* holder, dsablobdf* source);
int strl_cell_share_vo(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o);
int strl_cell_head(strl_gso** value, dsablobdf* holder, int64_t len);

// The registry of started datasets (each gets its holder list here).
int ds_register(dsadf* ds);
void ds_unregister(dsadf* ds);

// Diagnostic dumps; they return the break flag.
int strl_dump_list(dsablobdf* head);
int strl_dump_blob(dsablobdf* holder, int deep);
int strl_dump_igso(strl_igso* record, int deep);
int strl_dump_gso(strl_gso* value);
