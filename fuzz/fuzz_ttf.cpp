// The bytes as a TrueType collection and as one face: the face picked and
// the names read, every offset and length checked against the data.
#include <cstdint>
#include <cstdlib>

#include "graph/ttf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t face = ttf_collection_pick(data, size, "Serifo", 1, 0);
    if (face < -1) abort();
    ttf_face_names names;
    if (ttf_read_face_names(data, size, 0, false, &names) && names.psname.size() > size) abort();
    ttf_read_face_names(data, size, 12, true, &names);
    return 0;
}
