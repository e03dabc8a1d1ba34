// The one string a document built-in's text argument holds, for the Word
// and PDF built-ins alike.
#pragma once
#include <string>

#include "bridges/doc_text.h"

#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

// The element type is tested before the shape, so that a real vector is
// refused as a non-string. *text points at the value's own bytes, or, for
// a view onto the dataset or a text the document cannot take as it stands
// (doc_text, counted in *cuts), at a copy kept in *hold. False (the error
// raised) when v is not one string.
inline bool bridge_string_scalar(tl_matrix* v, const char** text, std::string* hold, doc_text_cuts* cuts)
{
    if (!tl_test_string(v) || !tl_test_scalar(v)) return false;
    const char* bytes;
    size_t n;
    if (v->cu3 == 0) {
        const void* b = static_cast<void* const*>(v->data)[0];
        bytes = tl_str_bytes(b);
        n = static_cast<size_t>(tl_str_len(b));
    } else {
        char buf[TL_VIEW_STRBUF + 1];
        *hold = tl_view_get_str(v, 0, 0, buf);
        bytes = hold->data();
        n = hold->size();
    }
    std::string made;
    if (doc_text(bytes, n, &made, cuts)) {
        *hold = std::move(made);
        bytes = hold->c_str();
    }
    *text = bytes;
    return true;
}
