/*
 * Turns a command line into one converted font, together with its metrics and encoding texts.
 * Parsing fills a t1_run; preparation picks a front end, settles glyph names and the code table,
 * fixes the scale and marks the used glyphs; the passes then draw and clean the outlines and
 * derive the hints; writing comes last. The steps must run in that order, because each reads what
 * the one before left in the run. Some state lives outside the run (front ends, trace, input
 * descriptor, forced cmap, kerning target), so it is reset around each conversion.
 */
#include "font/t1_driver.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <unordered_set>

#include "core/file_stage.h"
#include "core/io_full.h"
#include "font/bdf_reader.h"
#include "font/t1_hints.h"
#include "font/t1_metrics.h"
#include "font/t1_smooth.h"
#include "font/t1_stems.h"
#include "font/t1_trace.h"
#include "font/ttf_reader.h"

namespace {

// Glyph names by code, for fonts whose front end reports that it has no names. The array index is
// the code, so an entry must never be inserted or dropped: 65 gives "A", 160 gives "nbspace".
// Codes without a name of their own use "c" and the number.
const char* const kCodeNames[256] = {
    "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7",
    "c8", "c9", "c10", "c11", "c12", "CR", "c14", "c15",
    "c16", "c17", "c18", "c19", "c20", "c21", "c22", "c23",
    "c24", "c25", "c26", "c27", "c28", "c29", "c30", "c31",
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "c127",
    "c128", "c129", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "c141", "c142", "c143",
    "c144", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", "c157", "c158", "Ydieresis",
    "nbspace", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "sfthyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

// Front ends in the order the suffix match tries them; the first is the
// fallback.
const t1_frontend* const kFrontends[] = {&bdf_frontend, &ttf_frontend};

// One letter of an -O value: upper case turns the switch on, lower case turns it off, so "hS"
// means no hints but smoothing. An unknown letter gives -1, which fails the whole parse.
int set_o_feature(t1_run& r, char c)
{
    bool on = std::isupper((unsigned char)c) != 0;
    t1_options& o = r.cv.opt;
    switch (std::tolower((unsigned char)c)) {
    case 'b': o.force_bold = on; return 0;
    case 'h': o.hints = on; return 0;
    case 'u': o.subst = on; return 0;
    case 'o': o.optimize = on; return 0;
    case 's': o.smooth = on; return 0;
    case 't': o.transform = on; return 0;
    case 'w': o.correct_width = on; return 0;
    case 'v': r.o.vectorize = on; return 0;
    }
    return -1;
}

// One letter of a -G value, with the same case rule as -O.
int set_g_feature(t1_run& r, char c)
{
    bool on = std::isupper((unsigned char)c) != 0;
    char l = (char)std::tolower((unsigned char)c);
    bool* sw = l == 'f' ? &r.o.gen_font : l == 'a' ? &r.o.gen_afm : l == 'e' ? &r.o.gen_enc : nullptr;
    if (!sw) return -1;
    *sw = on;
    // Only switching on is remembered, and the latest letter wins: after "AE" this holds 'e'.
    // choose_streams uses it when the output name is "-" and there is room for one stream only.
    if (on) r.o.last_on = l;
    return 0;
}

// Accepts ASCII letters and digits, '-', '.' and '_', with no digit in first place. An empty name
// passes.
bool valid_name(const std::string& n)
{
    if (!n.empty() && std::isdigit((unsigned char)n[0])) return false;
    for (char c : n)
        if (!(std::isalnum((unsigned char)c) && (unsigned char)c < 128) && c != '-' && c != '.' && c != '_') return false;
    return true;
}

// Lets the language place glyphs by name. Only codes still at -1 are filled, so the first glyph to
// claim a code keeps it and a second call with another pass number adds to the table without
// moving anything.
void assign_by_name(t1_run& r, int pass)
{
    if (!r.lang || !r.lang->name_to_code) return;
    for (size_t i = 0; i < r.cv.glyphs.size(); ++i) {
        int32_t c = r.lang->name_to_code(r.cv.glyphs[i].name, r.map_arg, pass);
        if (c >= 0 && c <= 1023 && r.enc[c] == -1) r.enc[c] = (int32_t)i;
    }
}

// Runs map number `which` of a language, then has the front end build the encoding with it. A
// failed map gives -2, kept apart from the front end's own result, where 0 ends the search for a
// map in t1_prepare.
int run_encoding(t1_run& r, const t1_language& l, int which)
{
    int rc = t1_map_run(l, which, r.map_arg, *r.maps);
    if (rc < 0) return -2;
    // Each try overwrites the kind, so after the search it holds the result of the last map tried.
    r.encoding_kind = r.fe->encoding(r.cv.glyphs, r.enc, r.maps->map);
    return r.encoding_kind;
}

}  // namespace

// Fills r from the arguments, skipping argv[0]; 0 on success, -1 on any bad option. Names are
// appended and the once-only options test what r already holds, so r should be a newly made one.
int t1_parse_args(const std::vector<std::string>& argv, const char* lang_env, t1_run& r)
{
    t1_conv_reset(r.cv);
    t1_maps_reset(*r.maps);
    r.args_text.clear();
    for (size_t i = 1; i < argv.size(); ++i) {
        std::string a = argv[i];
        // A newline inside an argument would break the recorded command line in two, so it becomes
        // a space.
        for (char& c : a)
            if (c == '\n') c = ' ';
        r.args_text += a + " ";
    }
    // Letters that take a value, then letters that stand alone. A letter in neither string is
    // refused before the switch is reached, so a new option needs both a case and an entry here.
    const std::string with_arg = "vpldumLWOGm";
    const std::string plain = "FaoebAsthHfw";
    bool d_abs = false, e_seen = false;
    bool options_done = false;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (options_done || a.size() < 2 || a[0] != '-') {
            r.names.push_back(a);
            continue;
        }
        if (a == "--") { options_done = true; continue; }
        // Options may be run together: "-eGa" is -e followed by -G with the value "a". A letter
        // with a value takes the rest of the word or, at the word's end, the whole next argument,
        // even one that starts with '-'.
        for (size_t k = 1; k < a.size(); ++k) {
            char c = a[k];
            std::string val;
            if (with_arg.find(c) != std::string::npos) {
                if (k + 1 < a.size()) val = a.substr(k + 1);
                else if (i + 1 < argv.size()) val = argv[++i];
                else return -1;
                // The rest of the word was the value, so the letter loop must end here.
                k = a.size();
            } else if (plain.find(c) == std::string::npos) {
                return -1;  // unknown, and -V
            }
            switch (c) {
            case 'A': r.o.afm_stdout = true; break;
            case 'F': r.o.force_unicode = true; break;
            case 'a': r.o.all_glyphs = true; break;
            case 'e': r.o.font_suffix = "pfa"; e_seen = true; break;
            case 'b': r.o.font_suffix = "pfb"; e_seen = true; break;
            case 'o': r.cv.opt.optimize = false; break;
            case 's': r.cv.opt.smooth = false; break;
            case 't': r.cv.opt.transform = false; break;
            case 'h': r.cv.opt.hints = false; break;
            case 'H': r.cv.opt.subst = false; break;
            case 'f': r.cv.opt.force_bold = false; break;
            case 'w': r.cv.opt.correct_width = true; break;
            case 'G':
                for (char g : val)
                    if (set_g_feature(r, g)) return -1;
                break;
            case 'O':
                for (char g : val)
                    if (set_o_feature(r, g)) return -1;
                break;
            case 'W': {
                char* end = nullptr;
                long w = std::strtol(val.c_str(), &end, 10);
                // The end pointer must sit on the closing zero, so "2x" is refused, as are an
                // empty value and a negative number.
                if (val.empty() || *end || w < 0) return -1;
                r.o.warnings = (int32_t)w;
                break;
            }
            case 'd':
                for (char g : val) {
                    if (g == 'r') r.cv.opt.reverse = false;
                    else if (g == 'a') r.cv.opt.absolute = true, d_abs = true;
                    else return -1;
                }
                break;
            case 'm': {
                int n = 0, used = 0;
                // %n stores how many characters were read and does not add to sscanf's count.
                // "h=64" reads 4 of 4 and passes; "h=64x" reads 4 of 5 and fails.
                if (std::sscanf(val.c_str(), "h=%d%n", &n, &used) != 1 || (size_t)used != val.size()) return -1;
                r.cv.opt.max_hint_depth = n;
                break;
            }
            case 'u': {
                if (r.o.u_seen) return -1;
                bool digits = !val.empty();
                for (char g : val) digits = digits && std::isdigit((unsigned char)g);
                if (val != "A" && !digits) return -1;
                r.o.u_seen = true;
                break;
            }
            case 'v': r.o.target_height = std::atoi(val.c_str()); break;
            case 'p': {
                if (r.o.p_seen) return -1;
                size_t plus = val.find('+');
                // Without a '+', find gives npos and substr returns the whole value, so the name
                // needs no case of its own. The text after the first '+' is the argument passed to
                // the front end's open.
                std::string name = val.substr(0, plus);
                r.fe_arg = plus == std::string::npos ? "" : val.substr(plus + 1);
                for (const t1_frontend* fe : kFrontends)
                    if (name == fe->name) r.fe = fe;
                if (!r.fe) return -1;
                r.o.p_seen = true;
                break;
            }
            case 'l': {
                // -l and -L both set r.lang, so this test refuses a repeat of either one and also
                // the two together.
                if (r.lang) return -1;
                size_t plus = val.find('+');
                r.lang = t1_find_language(val.substr(0, plus));
                if (!r.lang) return -1;
                r.map_arg = plus == std::string::npos ? "" : val.substr(plus + 1);
                r.maps->explicit_map = true;
                r.maps->sample_code = r.lang->sample;
                break;
            }
            case 'L':
                if (r.lang) return -1;
                r.lang = &t1_mapfile_language;
                r.map_arg = val;
                r.maps->explicit_map = true;
                r.maps->sample_code = r.lang->sample;
                break;
            }
        }
    }
    // Checked after the loop, so the order of the options does not matter: absolute debugging
    // operators cannot be combined with an explicit -e or -b.
    if (e_seen && d_abs) return -1;
    if (r.names.empty() || r.names.size() > 2) return -1;
    // The locale is only a fallback. If it matches no language, r.lang stays null and t1_prepare
    // tries the known languages in turn; explicit_map is left alone, since the user chose no map.
    if (!r.lang && lang_env) {
        r.lang = t1_language_for_locale(lang_env);
        if (r.lang) r.maps->sample_code = r.lang->sample;
    }
    // This setting lives outside r. t1_convert_args puts it back to its default at the end, or -F
    // would carry over into the next conversion.
    if (r.o.force_unicode) t1_forced_cmap().unicode = true;
    return 0;
}

// Opens the input and builds all that the outline passes need. It expects a run that t1_parse_args
// accepted, since it reads names[0] without a test. Returns -1 on failure, and t1_finish must
// still be called then.
int t1_prepare(t1_run& r)
{
    // Clears what an earlier conversion may have left in the front ends and the trace, before the
    // new input is opened.
    bdf_reset();
    ttf_reset();
    t1_trace_reset();
    t1_trace_vectorize(r.o.vectorize);
    const std::string& input = r.names[0];
    size_t dot = input.rfind('.');
    std::string suffix = dot == std::string::npos ? "" : input.substr(dot + 1);
    // Without -p the suffix decides, compared in lower case. The first match stays because r.fe is
    // tested each time round, and an unknown or absent suffix falls back to the first entry.
    if (!r.fe) {
        std::string low = suffix;
        for (char& c : low) c = (char)std::tolower((unsigned char)c);
        for (const t1_frontend* fe : kFrontends)
            for (const char* s : fe->suffixes)
                if (!r.fe && s && low == s) r.fe = fe;
        if (!r.fe) r.fe = kFrontends[0];
    }
    if (r.fe->open(input.c_str(), r.fe_arg.c_str()) < 0) return -1;
    r.out_base = r.names.size() > 1 ? r.names[1] : input;
    // With a single name the output is called after the input, less its suffix. This comparison is
    // exact in case, unlike the one that picks the front end, and a suffix the front end does not
    // list stays in the name.
    if (r.names.size() == 1 && dot != std::string::npos)
        for (const char* s : r.fe->suffixes)
            if (s && suffix == s) r.out_base = input.substr(0, dot);

    int32_t n = r.fe->glyph_count();
    if (n < 0) return -1;
    r.cv.glyphs.clear();
    r.cv.glyphs.resize((size_t)n);
    std::vector<t1_glyph>& g = r.cv.glyphs;
    int nrc = r.fe->glyph_names(g);
    if (nrc < 0) return -1;
    // A result of 1 means the font carries no names; they are then made up from the encoding
    // further down.
    r.no_names = nrc == 1;
    // The glyph number makes the replacement name distinct: a bad name on glyph 7 becomes "_b_7".
    for (size_t i = 0; i < g.size(); ++i)
        if (!valid_name(g[i].name)) g[i].name = "_b_" + std::to_string(i);
    if (!r.no_names) {
        // The names earlier glyphs ended up with: a repeat is renamed.
        std::unordered_set<std::string> earlier;
        for (size_t k = 0; k < g.size(); ++k) {
            // The first holder keeps its name: for A, B, A the third glyph becomes "_d_2". The new
            // name goes into the set too, so a later glyph that really is called "_d_2" is renamed
            // in its turn.
            if (k > 0 && earlier.count(g[k].name)) g[k].name = "_d_" + std::to_string(k);
            earlier.insert(g[k].name);
        }
        assign_by_name(r, 0);
    }
    if (r.lang) {
        // A chosen language offers up to three maps, ended by a null entry. They are tried until
        // the front end returns 0; a map that cannot be run fails the conversion.
        for (int which = 0; which < 3 && r.lang->init[which]; ++which) {
            int rc = run_encoding(r, *r.lang, which);
            if (rc == -2) return -1;
            if (rc == 0) break;
        }
    } else {
        // With no language chosen, only the first map of each known language is tried.
        for (size_t i = 0; i < t1_nlanguages; ++i) {
            int rc = run_encoding(r, t1_languages[i], 0);
            if (rc == -2) return -1;
            if (rc == 0) break;
        }
    }
    const t1_map& map = r.maps->map;
    if (r.no_names) {
        // The names so far are placeholders. They are emptied so that the loop at the end of this
        // block can tell which glyphs got a name from their code.
        for (t1_glyph& x : g) x.name.clear();
        if (r.encoding_kind == 0) {
            // Kind 0 takes the code itself as the index of the name. A glyph under several codes
            // keeps the name of the highest: one at both 32 and 160 ends as "nbspace". Glyph 0 is
            // skipped, as it becomes ".notdef" below.
            for (int k = 0; k < 256; ++k)
                if (r.enc[k] > 0 && (size_t)r.enc[k] < g.size()) g[(size_t)r.enc[k]].name = kCodeNames[k];
        } else if (r.encoding_kind == 1) {
            // Kind 1 goes through the map: each Unicode value below 256 is turned into a code, and
            // both the glyph and its name are looked up under that code.
            for (int32_t u = 0; u < 256; ++u) {
                int32_t c = t1_unicode_code(map, u);
                if (c < 0 || c > 255) continue;
                int32_t gi = r.enc[c];
                if (gi > 0 && (size_t)gi < g.size()) g[(size_t)gi].name = kCodeNames[c];
            }
        }
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].name.empty()) g[i].name = "_d_" + std::to_string(i);
    }
    // The second pass comes after missing names were made up and before the loop below replaces
    // every remaining -1, since assign_by_name fills only codes that hold -1.
    assign_by_name(r, 1);
    for (int32_t k = 0; k < 1024; ++k) {
        if (r.enc[k] != -1) continue;
        if (r.encoding_kind == 0 && !r.o.force_unicode) { r.enc[k] = 0; continue; }
        int32_t u = map.uni[k];
        r.enc[k] = 0;
        if (u == -1 || k == 0) continue;
        // A code without a glyph borrows from the nearest lower code with the same Unicode value.
        // If uni[160] and uni[32] are both 32, code 160 gets the glyph of 32. Lower codes are
        // already settled, so no -1 can be copied, and after this loop none is left in the table.
        for (int32_t j = k - 1; j >= 0; --j)
            if (map.uni[j] == u) { r.enc[k] = r.enc[j]; break; }
    }
    // Only the first 256 codes count here, and the highest one wins when a glyph has several.
    for (int32_t k = 0; k < 256; ++k)
        if (r.enc[k] >= 0 && (size_t)r.enc[k] < g.size()) g[(size_t)r.enc[k]].code = k;
    // These two names are set by position, whatever the font says. The forced names follow and may
    // replace ".null", but they skip glyph 0, so that one stays ".notdef".
    if (!g.empty()) g[0].name = ".notdef";
    if (g.size() > 1) g[1].name = ".null";
    for (int32_t k = 0; k < 1024; ++k)
        if (r.enc[k] > 0 && (size_t)r.enc[k] < g.size() && !r.maps->forced_names[k].empty())
            g[(size_t)r.enc[k]].name = r.maps->forced_names[k];
    if (r.fe->glyph_metrics(g) < 0) return -1;
    r.fe->font_metrics(r.fm);
    // The scale below divides by this value.
    if (r.fm.units_per_em == 0) return -1;
    r.cv.units_per_em = r.fm.units_per_em;
    double scale = r.cv.opt.transform ? 1000.0 / r.fm.units_per_em : 1.0;
    int32_t sc = r.maps->sample_code;
    // The scale has to be set before the sample glyph is measured, because t1_scale_round works
    // with it. It is set again below, once the final value is known.
    t1_set_scale(scale);
    if (r.o.target_height != 0 && sc > 0 && sc < 1024) {
        int32_t gi = r.enc[sc];
        if (gi >= 0 && (size_t)gi < g.size()) {
            int32_t h = t1_scale_round(g[(size_t)gi].box[3]);
            // The scale is only ever enlarged. With a target of 700 and a sample top of 500 it
            // grows by 1.4; a sample already at 700 or more changes nothing, and h > 0 guards the
            // division.
            if (h > 0 && h < r.o.target_height) scale *= (double)r.o.target_height / h;
        }
    }
    r.cv.scale = scale;
    t1_set_scale(scale);
    bool notdef_used = false;
    std::vector<bool> used(g.size(), r.o.all_glyphs);
    // All 1024 codes count, so a glyph reachable only above 255 is converted too, and -a has
    // already marked the rest. The later passes skip glyphs without this flag.
    for (int32_t k = 0; k < 1024; ++k)
        if (r.enc[k] >= 0 && (size_t)r.enc[k] < g.size()) used[(size_t)r.enc[k]] = true;
    for (size_t i = 0; i < g.size(); ++i) {
        if (!notdef_used && g[i].name == ".notdef") used[i] = true, notdef_used = true;
        if (used[i]) g[i].flags |= T1_GF_USED;
    }
    return 0;
}

// Releases what the conversion held outside r. It also runs after a failed step, possibly before a
// front end was picked, hence the test of r.fe.
void t1_finish(t1_run& r)
{
    if (r.fe) r.fe->close();
    t1_trace_vectorize(false);
    ttf_release();
    bdf_reset();
}

namespace {

// The local time laid out as ctime does, but without the newline at the end. An empty string if
// the time cannot be broken down or formatted.
std::string now_ctime()
{
    time_t t = time(nullptr);
    char buf[32];
    struct tm tmv;
    if (!localtime_r(&t, &tmv) || !strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tmv)) return "";
    return buf;
}

void dr_append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Appends printf-style text of any length by formatting twice: once to measure, once to write. A
// result that is empty or an error adds nothing.
void dr_append(std::string& out, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The first vsnprintf uses up ap, so the second needs a copy made beforehand.
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n > 0) {
        size_t at = out.size();
        // One byte more than the text, because vsnprintf also writes a closing zero; the last
        // resize cuts it off again.
        out.resize(at + (size_t)n + 1);
        vsnprintf(out.data() + at, (size_t)n + 1, fmt, again);
        out.resize(at + (size_t)n);
    }
    va_end(again);
}

// One glyph through the outline passes, each checked: closing, smoothing
// (when on), integer conversion.
int glyph_passes(const t1_options& o, t1_glyph& x)
{
    if (t1_close_paths(x) < 0 || t1_path_check(x.first) < 0) return -1;
    if (o.smooth) {
        t1_split_extrema(x);
        if (t1_path_check(x.first) < 0) return -1;
        t1_split_zigzags(x);
        if (t1_path_check(x.first) < 0) return -1;
        if (t1_force_concise(x) < 0 || t1_path_check(x.first) < 0) return -1;
        t1_straighten(x);
        if (t1_path_check(x.first) < 0) return -1;
    }
    if (t1_path_to_int(x) < 0 || t1_path_check(x.first) < 0) return -1;
    if (o.smooth) {
        t1_smooth_int(x);
        if (t1_path_check(x.first) < 0) return -1;
    }
    return 0;
}

// Every used glyph's outline, drawn by the front end and taken through the
// outline passes.
int convert_outlines(t1_run& r)
{
    std::vector<t1_glyph>& g = r.cv.glyphs;
    for (size_t i = 0; i < g.size(); ++i) {
        t1_glyph& x = g[i];
        if (!(x.flags & T1_GF_USED)) continue;
        x.scaled_width = t1_scale_round(x.width);
        // A glyph without an outline, such as a space, has no path to draw. It keeps its width,
        // and the float flag is cleared by hand because the integer conversion is skipped.
        if (x.outline_size == 0) {
            x.flags = (int16_t)(x.flags & ~T1_GF_FLOAT);
            continue;
        }
        r.fe->glyph_path((int32_t)i, g);
        if (glyph_passes(r.cv.opt, x) < 0) return -1;
    }
    return 0;
}

// The font-wide passes after every outline is in integers: the italic
// angle, the hint values and stems (or the font's own box), the width
// correction and the reversal of contours.
int font_passes(t1_run& r)
{
    t1_conv& cv = r.cv;
    double angle = r.fm.italic_angle;
    // An angle steeper than 45 degrees either way is treated as no slant. make_header reads this
    // value, not the font's own, so the header has to be built after this pass.
    cv.fh.italic_angle = (angle < -45 || angle > 45) ? 0 : angle;
    if (cv.opt.hints) {
        // Stems are found glyph by glyph after the blue zones, and the statistics come after the
        // last glyph because they cover the whole font.
        t1_find_blues(cv);
        for (t1_glyph& x : cv.glyphs)
            if ((x.flags & T1_GF_USED) && t1_find_stems(cv, x) < 0) return -1;
        t1_stem_stats(cv);
    } else {
        for (int k = 0; k < 4; ++k) cv.fh.bbox[k] = t1_scale_round(r.fm.bbox[k]);
    }
    // Must come before t1_correct_width, which is handed cv with its options: a fixed-pitch font
    // is to keep its equal widths even under -w.
    if (r.fm.fixed_pitch) cv.opt.correct_width = false;
    t1_correct_width(cv);
    if (cv.opt.reverse)
        for (t1_glyph& x : cv.glyphs)
            if ((x.flags & T1_GF_USED) && x.first && (t1_reverse_glyph(x) < 0 || t1_path_check(x.first) < 0))
                return -1;
    return 0;
}

// Where the three streams of a conversion go.
struct dr_streams {
    bool charstrings = true;  // the font stream is not the null device
    bool afm = false, enc = false;
    bool afm_to_side = false, enc_to_side = false;  // "standard output" of an output name "-"
};

// With an ordinary output name each stream follows its own switch. The name "-" leaves room for
// one: metrics if -A was given or 'a' was switched on last, encoding if 'e' was last, otherwise
// the font.
dr_streams choose_streams(const t1_run& r)
{
    dr_streams s;
    if (r.out_base != "-") {
        s.charstrings = r.o.gen_font;
        s.afm = r.o.gen_afm;
        s.enc = r.o.gen_enc;
        return s;
    }
    s.charstrings = false;
    if (r.o.afm_stdout || r.o.last_on == 'a') s.afm = s.afm_to_side = true;
    else if (r.o.last_on == 'e') s.enc = s.enc_to_side = true;
    else s.charstrings = true;
    return s;
}

// The front end's kerning callback has no parameter for the conversion, so it is passed through
// this variable. afm_text sets it just around the call, and two conversions must not report pairs
// at the same time.
t1_conv* kern_target = nullptr;  // the conversion whose pairs the front end reports

int add_kern_pair(int32_t left, int32_t right, int32_t value)
{
    return t1_add_kern(*kern_target, left, right, value);
}

// The metrics file of the used glyphs, with the kerning the front end
// reports: 0, or -1 when kerning fails.
int afm_text(t1_run& r, const t1_font_header& h, std::string& out)
{
    const t1_conv& cv = r.cv;
    int used = 0, outside = 0;
    for (const t1_glyph& x : cv.glyphs)
        if (x.flags & T1_GF_USED) ++used, outside += x.code == -1;
    out += "StartFontMetrics 4.1\n";
    dr_append(out, "FontName %s%s\n", h.ps_name.c_str(), h.suffix.c_str());
    dr_append(out, "FullName %s\n", h.full_name.c_str());
    dr_append(out, "Notice %s\n", h.notice.c_str());
    out += "EncodingScheme FontSpecific\n";
    dr_append(out, "FamilyName %s\n", h.family_name.c_str());
    dr_append(out, "Weight %s\n", h.weight.c_str());
    dr_append(out, "Version %s\n", h.version.c_str());
    dr_append(out, "Characters %d\n", used);
    dr_append(out, "ItalicAngle %.1f\n", h.italic_angle);
    dr_append(out, "Ascender %d\n", t1_scale_round(r.fm.ascender));
    dr_append(out, "Descender %d\n", t1_scale_round(r.fm.descender));
    dr_append(out, "UnderlineThickness %d\n", h.underline_thickness);
    dr_append(out, "UnderlinePosition %d\n", h.underline_position);
    dr_append(out, "IsFixedPitch %s\n", h.fixed_pitch ? "true" : "false");
    dr_append(out, "FontBBox %d %d %d %d\n", cv.fh.bbox[0], cv.fh.bbox[1], cv.fh.bbox[2], cv.fh.bbox[3]);
    // t1_prepare leaves glyph 0 under codes without a glyph of their own, so all 256 codes count
    // as entries. Used glyphs with no code are added: three of them make 259.
    dr_append(out, "StartCharMetrics %d\n", 256 + outside);
    for (int k = 0; k < 256; ++k) {
        int32_t gi = r.enc[k];
        if (gi >= 0 && (size_t)gi < cv.glyphs.size() && (cv.glyphs[(size_t)gi].flags & T1_GF_USED))
            t1_afm_char(cv, out, k, gi);
    }
    for (size_t i = 0; i < cv.glyphs.size(); ++i)
        if ((cv.glyphs[i].flags & T1_GF_USED) && cv.glyphs[i].code == -1) t1_afm_char(cv, out, -1, (int)i);
    out += "EndCharMetrics\n";
    kern_target = &r.cv;
    // A front end may leave kerning null, which counts as no pairs. Reported pairs go into r.cv,
    // the object cv refers to, so t1_afm_kern below can write them.
    int rc = r.fe->kerning ? r.fe->kerning(r.cv.glyphs, add_kern_pair) : 0;
    kern_target = nullptr;
    if (rc < 0) return -1;
    t1_afm_kern(cv, out);
    out += "EndFontMetrics\n";
    return 0;
}

// The encoding file: each code's glyph by number.
std::string enc_text(const t1_run& r, const t1_font_header& h)
{
    std::string out;
    dr_append(out, "/%s%sEncoding [\n", h.ps_name.c_str(), h.suffix.c_str());
    for (int k = 0; k < 256; ++k) {
        // Glyph 0 stands for an empty code. Other glyphs are named by number in hex, at least four
        // digits: glyph 26 gives /index0x001A.
        if (r.enc[k] != 0) dr_append(out, "/index0x%04X\n", (unsigned)r.enc[k]);
        else out += "/.notdef\n";
    }
    out += "] def\n";
    return out;
}

// A file of the conversion, written beside its name and put in place only
// by commit.
struct dr_file {
    file_stage st;
    int open_write(const std::string& path, const std::string& text)
    {
        file_dest d;
        if (file_dest_find(path.c_str(), &d) < 0 || d.is_dir || st.open(d) < 0) return -1;
        // A short write counts as failure, so a file that lacks part of its text is never
        // committed.
        if (io_write_full64(st.fd(), text.data(), (int64_t)text.size()) != (int64_t)text.size()) return -1;
        return 0;
    }
};

// Gathers the header values from the font metrics, the maps and the options. Underline values are
// scaled here, so the final scale must already be set.
t1_font_header make_header(const t1_run& r)
{
    t1_font_header h;
    h.ps_name = r.fm.ps_name;
    h.suffix = r.maps->suffix;
    h.notice = r.fm.notice;
    h.version = r.fm.version;
    h.full_name = r.fm.full_name;
    h.family_name = r.fm.family_name;
    h.weight = r.fm.weight;
    h.frontend = r.fe->name;
    h.args_text = r.args_text;
    h.creation_date = now_ctime();
    h.italic_angle = r.cv.fh.italic_angle;
    h.fixed_pitch = r.fm.fixed_pitch != 0;
    h.underline_position = t1_scale_round(r.fm.underline_position);
    h.underline_thickness = t1_scale_round(r.fm.underline_thickness);
    // With the option off, -1 is passed in place of the font's own value.
    h.force_bold = r.cv.opt.force_bold ? r.fm.force_bold : -1;
    h.encoding = r.enc;
    return h;
}

// The font program, then the metrics and encoding files the options ask
// for; the files reach their names only when everything succeeded.
int write_outputs(t1_run& r, std::string* program, std::string* side)
{
    dr_streams s = choose_streams(r);
    t1_font_header h = make_header(r);
    h.charstrings = s.charstrings;
    std::string font, afm, enc;
    // The font is built even when another stream was chosen, and its text still goes to program;
    // h.charstrings tells the writer which case it is.
    if (t1_write_font(r.cv, h, &font) < 0) return -1;
    if (s.afm && afm_text(r, h, afm) < 0) return -1;
    if (s.enc) enc = enc_text(r, h);
    dr_file af, ef;
    // Both files are fully written before either is committed, so a failure in writing the second
    // leaves the first one's final name untouched.
    if (s.afm && !s.afm_to_side && af.open_write(r.out_base + ".afm", afm) < 0) return -1;
    if (s.enc && !s.enc_to_side && ef.open_write(r.out_base + ".enc", enc) < 0) return -1;
    mode_t mode = file_user_mode(0);
    if (s.afm && !s.afm_to_side && af.st.commit(mode) != 0) return -1;
    if (s.enc && !s.enc_to_side && ef.st.commit(mode) != 0) return -1;
    // Appended only after the commits, so a step that returns -1 adds nothing to the caller's
    // strings.
    program->append(font);
    if (side) {
        if (s.afm_to_side) side->append(afm);
        if (s.enc_to_side) side->append(enc);
    }
    return 0;
}

}  // namespace

// The font-wide passes start only if every outline was converted, as they work on the integer
// outlines.
int t1_run_passes(t1_run& r)
{
    return convert_outlines(r) == 0 && font_passes(r) == 0 ? 0 : -1;
}

// Runs a whole conversion and returns the font's PostScript name, or an empty string if a step
// fails. The && chain stops at the first failure, and t1_finish follows in either case. side may
// be null if the caller does not want that text.
std::string t1_convert_args(const std::vector<std::string>& argv, const char* lang, int in_fd,
                            std::string* program, std::string* side)
{
    std::string name;
    try {
        t1_run r;
        t1_set_input_fd(in_fd);
        if (t1_parse_args(argv, lang, r) == 0 && t1_prepare(r) == 0 && t1_run_passes(r) == 0 &&
            write_outputs(r, program, side) == 0)
            name = r.fm.ps_name;
        t1_finish(r);
    } catch (const std::bad_alloc&) {
        // r was destroyed when the exception left the try block, so t1_finish cannot be used; the
        // state kept outside r is cleared directly.
        name.clear();
        ttf_release();
        t1_trace_vectorize(false);
        bdf_reset();
    }
    // Both settings outlive r, so they are undone on success and failure alike, or the next
    // conversion would start with them.
    t1_set_input_fd(-1);
    t1_forced_cmap() = t1_cmap_force{};
    return name;
}

// Converts one plane of a font through the same path as a command line. The empty first entry
// stands for the program name, which the parser skips; "-G a" turns the metrics file off, and
// plane 1 becomes "-l plane+1". The null language means no locale is consulted.
std::string t1_convert_font(int plane, int in_fd, std::string* program)
{
    std::vector<std::string> argv = {"", "-e", "-G", "a", "-l", "plane+" + std::to_string(plane), "font.ttf", "font"};
    return t1_convert_args(argv, nullptr, in_fd, program);
}
