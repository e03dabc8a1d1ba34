// The one string a document built-in's text argument holds, for the Word
// and PDF built-ins alike.
#pragma once
#include <string>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

// The element type is tested before the shape, so that a real vector is
// refused as a non-string. *text points at the value's own bytes, or, for
// a view onto the dataset, at a copy kept in *hold. False (the error
// raised) when v is not one string.
inline bool bridge_string_scalar(tl_matrix* v, const char** text, std::string* hold)
{
    if (!tl_test_string(v) || !tl_test_scalar(v)) return false;
    if (v->cu3 == 0) {
        *text = tl_str_bytes(static_cast<void* const*>(v->data)[0]);
    } else {
        char buf[TL_VIEW_STRBUF + 1];
        *hold = tl_view_get_str(v, 0, 0, buf);
        *text = hold->c_str();
    }
    return true;
}
