// Serialised system blocks: the internal objects that built-in estimation
// commands keep after estimation (fixed-layout blocks, counted blocks and
// classic matrices of the estimation-results kind, e() matrices) turned into
// a pair of Trelm row vectors, reals R and strings S, and rebuilt from such
// a pair, so that Trelm code can save estimation results and restore them.
//
// The pair is a stable format: R[1] is the format version, R[2] the
// object's length attribute, R[3] its subtype, R[4] missing or the payload
// size; the rest depends on the subtype. Integers and bytes travel as
// reals. The codec below is pure (no store, no Trelm values) so that the
// reader can be driven by arbitrary bytes; the built-ins wrap it.
#pragma once
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// Blocks carry their i16, i32 and double fields in host order; the format
// takes them as little-endian.
static_assert(std::endian::native == std::endian::little, "serialised blocks assume a little-endian host");

constexpr int32_t TL_USB_KIND = 5;       // the estimation-results kind
constexpr int32_t TL_USB_EMATRIX = 27;   // e() matrices
constexpr int32_t TL_USB_RULES_KIND = 49;
constexpr int32_t TL_USB_VLAB = 60;      // value-label sets kept with estimation results

// A rebuilt object, not yet stored.
struct tl_usb_block {
    int32_t length = 0;     // the object's length attribute
    int16_t subtype = 0;    // first attribute
    int16_t category = -1;  // second attribute
    std::vector<uint8_t> payload;
    // Subtype 17 in format 1: the (name, operator) pairs of the companion
    // stripe "rules_stripe".
    bool rules_stripe = false;
    std::vector<std::pair<std::string, std::string>> rules;
};

// Serialises a kind-5 block of subtype 2 to 13 or 17 whose header holds
// length and subtype: 0, or 459 when the header contradicts the layout or
// the subtype has no layout here. R and S are replaced.
int32_t tl_usb_encode(const void* payload, int64_t size, int32_t length, int32_t subtype,
                      std::vector<double>* R, std::vector<std::string>* S);
// Rebuilds a block of subtype 2 to 13 or 17 from R and S: 0, 459 (wrong
// shape or content) or 610 (a newer format). Nothing is stored.
int32_t tl_usb_decode(const std::vector<double>& R, const std::vector<std::string>& S, tl_usb_block* out);

// A classic matrix (payload in the matrix store's layout, storage type
// type, result category category) in format 2: 0, or 459.
int32_t tl_usb_encode_matrix(const void* payload, int64_t size, int32_t type, int16_t category,
                             std::vector<double>* R);
// Rebuilds a classic matrix: every dimension within 16 bits, every sparse
// triplet inside the matrix and in strict row-major order, every count
// matching: 0, 459 or 610.
int32_t tl_usb_decode_matrix(const std::vector<double>& R, const std::vector<std::string>& S, tl_usb_block* out);

// A value-label set kept with estimation results: 0, or 459 when its table
// does not hold together.
int32_t tl_usb_get_vlab(const void* payload, int64_t size, int32_t length, std::vector<double>* R,
                        std::vector<std::string>* S);
// Whether R and S describe a set (format 1, k values that can carry a label
// wherever their text is not empty): 0 with the length attribute, 459 or 610.
int32_t tl_usb_check_vlab(const std::vector<double>& R, const std::vector<std::string>& S, int32_t* length);

struct ms_stripe;
// A stripe in format 4: 0, or 459 when its tables do not hold together.
int32_t tl_usb_get_stripe(const ms_stripe* s, std::vector<double>* R, std::vector<std::string>* S);
// Rebuilds a stripe of the estimation-results stripe kind under name
// (which must not exist): 0, 459 or 610, or 950; a failure leaves nothing.
int32_t tl_usb_put_stripe(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);

// The owners' serialisers of subtypes 14 and 18 (analysis-of-variance term
// blocks), 16 (multivariate regression) and 19 (multivariate analysis of
// variance). Those whose owners have not landed answer 459.
int32_t aov_block_get(const void* block, std::vector<double>* R, std::vector<std::string>* S);
int32_t aov_block_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);
int32_t mnv_block2_get(const void* block, std::vector<double>* R, std::vector<std::string>* S);
int32_t mnv_block2_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);
int32_t mvreg_block_get(const void* block, std::vector<double>* R, std::vector<std::string>* S);
int32_t mvreg_block_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);

// ---- built-ins ------------------------------------------------------------------

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_estresults_rows();

void tlb_ov_sys_getusb(int32_t m);
void tlb_ov_sys_putusb(int32_t m);
void tlb_ov_sys_getematrix(int32_t m);
void tlb_ov_sys_putematrix(int32_t m);
void tlb_ov_sys_getusbvlab(int32_t m);
void tlb_ov_sys_putusbvlab(int32_t m);
void tlb_ov_sys_getusbstripe(int32_t m);
void tlb_ov_sys_putusbstripe(int32_t m);
