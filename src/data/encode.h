// Codes for texts and texts for codes: the engine of encode (a string
// variable into a long variable with a value-label set that maps each code
// back to its text) and decode (a labelled numeric variable into a string
// variable of its labels).
#pragma once
#include <cstdint>

#include "data/sortidx.h"

// Fills the long variable newvar from the string variable strvar over
// observations first..last that keep accepts (null: all); every other
// observation, and an empty text, gets . . Equal texts share one code: the
// set's code for the text, or, with extend, a new code one above the set's
// largest (1 for an empty set) appended to the set, which is created when
// it does not exist. Without extend a text the set lacks is listed under
// "Unexpected values encountered:" and the result is 459. On success
// newvar's format is %w.0g for the longest text of w bytes (8 to 2045), it
// carries the set, and strvar's variable label. A set created here is
// freed again on failure. 0, 459, 1 on Break, or the store's code.
int32_t dm_encode(uint32_t strvar, uint32_t newvar, const char* setname, bool extend, int64_t first, int64_t last,
                  dm_obs_test keep, void* arg);

// The storage type decode gives the labels of set (null: none) when cut to
// maxlength bytes: str of the longest label's bytes (1 to maxlength), strL
// from 2046 bytes on.
uint16_t dm_decode_type(const char* setname, int32_t maxlength);
// Fills the string variable newvar with the labels, in set setname, of the
// numeric variable numvar over observations first..last that keep accepts;
// an unlabelled value, ., and the observations left out are empty. Labels
// are cut to width bytes at a character start. 0, 1 on Break, or the strL
// layer's code after its message.
int32_t dm_decode(uint32_t numvar, uint32_t newvar, const char* setname, int32_t width, int64_t first, int64_t last,
                  dm_obs_test keep, void* arg);
