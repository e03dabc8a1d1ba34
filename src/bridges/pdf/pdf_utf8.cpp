#include "bridges/pdf/pdf_utf8.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "unicode/utf8text.h"

namespace {

// One range of a map: code points from..to take CIDs from cid on.
struct pdfu_range {
    uint32_t from, to;
    uint16_t cid;
};

constexpr pdfu_range PDFU_MODERN[] = {
    {0x0000, 0xD7FF, 0x0000},
    {0xE000, 0xFFFF, 0xD800},
    {0x1F000, 0x1F7FF, 0xF800},
};

constexpr pdfu_range PDFU_ANCIENT[] = {
    {0x0000, 0x2FFF, 0x0000},   {0xA000, 0xD7FF, 0x3000},   {0xE000, 0x117FF, 0x6800},
    {0x12000, 0x127FF, 0xA000}, {0x13000, 0x137FF, 0xA800}, {0x16800, 0x16FFF, 0xB000},
    {0x1D000, 0x1D7FF, 0xB800}, {0x1E800, 0x1F7FF, 0xC000},
};

struct pdfu_map {
    const pdfu_range* ranges;
    size_t count;
    const char* ordering;
    uint16_t max_cid;
};

constexpr pdfu_map PDFU_MODERN_MAP = {PDFU_MODERN, sizeof PDFU_MODERN / sizeof PDFU_MODERN[0], "Modern1", 0xFFFF};
constexpr pdfu_map PDFU_ANCIENT_MAP = {PDFU_ANCIENT, sizeof PDFU_ANCIENT / sizeof PDFU_ANCIENT[0], "Ancient1", 0xCFFF};

uint16_t pdfu_cid(const pdfu_map& m, uint32_t cp)
{
    for (size_t i = 0; i < m.count; ++i)
        if (cp >= m.ranges[i].from && cp <= m.ranges[i].to)
            return static_cast<uint16_t>(m.ranges[i].cid + (cp - m.ranges[i].from));
    return 0;
}

// The code point that CID cid stands for, or -1.
int32_t pdfu_code_point(const pdfu_map& m, uint32_t cid)
{
    for (size_t i = 0; i < m.count; ++i) {
        const uint32_t n = m.ranges[i].to - m.ranges[i].from;
        if (cid >= m.ranges[i].cid && cid - m.ranges[i].cid <= n)
            return static_cast<int32_t>(m.ranges[i].from + (cid - m.ranges[i].cid));
    }
    return -1;
}

// What our encoders keep beyond the writer's CMap record, which must come
// first: the writer reads and frees the record as its own.
struct pdfu_attr {
    HPDF_CMapEncoderAttr_Rec cmap;
    const pdfu_map* map;
    uint16_t (*cid_fn)(HPDF_Encoder, uint32_t);
    int32_t parameter;
    int32_t max_cid;
    // The character that the byte classifier last finished: the writer
    // asks for its Unicode value right after.
    uint32_t last_cp;
    // Where the character being classified ends.
    HPDF_UINT char_end;
};

pdfu_attr* pdfu_attr_of(HPDF_Encoder e)
{
    return static_cast<pdfu_attr*>(e->attr);
}

// The character at offset i of text (n bytes): its end, and its code point
// in *cp (0 for an invalid sequence, which is the offending byte with the
// continuation bytes it announces that follow it).
HPDF_UINT pdfu_decode(const HPDF_BYTE* text, HPDF_UINT n, HPDF_UINT i, uint32_t* cp)
{
    int32_t c = 0;
    const long next = u8_next_general(text, static_cast<long>(n), static_cast<long>(i), &c);
    if (next > 0) {
        *cp = static_cast<uint32_t>(c);
        return static_cast<HPDF_UINT>(next);
    }
    *cp = 0;
    HPDF_UINT end = i + 1;
    for (int k = u8_trail_count(text[i]); k > 0 && end < n && u8_is_trail(text[end]); --k) ++end;
    return end;
}

// The writer's byte classifier: every byte of a character but its last is
// a trailing byte, the last one a single byte, so that the writer counts
// and measures one character per UTF-8 sequence.
HPDF_ByteType pdfu_byte_type(HPDF_Encoder e, HPDF_ParseText_Rec* state)
{
    if (state->index >= state->len) return HPDF_BYTE_TYPE_UNKNOWN;
    pdfu_attr* a = pdfu_attr_of(e);
    const HPDF_UINT i = state->index;
    if (i == 0 || i >= a->char_end) a->char_end = pdfu_decode(state->text, state->len, i, &a->last_cp);
    state->index = i + 1;
    state->byte_type = state->index >= a->char_end ? HPDF_BYTE_TYPE_SINGLE : HPDF_BYTE_TYPE_TRIAL;
    return state->byte_type;
}

// The Unicode value of the character just classified, in the writer's 16
// bits (0 above U+FFFF: the writer has no glyph for it).
HPDF_UNICODE pdfu_to_unicode(HPDF_Encoder e, HPDF_UINT16)
{
    const uint32_t cp = pdfu_attr_of(e)->last_cp;
    return cp <= 0xFFFF ? static_cast<HPDF_UNICODE>(cp) : 0;
}

// The text hook: the CIDs of text's characters, two bytes each, high byte
// first, in memory the writer frees with free().
char* pdfu_encode_text(HPDF_Encoder e, const char* text, HPDF_UINT len, HPDF_UINT* out_len)
{
    const pdfu_attr* a = pdfu_attr_of(e);
    char* out = static_cast<char*>(malloc(static_cast<size_t>(len) * 2 + 2));
    *out_len = 0;
    if (!out) return nullptr;
    const HPDF_BYTE* p = reinterpret_cast<const HPDF_BYTE*>(text);
    HPDF_UINT n = 0;
    for (HPDF_UINT i = 0; i < len;) {
        uint32_t cp = 0;
        i = pdfu_decode(p, len, i, &cp);
        const uint16_t cid = a->cid_fn(e, cp);
        out[n++] = static_cast<char>(cid >> 8);
        out[n++] = static_cast<char>(cid & 0xFF);
    }
    *out_len = n;
    return out;
}

HPDF_STATUS pdfu_setup(HPDF_Encoder e, HPDF_Doc pdf, const pdfu_map& map, uint16_t (*cid_fn)(HPDF_Encoder, uint32_t),
                       int32_t parameter, int32_t supplement)
{
    if (!e || !e->attr) return HPDF_INVALID_ENCODER;
    pdfu_attr* a = pdfu_attr_of(e);
    a->map = &map;
    a->cid_fn = cid_fn;
    a->parameter = parameter;
    a->max_cid = map.max_cid == 0xFFFF ? -1 : map.max_cid;
    HPDF_CMapEncoderAttr_Rec& c = a->cmap;
    snprintf(c.registry, sizeof c.registry, "%s", "Haru");
    snprintf(c.ordering, sizeof c.ordering, "%s", map.ordering);
    c.suppliment = supplement;
    if (pdf && pdf->pdf_version < HPDF_VER_16) pdf->pdf_version = HPDF_VER_16;
    return HPDF_OK;
}

HPDF_STATUS pdfu_init(HPDF_Encoder e, const pdfu_map& map,
                      HPDF_STATUS (*setup)(HPDF_Encoder, HPDF_Doc, int32_t, int32_t))
{
    HPDF_STATUS rc = HPDF_CMapEncoder_InitAttr(e);
    if (rc != HPDF_OK) return rc;
    // Our record in place of the writer's, which it begins.
    auto* a = static_cast<pdfu_attr*>(HPDF_GetMem(e->mmgr, sizeof(pdfu_attr)));
    if (!a) return HPDF_FAILD_TO_ALLOC_MEM;
    memcpy(&a->cmap, e->attr, sizeof(HPDF_CMapEncoderAttr_Rec));
    HPDF_FreeMem(e->mmgr, e->attr);
    e->attr = a;
    a->last_cp = 0;
    a->char_end = 0;

    e->byte_type_fn = pdfu_byte_type;
    e->to_unicode_fn = pdfu_to_unicode;
    e->encode_text_fn = pdfu_encode_text;

    // Codes are the CIDs themselves: one code space of two bytes mapped
    // one to one. The Unicode values behind the CIDs, which the writer
    // turns into glyphs when it embeds a font, are those of the map.
    const HPDF_CidRange_Rec space = {0x0000, 0xFFFF, 0};
    if ((rc = HPDF_CMapEncoder_AddCodeSpaceRange(e, space)) != HPDF_OK) return rc;
    const HPDF_CidRange_Rec ranges[] = {{0x0000, 0xFFFE, 0x0000}, {0xFFFF, 0xFFFF, 0xFFFF}};
    if ((rc = HPDF_CMapEncoder_AddCMap(e, ranges)) != HPDF_OK) return rc;
    const HPDF_CidRange_Rec notdef = {0x0000, 0x0000, 0};
    if ((rc = HPDF_CMapEncoder_AddNotDefRange(e, notdef)) != HPDF_OK) return rc;
    for (uint32_t cid = 0; cid <= 0xFFFF; ++cid) {
        const int32_t cp = pdfu_code_point(map, cid);
        const bool known = cp > 0 && cp <= 0xFFFF;
        a->cmap.cid_map[cid >> 8][cid & 0xFF] = known ? static_cast<HPDF_UINT16>(cid) : 0;
        a->cmap.unicode_map[cid >> 8][cid & 0xFF] = known ? static_cast<HPDF_UNICODE>(cp) : 0;
    }
    a->cmap.is_lead_byte_fn = nullptr;
    a->cmap.is_trial_byte_fn = nullptr;
    a->cmap.writing_mode = HPDF_WMODE_HORIZONTAL;

    if ((rc = setup(e, nullptr, 0, 0)) != HPDF_OK) return rc;
    a->cmap.uid_offset = -1;
    e->type = HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    return HPDF_OK;
}

HPDF_STATUS pdfu_register(HPDF_Doc pdf, const char* name, HPDF_Encoder_Init_Func init)
{
    char buf[HPDF_LIMIT_MAX_NAME_LEN + 1];
    snprintf(buf, sizeof buf, "%s", name);
    if (HPDF_Doc_FindEncoder(pdf, buf)) return HPDF_SetError(&pdf->error, HPDF_DUPLICATE_REGISTRATION, 0);
    HPDF_Encoder e = HPDF_CMapEncoder_New(pdf->mmgr, buf, init);
    if (!e) return HPDF_Error_GetCode(&pdf->error);
    return HPDF_Doc_RegisterEncoder(pdf, e);
}

bool pdfu_ours(HPDF_Encoder e)
{
    return e && (e->init_fn == pdf_utf8_modern_init || e->init_fn == pdf_utf8_ancient_init);
}

// The map from the font's CIDs back to Unicode (UTF-16), one range per 256
// CIDs, so that a reader can copy the text out.
HPDF_STATUS pdfu_add_to_unicode(HPDF_Doc pdf, HPDF_Font font, const pdfu_map& map)
{
    if (HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT)) return HPDF_OK;
    HPDF_Dict s = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    if (!s) return HPDF_Error_GetCode(&pdf->error);
    if (pdf->compression_mode & HPDF_COMP_TEXT) s->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    std::string t =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::string lines;
    int count = 0;
    char buf[64];
    auto flush = [&] {
        if (!count) return;
        t += std::to_string(count) + " beginbfrange\n" + lines + "endbfrange\n";
        lines.clear();
        count = 0;
    };
    for (uint32_t block = 0; block <= 0xFF00; block += 0x100) {
        const int32_t cp = pdfu_code_point(map, block);
        if (cp < 0) continue;
        if (cp <= 0xFFFF) {
            snprintf(buf, sizeof buf, "<%04X> <%04X> <%04X>\n", block, block + 0xFF, static_cast<unsigned>(cp));
        } else {
            const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
            snprintf(buf, sizeof buf, "<%04X> <%04X> <%04X%04X>\n", block, block + 0xFF, 0xD800 + (v >> 10),
                     0xDC00 + (v & 0x3FF));
        }
        lines += buf;
        if (++count == 100) flush();
    }
    flush();
    t += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    HPDF_STATUS rc = HPDF_Stream_Write(s->stream, reinterpret_cast<const HPDF_BYTE*>(t.data()),
                                       static_cast<HPDF_UINT>(t.size()));
    if (rc != HPDF_OK) return rc;
    return HPDF_Dict_Add(font, "ToUnicode", s);
}

}  // namespace

uint16_t pdf_utf8_modern_cid(HPDF_Encoder, uint32_t cp)
{
    return pdfu_cid(PDFU_MODERN_MAP, cp);
}

uint16_t pdf_utf8_ancient_cid(HPDF_Encoder, uint32_t cp)
{
    return pdfu_cid(PDFU_ANCIENT_MAP, cp);
}

HPDF_STATUS pdf_utf8_modern_setup(HPDF_Encoder encoder, HPDF_Doc pdf, int32_t parameter, int32_t supplement)
{
    return pdfu_setup(encoder, pdf, PDFU_MODERN_MAP, pdf_utf8_modern_cid, parameter, supplement);
}

HPDF_STATUS pdf_utf8_ancient_setup(HPDF_Encoder encoder, HPDF_Doc pdf, int32_t parameter, int32_t supplement)
{
    return pdfu_setup(encoder, pdf, PDFU_ANCIENT_MAP, pdf_utf8_ancient_cid, parameter, supplement);
}

HPDF_STATUS pdf_utf8_modern_init(HPDF_Encoder encoder)
{
    return pdfu_init(encoder, PDFU_MODERN_MAP, pdf_utf8_modern_setup);
}

HPDF_STATUS pdf_utf8_ancient_init(HPDF_Encoder encoder)
{
    return pdfu_init(encoder, PDFU_ANCIENT_MAP, pdf_utf8_ancient_setup);
}

HPDF_STATUS pdf_use_utf8_encoders(HPDF_Doc pdf)
{
    if (!HPDF_HasDoc(pdf)) return HPDF_INVALID_DOCUMENT;
    HPDF_STATUS rc = pdfu_register(pdf, PDF_UTF8_MODERN, pdf_utf8_modern_init);
    if (rc != HPDF_OK) return rc;
    rc = pdfu_register(pdf, PDF_UTF8_ANCIENT, pdf_utf8_ancient_init);
    if (rc != HPDF_OK) return rc;
    // CID text in fonts of our own character collections.
    if (pdf->pdf_version < HPDF_VER_16) pdf->pdf_version = HPDF_VER_16;
    return HPDF_OK;
}

HPDF_Font pdf_utf8_get_font(HPDF_Doc pdf, const char* font_name, const char* encoding)
{
    if (!HPDF_HasDoc(pdf) || !font_name || !encoding) return nullptr;
    HPDF_Encoder e = HPDF_Doc_FindEncoder(pdf, encoding);
    if (!pdfu_ours(e)) return HPDF_GetFont(pdf, font_name, encoding);
    if (HPDF_Font f = HPDF_Doc_FindFont(pdf, font_name, encoding)) return f;
    if (!HPDF_GetEncoder(pdf, encoding)) return nullptr;
    // The writer embeds a font's glyphs by CID through the Unicode values
    // of the CMap record when the encoder's Unicode function is the
    // record's own; ours (which follows the classifier) stands in for it
    // only while the font is made.
    HPDF_Encoder_ToUnicode_Func own = e->to_unicode_fn;
    e->to_unicode_fn = HPDF_CMapEncoder_ToUnicode;
    HPDF_Font f = HPDF_GetFont(pdf, font_name, encoding);
    e->to_unicode_fn = own;
    if (!f) return nullptr;
    if (pdfu_add_to_unicode(pdf, f, *pdfu_attr_of(e)->map) != HPDF_OK) return nullptr;
    return f;
}
