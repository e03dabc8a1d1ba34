// What the table built-ins share with the fillers of whole tables.
#pragma once
#include <cstdint>

// The result for a negative return rc of the table builder's creators:
// -6073 (rows), -6074 (columns), -6075 (no memory), else other.
int32_t pdf_bi_table_code(int32_t rc, int32_t other);
