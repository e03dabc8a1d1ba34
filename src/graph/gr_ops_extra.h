// Operands and results of a replayed op that the minimal graph context does
// not carry yet: the display format of the value-label ops, the
// class-system name of the coded-label ops, the identifiers of an object
// record, and the text box and width a device reports back. The graph
// engine's context holds them; until it lands they are kept beside each
// context here, and the devices read them only through this accessor.
#pragma once
#include <cstdint>
#include <string>

#include "graph/gr_ctx.h"

struct gr_ops_extra {
    std::string format = "%9.0g";  // ops 152 and 157
    std::string class_key;         // ops 153 and 158
    int32_t obj_ids[3] = {0, 0, 0};  // op 69
    // The last text's box in graph units and its width in pixels.
    double box_left = 0, box_bottom = 0, box_right = 0, box_top = 0;
    int32_t text_width = 0;
};

gr_ops_extra* gr_ops_extra_of(const gr_ctx* c);
// Forgets what is kept for a context that goes away.
void gr_ops_extra_drop(const gr_ctx* c);
