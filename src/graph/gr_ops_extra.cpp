// Operands the minimal graph context does not carry.
#include "graph/gr_ops_extra.h"

#include <unordered_map>

namespace {

std::unordered_map<const gr_ctx*, gr_ops_extra>& gox_table()
{
    static std::unordered_map<const gr_ctx*, gr_ops_extra> t;
    return t;
}

}  // namespace

gr_ops_extra* gr_ops_extra_of(const gr_ctx* c) { return &gox_table()[c]; }
void gr_ops_extra_drop(const gr_ctx* c) { gox_table().erase(c); }
