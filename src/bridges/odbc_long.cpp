#include "bridges/odbc_long.h"

#include <algorithm>
#include <cstring>

SQLRETURN odbc_read_long(odbc_getdata_fn get, SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT target,
                         std::vector<char>& chunk, std::vector<char>& out, SQLLEN* len)
{
    const bool binary = target == SQL_C_BINARY;
    const bool wide = target == SQL_C_WCHAR;
    const SQLLEN size = wide ? ODBC_LONG_CHUNK_WIDE : ODBC_LONG_CHUNK;
    // The driver ends every text chunk with a terminator of its own, which
    // takes room in the chunk but is not part of the value.
    const SQLLEN term = binary ? 0 : (wide ? 2 : 1);
    if (chunk.size() < static_cast<size_t>(size)) chunk.resize(static_cast<size_t>(size));
    out.clear();
    bool any = false;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = get(stmt, col, target, chunk.data(), size, &ind);
        if (r == SQL_NO_DATA) break;
        if (!odbc_ok(r)) return r;
        if (ind == SQL_NULL_DATA) {
            any = false;
            out.clear();
            break;
        }
        any = true;
        // What this chunk holds: all of the rest when the driver says it
        // fits, else the chunk less its terminator.
        const bool fits = ind >= 0 && ind <= size - term;
        SQLLEN n = fits ? ind : size - term;
        if (wide) n &= ~static_cast<SQLLEN>(1);
        n = std::max<SQLLEN>(n, 0);
        out.insert(out.end(), chunk.data(), chunk.data() + n);
        // SQL_SUCCESS means the value is complete; so does a chunk that
        // held all that was left, whatever the result says beside it.
        if (r == SQL_SUCCESS || fits) break;
    }
    if (!any) {
        *len = SQL_NULL_DATA;
        out.assign(static_cast<size_t>(term ? term : 1), 0);
        return SQL_SUCCESS;
    }
    *len = static_cast<SQLLEN>(out.size());
    out.insert(out.end(), static_cast<size_t>(term ? term : 1), 0);
    return SQL_SUCCESS;
}
