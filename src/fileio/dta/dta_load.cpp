// The .dta loader: the whole-file read, the subset read (some variables,
// some observations) and the repairs that files of old releases need.
#include "fileio/dta/dta_load.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/segments.h"
#include "data/sort.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"
#include "fileio/dta/dta_old_text.h"

namespace {

void print_data_label(const char* label)
{
    if (!label[0]) return;
    out_level_scope lv(OUT_TEXT);
    out_text("(");
    out_text(label);
    out_text(")\n");
}

// The message of a bad long-string reference: kind 1 not yet defined, 2 a
// non-strL variable, 3 observation or variable 0. Returns 688.
int32_t report_strl_crosslink(int kind)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(".dta file corrupt\n");
    for (const char* line :
         {"{p 4 4 2}", "The strL component of the file is corrupt.", "Either the file was incorrectly constructed or",
          "it became corrupted since it was written.", "In case the file was incorrectly constructed,",
          "the technical description of the problem is that", "there was an attempt to crosslink a {bf:strl} to"}) {
        out_ovtx(line);
        out_ovtx("\n");
    }
    switch (kind) {
    case 1:
        out_ovtx("another {bf:strl}\n");
        out_ovtx("that had not yet been defined.\n");
        break;
    case 2: out_ovtx("a non-strl variable.\n"); break;
    default: out_ovtx("observation or variable 0.\n"); break;
    }
    out_ovtx("{p_end}\n");
    return 688;
}

// The strL variables that are still file references become strL cells.
void retag_strls(dsadf* ds, const dta_strl_list* list)
{
    if (!list) return;
    for (int32_t e = 0; e < list->count; ++e) ds_var_set_code(ds, static_cast<uint32_t>(list->vars[e]), ST_STRL);
}

// Every strL variable of the dataset (however the types reader coded it)
// holds file references while the records are read.
void tag_strls_as_refs(dsadf* ds)
{
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (ds_var_type(ds, v) == ST_STRL) ds_var_set_code(ds, v, ST_STRL_FILEREF);
}

void swap_records(const dta_swapper& sw, dsadf* ds, uint32_t o0, uint32_t n)
{
    if (sw.n == 0) return;
    for (uint32_t o = o0; o < o0 + n; ++o) dta_swap_record(&sw, ds_record_ptr(ds, o));
}

// Before the records of a whole-record read are added: when the file's
// records are the store's records byte for byte (same byte order, the same
// cells at the same offsets), the store keeps them back to back, so that
// each segment's records are read from the file straight into the segment,
// without a copy through the file's buffer. Otherwise the records keep the
// store's usual spacing and move one at a time.
int32_t pack_for_file(dsadf* ds, const dta_swapper& sw)
{
    if (sw.n != 0) return 0;
    int64_t off = 0;
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (ds_var_offset(ds, v) != off) return 0;
        off += ds_type_width(ds_var_type(ds, v));
    }
    if (static_cast<uint64_t>(off) != ds_get_lrec(ds)) return 0;
    return ds_pack_width(ds);
}

// Resolves the references of the strL cells in file order: a cell that
// owns its string reads the next block, an earlier reference shares the
// string of that cell.
int32_t resolve_strls(io_bfile* f, dta_hdr* h, dsadf* ds, const dta_strl_list* list)
{
    const uint32_t N = static_cast<uint32_t>(h->N);
    const uint32_t K = ds_K;
    const bool blocks = h->release >= 117;
    for (uint32_t o = 1; o <= N; ++o) {
        for (int32_t e = 0; e < list->count; ++e) {
            const uint32_t v = static_cast<uint32_t>(list->vars[e]);
            char* cell = ds_cell_ptr(ds, v, o);
            uint32_t rv, ro;
            dta_cell_get_vo(cell, h->release, &rv, &ro);
            if (rv == v && ro == o && blocks) {
                if (int32_t rc = dta_read_gso_into_cell(f, h, v, o)) return rc;
                continue;
            }
            memset(cell, 0, 8);  // the reference is read: an empty cell for now
            if (rv == 0 && ro == 0) continue;
            if (rv == 0 || ro == 0) return report_strl_crosslink(3);
            if (!blocks) return dta_msg_strl_not_found(rv, ro);
            if (ro < o || (ro == o && rv < v)) {
                if (rv > K || ds_var_type(ds, rv) != ST_STRL_FILEREF) return report_strl_crosslink(2);
                if (int status = ds_strl_copy_vo(ds, v, o, rv, ro)) return err_dsa_rc(status);
                continue;
            }
            return report_strl_crosslink(1);
        }
        poll_counter += 1;
        if (poll_counter >= poll_every_slow) util_poll_events();
    }
    return 0;
}

// The values of the strL section after the data, when nothing of it is
// loaded: releases from 117 hold it here.
int32_t strls_after_data_unused(io_bfile* f, dta_hdr* h, bool file_has_strls)
{
    if (h->release < 117) return 0;
    return file_has_strls ? dta_skip_strls(f, h) : dta_read_strls_empty(f, h);
}

// The value labels, then for release 116 the empty strL section that
// follows them, and the end of the file.
int32_t tail_sections(io_bfile* f, dta_hdr* h, int used_only, int none)
{
    if (int32_t rc = dta_read_vlabels(f, h, used_only, none)) return rc;
    if (h->release < 117)
        if (int32_t rc = dta_read_strls_empty(f, h)) return rc;
    return dta_read_end(f, h);
}

// The records of observations first..last, each kept when the caller's
// test holds (keep null: every one), with the strL cells filled by the
// filtered reader (r may be null when no strL is loaded). rec_in is a
// scratch record of the file's width when the file's records are
// compacted to the kept variables (copy runs in runs), else null.
struct copy_run {
    int32_t from, to, len;
};

int32_t read_filtered(io_bfile* f, dsadf* ds, int64_t fwidth, int32_t first, int32_t last, const dta_obs_filter* keep,
                      const dta_swapper& sw, dta_ds2* r, const std::vector<copy_run>* runs, char* rec_in)
{
    const uint32_t n = static_cast<uint32_t>(last - first + 1);

    // Every observation kept and no strL to fill: all at once.
    if (!keep && !r) {
        if (!runs)
            if (int32_t rc = pack_for_file(ds, sw)) return rc;
        if (int32_t rc = ds_add_obs(ds, n, 0)) return rc;
        if (!runs) {
            if (int32_t rc = dta_read_records(f, ds, 1, n, fwidth)) return rc;
            swap_records(sw, ds, 1, n);
            return 0;
        }
        for (uint32_t j = 1; j <= n; ++j) {
            if (int32_t rc = dta_read(f, rec_in, fwidth)) return rc;
            char* rec = ds_record_ptr(ds, j);
            for (const copy_run& c : *runs) memcpy(rec + c.to, rec_in + c.from, static_cast<size_t>(c.len));
            if (sw.n) dta_swap_record(&sw, rec);
            util_poll_tick();
        }
        return 0;
    }

    if (!keep)
        if (int32_t rc = ds_reserve(ds, 0, 0, n)) return rc;
    // Observation j is added only when a record is about to be read into
    // it, so that a dataset as large as the limit allows can be kept whole.
    uint32_t j = 1, slots = 0;  // the dataset starts without observations
    for (int32_t i = first; i <= last; ++i) {
        if (slots < j) {
            if (int32_t rc = ds_add_obs(ds, 1, 0)) return rc;
            ++slots;
        }
        char* rec = ds_record_ptr(ds, j);
        if (runs) {
            if (int32_t rc = dta_read(f, rec_in, fwidth)) return rc;
            for (const copy_run& c : *runs) memcpy(rec + c.to, rec_in + c.from, static_cast<size_t>(c.len));
        } else {
            if (int32_t rc = dta_read_records(f, ds, j, 1, fwidth)) return rc;
        }
        if (sw.n) dta_swap_record(&sw, rec);
        if (r)
            if (int32_t rc = dta_ds2_load_obs(r, i, static_cast<int32_t>(j))) return rc;
        if (!keep || keep->keep(keep->arg, j)) {
            ++j;
        } else if (r) {
            dta_ds2_forget_obs(r);
        }
        util_poll_tick();
    }
    // An observation read last and not kept goes.
    if (slots >= j) ds_trunc_obs_raw(ds, j - 1);
    return 0;
}

// The data of a filtered load: observations first..last of the file's N
// records of width bytes, those the caller's test keeps (keep null: all).
// The file's strL variables are in file_strls, the loaded ones in loaded;
// sel and nsel name the kept file variables (sel null: all of them), runs
// and rec_in compact a file record to them (null: records kept whole).
struct filtered_data {
    int64_t N;
    int64_t width;
    int32_t first, last;
    const dta_obs_filter* keep;
    bool none_kept;  // no observation or no variable: the records are passed over
    const dta_swapper* sw;
    const dta_strl_list* file_strls;
    const dta_strl_list* loaded;
    const int32_t* sel;
    int32_t nsel;
    const std::vector<copy_run>* runs;
    char* rec_in;
};

// The data section of a filtered load and the strL section after it.
int32_t read_data_filtered(io_bfile* f, dta_hdr* h, dsadf* ds, const filtered_data& d)
{
    const bool file_has_strls = d.file_strls->count > 0;
    if (d.none_kept) {
        if (int32_t rc = dta_read_data_open(f, h)) return rc;
        if (int32_t rc = dta_skip_items(f, d.N, d.width)) return rc;
        if (int32_t rc = dta_read_data_close(f, h)) return rc;
        retag_strls(ds, d.loaded);
        return strls_after_data_unused(f, h, file_has_strls);
    }
    if (d.loaded->count == 0) {
        if (int32_t rc = dta_read_data_open(f, h)) return rc;
        if (int32_t rc = dta_skip_items(f, d.first - 1, d.width)) return rc;
        if (int32_t rc = read_filtered(f, ds, d.width, d.first, d.last, d.keep, *d.sw, nullptr, d.runs, d.rec_in))
            return rc;
        if (int32_t rc = dta_skip_items(f, d.N - d.last, d.width)) return rc;
        if (int32_t rc = dta_read_data_close(f, h)) return rc;
        return strls_after_data_unused(f, h, file_has_strls);
    }
    retag_strls(ds, d.loaded);
    int32_t rc = 0;
    dta_ds2* r = dta_ds2_open(f, h, d.sel, d.nsel, d.file_strls, d.loaded, d.first, d.last, d.width, &rc);
    if (!r) return rc;
    rc = read_filtered(f, ds, d.width, d.first, d.last, d.keep, *d.sw, r, d.runs, d.rec_in);
    if (rc) {
        dta_ds2_release(r);
        return rc;
    }
    return dta_ds2_finish(f, r);
}

// Reads a descriptor section of which only the kept variables' entries are
// stored: skip[i] entries pass before the i-th kept one, keep(i) reads
// that one, and skip[nsel] entries follow the last.
template <class Keep>
int32_t read_kept_entries(io_bfile* f, dta_hdr* h, int32_t (*open)(io_bfile*, dta_hdr*),
                          int32_t (*skip_n)(io_bfile*, dta_hdr*, int64_t), int32_t (*close)(io_bfile*, dta_hdr*),
                          const std::vector<int64_t>& skip, int32_t nsel, Keep keep)
{
    if (int32_t rc = open(f, h)) return rc;
    for (int32_t i = 0; i < nsel; ++i) {
        if (int32_t rc = skip_n(f, h, skip[i])) return rc;
        if (int32_t rc = keep(i)) return rc;
    }
    if (int32_t rc = skip_n(f, h, skip[nsel])) return rc;
    return close(f, h);
}

// ---- The whole-file load ----------------------------------------------------------------

int32_t load_whole(io_bfile* f, dta_hdr* h, const dta_load_opts& opts)
{
    dm_clear_data(true);
    dsadf* ds = ds_current;
    if (!ds) return err_rc(909);
    if (h->K > 0 && static_cast<uint32_t>(h->K) > ds_maxvar) return err_rc(900);

    int64_t width = 0;
    if (int32_t rc = dta_read_types_add_vars(f, h, &width)) return rc;
    const int32_t K = static_cast<int32_t>(ds_K);
    if (h->release < 118) dta_old_label_to_utf8(h->label, sizeof h->label);
    ds_set_datalabel(h->label);
    print_data_label(h->label);

    if (int32_t rc = dta_read_varnames(f, h, ds_nam)) return rc;
    if (int32_t rc = dta_read_sortlist(f, h, ds_srt)) return rc;
    if (int32_t rc = dta_read_formats(f, h, K, ds_fmt)) return rc;
    if (int32_t rc = dta_read_vlnames(f, h, ds_lbl)) return rc;
    if (int32_t rc = dta_read_varlabels(f, h)) return rc;
    if (int32_t rc = dta_read_chars(f, h, 0, 0)) return rc;
    ds_mirrors_refresh(ds);

    tag_strls_as_refs(ds);
    const dta_strl_list_ptr owner(dta_strl_list_new(ST_STRL_FILEREF, 1, K, 0));
    const dta_strl_list* list = owner.get();
    if (!list) return err_rc(909);
    const bool has_strls = list->count > 0;

    dta_swapper sw;
    if (int32_t rc = dta_swapper_build(&sw, h, K, ds_typ)) return rc;
    const uint32_t N = h->N > 0 ? static_cast<uint32_t>(h->N) : 0;
    // The data section must hold N records: a count the rest of the file
    // cannot hold is refused before memory is taken for it.
    if (int32_t rc = dta_check_room(f, N, width)) return rc;

    if (!opts.obs) {
        if (int32_t rc = dta_read_data_open(f, h)) return rc;
        if (N > 0) {
            if (int32_t rc = pack_for_file(ds, sw)) return rc;
            if (int32_t rc = ds_add_obs(ds, N, 0)) return rc;
            if (int32_t rc = dta_read_records(f, ds, 1, N, width)) return rc;
            swap_records(sw, ds, 1, N);
        }
        if (int32_t rc = dta_read_data_close(f, h)) return rc;
        if (has_strls) {
            if (h->release >= 117)
                if (int32_t rc = dta_read_strls_open(f, h)) return rc;
            if (int32_t rc = resolve_strls(f, h, ds, list)) return rc;
            if (h->release >= 117)
                if (int32_t rc = dta_read_strls_close(f, h)) return rc;
            retag_strls(ds, list);
        } else if (h->release >= 117) {
            if (int32_t rc = dta_read_strls_empty(f, h)) return rc;
        }
    } else {
        int32_t first = 1, last = h->N;
        bool test = false;
        if (int32_t rc = opts.obs->prepare(opts.obs->arg, h->N, &first, &last, &test)) return rc;
        first = std::max(first, 1);  // a range past the file's ends is cut to them
        last = std::min(last, h->N);
        const filtered_data d{.N = N,
                              .width = width,
                              .first = first,
                              .last = last,
                              .keep = test ? opts.obs : nullptr,
                              .none_kept = N == 0 || first > last,
                              .sw = &sw,
                              .file_strls = list,
                              .loaded = list,
                              .sel = nullptr,
                              .nsel = K,
                              .runs = nullptr,
                              .rec_in = nullptr};
        if (int32_t rc = read_data_filtered(f, h, ds, d)) return rc;
    }
    return tail_sections(f, h, 0, !opts.value_labels);
}

// ---- The subset load ----------------------------------------------------------------------

// The file's variables the caller chose, in file order, each once.
int32_t choose_vars(const dta_var_choice& choice, const char* names, const uint16_t* types, int32_t K,
                    std::vector<int32_t>* sel)
{
    std::vector<int32_t> asked;
    if (int32_t rc = choice.choose(choice.arg, names, types, K, &asked)) return rc;
    for (int32_t v : asked)
        if (v >= 1 && v <= K) sel->push_back(v);
    std::sort(sel->begin(), sel->end());
    sel->erase(std::unique(sel->begin(), sel->end()), sel->end());
    return 0;
}

int32_t load_subset(io_bfile* f, dta_hdr* h, const dta_load_opts& opts)
{
    dm_clear_data(true);
    dsadf* ds = ds_current;
    if (!ds) return err_rc(909);
    const int32_t K = std::max<int32_t>(h->K, 0);
    const int32_t N = std::max<int32_t>(h->N, 0);

    std::vector<uint16_t> ftypes(static_cast<size_t>(K) + 1, 0);
    int64_t fwidth = 0;
    if (int32_t rc = dta_read_types(f, h, 1, ftypes.data(), &fwidth)) return rc;
    const size_t bufsize = std::max<size_t>({static_cast<size_t>(K) * DS_NAME_SIZE, static_cast<size_t>(fwidth),
                                             static_cast<size_t>(2 * K + 2), 68046});
    std::vector<char> buf(bufsize + 8, 0);
    std::vector<int64_t> foff(static_cast<size_t>(K) + 1, 0);  // offset of each file variable
    for (int32_t v = 1; v < K; ++v) foff[v] = foff[v - 1] + ds_type_width(ftypes[v - 1] ? ftypes[v - 1] : 1);

    if (h->release < 118) dta_old_label_to_utf8(h->label, sizeof h->label);
    print_data_label(h->label);
    if (int32_t rc = dta_read_varnames(f, h, buf.data())) return rc;
    std::vector<int32_t> sel;
    if (int32_t rc = choose_vars(*opts.vars, buf.data(), ftypes.data(), K, &sel)) return rc;
    for (int32_t v : sel) {
        const uint16_t t = ftypes[v - 1];
        const uint16_t code = ds_is_strl(t) ? static_cast<uint16_t>(ST_STRL_FILEREF) : t;
        char fmt[16];
        dm_default_format(fmt, ds_is_strl(t) ? static_cast<uint16_t>(ST_STRL) : code);
        if (int32_t rc = ds_add_var(ds, code, buf.data() + static_cast<size_t>(v - 1) * DS_NAME_SIZE, fmt)) return rc;
    }
    ds_set_datalabel(h->label);
    const int32_t nsel = static_cast<int32_t>(sel.size());

    // The file's strL variables and the selected ones.
    dta_strl_list file_strls{};
    std::vector<int32_t> fstrl_vars;
    for (int32_t v = 1; v <= K; ++v)
        if (ds_is_strl(ftypes[v - 1])) fstrl_vars.push_back(v);
    file_strls.count = static_cast<int32_t>(fstrl_vars.size());
    file_strls.vars = fstrl_vars.empty() ? nullptr : fstrl_vars.data();
    const dta_strl_list_ptr owner(dta_strl_list_new(ST_STRL_FILEREF, 1, nsel, 0));
    const dta_strl_list* loaded = owner.get();
    if (!loaded) return err_rc(909);

    // Entries to skip before each selected variable, and the copy runs that
    // compact a file record to the kept variables.
    std::vector<int64_t> skip(static_cast<size_t>(nsel) + 1, 0);
    std::vector<copy_run> runs;
    {
        int32_t prev = 0;
        int32_t to = 0;
        for (int32_t i = 0; i < nsel; ++i) {
            const int32_t v = sel[i];
            skip[i] = v - prev - 1;
            const int32_t w = ds_type_width(ftypes[v - 1] ? ftypes[v - 1] : 1);
            const int32_t from = static_cast<int32_t>(foff[v - 1]);
            if (!runs.empty() && runs.back().from + runs.back().len == from && runs.back().to + runs.back().len == to)
                runs.back().len += w;
            else
                runs.push_back({from, to, w});
            to += w;
            prev = v;
        }
        skip[nsel] = K - prev;
    }

    // The sort order: the leading sort variables that were kept.
    {
        auto* fsrt = reinterpret_cast<int16_t*>(buf.data());
        if (int32_t rc = dta_read_sortlist(f, h, fsrt)) return rc;
        int16_t* srt = ds_srt;
        int32_t n = 0;
        for (int32_t i = 0; i < K && fsrt[i] && n < nsel; ++i) {
            const auto it = std::lower_bound(sel.begin(), sel.end(), static_cast<int32_t>(fsrt[i]));
            if (it == sel.end() || *it != fsrt[i]) break;
            srt[n++] = static_cast<int16_t>(it - sel.begin() + 1);
        }
        srt[n] = 0;
    }

    // The observations, asked for once the loaded variables exist.
    int32_t first = 1, last = N;
    bool test = false;
    if (opts.obs) {
        if (int32_t rc = opts.obs->prepare(opts.obs->arg, N, &first, &last, &test)) return rc;
        first = std::max(first, 1);  // a range past the file's ends is cut to them
        last = std::min(last, N);
    }

    // Formats, value-label names and variable labels of the kept variables.
    const auto format_of = [&](int32_t i) {
        return dta_read_format(f, h, ds_fmt + static_cast<size_t>(i) * DS_FMT_SIZE);
    };
    const auto vlname_of = [&](int32_t i) {
        return dta_read_vlname(f, h, ds_lbl + static_cast<size_t>(i) * DS_NAME_SIZE);
    };
    const auto varlabel_of = [&](int32_t i) -> int32_t {
        if (int32_t rc = dta_read_varlabel(f, h, buf.data())) return rc;
        ds_set_varlabel(static_cast<uint32_t>(i + 1), buf.data(), nullptr);
        return 0;
    };
    if (int32_t rc = read_kept_entries(f, h, dta_read_formats_open, dta_skip_formats, dta_read_formats_close, skip,
                                       nsel, format_of))
        return rc;
    if (int32_t rc = read_kept_entries(f, h, dta_read_vlnames_open, dta_skip_vlnames, dta_read_vlnames_close, skip,
                                       nsel, vlname_of))
        return rc;
    if (int32_t rc = read_kept_entries(f, h, dta_read_varlabels_open, dta_skip_varlabels, dta_read_varlabels_close,
                                       skip, nsel, varlabel_of))
        return rc;
    if (int32_t rc = dta_read_chars(f, h, 1, 0)) return rc;
    ds_mirrors_refresh(ds);

    dta_swapper sw;
    if (int32_t rc = dta_swapper_build(&sw, h, nsel, ds_typ)) return rc;
    if (int32_t rc = dta_check_room(f, N, fwidth)) return rc;
    const filtered_data d{.N = N,
                          .width = fwidth,
                          .first = first,
                          .last = last,
                          .keep = test ? opts.obs : nullptr,
                          .none_kept = N == 0 || nsel == 0 || first > last,
                          .sw = &sw,
                          .file_strls = &file_strls,
                          .loaded = loaded,
                          .sel = sel.data(),
                          .nsel = nsel,
                          .runs = &runs,
                          .rec_in = buf.data()};
    if (int32_t rc = read_data_filtered(f, h, ds, d)) return rc;
    return tail_sections(f, h, 1, !opts.value_labels);
}

// ---- Old releases ---------------------------------------------------------------------------

void fix_dotted_names()
{
    static const char candidates[] = "_1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    bool renamed = false;
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (!strchr(name, '.')) continue;
        const std::string old = name;
        for (const char* c = candidates; *c; ++c) {
            std::string cand = old;
            std::replace(cand.begin(), cand.end(), '.', *c);
            if (!ds_name_ok(cand.c_str())) continue;
            if (ds_name_index(cand.c_str(), ds_nam, static_cast<int32_t>(ds_K)) > 0) continue;
            {
                out_level_scope lv(OUT_TEXT);
                out_text("Warning:  renamed ");
                out_set_level(OUT_RESULT);
                out_text(old.c_str());
                out_set_level(OUT_TEXT);
                out_text(" to ");
                out_set_level(OUT_RESULT);
                out_text(cand.c_str());
                out_text("\n");
            }
            dm_rename_var(v, cand.c_str());
            renamed = true;
            break;
        }
    }
    if (renamed) dm_note_new_data();
}

void clear_old_sort();

// Whether the observations are still in the order of the sort list.
bool still_sorted()
{
    if (!ds_srt || !ds_srt[0]) return true;
    std::vector<int32_t> keys;
    for (const int16_t* e = ds_srt; *e; ++e) keys.push_back(*e);
    for (uint32_t o = 1; o < ds_N; ++o)
        if (dm_sort_cmp_obs(keys.data(), static_cast<int32_t>(keys.size()), o, o + 1) > 0) return false;
    return true;
}

void fix_old_missing_double()
{
    const double old_mv = 0x1p333;
    dsadf* ds = ds_current;
    if (!ds) return;
    bool sorted_changed = false;
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (ds_typ[v - 1] != ST_DOUBLE_1MV) continue;
        bool changed = false;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            char* cell = ds_cell_ptr(ds, v, o);
            double x;
            memcpy(&x, cell, 8);
            if (x == old_mv) {
                const double mv = MV_SYS;
                memcpy(cell, &mv, 8);
                changed = true;
            }
        }
        if (changed && ds_sort_position(static_cast<int32_t>(v)) >= 0) sorted_changed = true;
    }
    if (sorted_changed) clear_old_sort();
}

// The file's sort order no longer holds once a repair changed values of a
// variable it sorts by: the sort information goes, with a warning.
void clear_old_sort()
{
    if (!ds_srt || !ds_srt[0]) return;
    out_level_scope lv(OUT_TEXT);
    out_text("Warning:  old-format data was sorted by ");
    for (const int16_t* e = ds_srt; *e; ++e) {
        out_text(ds_nam + static_cast<size_t>(*e - 1) * DS_NAME_SIZE);
        out_text(" ");
    }
    out_text("\n");
    out_text("          because of changes in Orvel, the sort information had to be cleared\n");
    out_text("          in this case; you must reissue the sort command if you care\n");
    ds_srt[0] = 0;
}

int32_t fix_old_types()
{
    dsadf* ds = ds_current;
    if (!ds) return 0;
    struct range {
        uint16_t type;
        double lo, hi;
    };
    static const range ranges[] = {{ST_BYTE, DS_BYTE_MIN, DS_BYTE_MAX},
                                   {ST_INT, DS_INT_MIN, DS_INT_MAX},
                                   {ST_LONG, DS_LONG_MIN, DS_LONG_MAX},
                                   {ST_DOUBLE, 0, 0}};
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const uint16_t t = ds_typ[v - 1];
        if (t < ST_DOUBLE_1MV) continue;
        // The ordinary type of the same width, or for an integer type whose
        // values do not all fit, the narrowest wider one that holds them.
        uint16_t target = static_cast<uint16_t>(t - (ST_DOUBLE_1MV - ST_DOUBLE));
        if (target == ST_BYTE || target == ST_INT || target == ST_LONG) {
            double lo = 0, hi = 0;
            for (uint32_t o = 1; o <= ds_N; ++o) {
                const double x = ds_cell_decode_num(t, ds_cell_ptr(ds, v, o));
                if (x >= MV_SYS) continue;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            size_t i = target == ST_BYTE ? 0 : target == ST_INT ? 1 : 2;
            while (ranges[i].type != ST_DOUBLE && (lo < ranges[i].lo || hi > ranges[i].hi)) ++i;
            target = ranges[i].type;
        }
        if (ds_type_width(target) == ds_type_width(t)) {
            for (uint32_t o = 1; o <= ds_N; ++o) {
                char* cell = ds_cell_ptr(ds, v, o);
                ds_cell_encode_num(target, ds_cell_decode_num(t, cell), cell);
            }
            ds_var_set_code(ds, v, target);
        } else if (int32_t rc = dm_recast_var(v, target, ds_N)) {
            return rc;
        }
    }
    ds_mirrors_refresh(ds);
    return 0;
}

// Repairs after loading files of old releases: texts of a single-byte
// character set into UTF-8 (below 118), names with '.' (below release 107), the old double missing value 2^333 (below 108) and the
// interim single-missing storage codes (below 112), which get their
// ordinary types, a variable whose values do not fit promoted.
int32_t repair_old_release(const dta_hdr& h)
{
    if (h.release < 118) {
        bool sort_key_changed = false;
        if (int32_t rc = dta_old_text_to_utf8(&sort_key_changed)) return rc;
        if (sort_key_changed && !still_sorted()) clear_old_sort();
        dm_note_new_data();
    }
    if (h.release < 107) fix_dotted_names();
    if (h.release < 108) fix_old_missing_double();
    if (h.release < 112) {
        if (int32_t rc = fix_old_types()) return rc;
        dm_note_new_data();  // the repairs are part of loading, not changes
    }
    return 0;
}

// Closes the file; a failure empties the dataset.
int32_t finish_load(io_bfile* f, int32_t rc)
{
    if (rc) io_bf_set_noisy(f, 0);
    const int32_t crc = io_bf_close(f);
    if (!rc) rc = crc;
    if (rc) dm_clear_data(true);
    return rc;
}

}  // namespace

int32_t dta_load(const char* path, const dta_load_opts& opts, dta_load_result* result)
{
    *result = dta_load_result{};
    int32_t rc = 0;
    io_bfile* f = io_bf_open(path, 0, IO_BUFSIZE_DATA, 1, &rc);
    if (!f) return rc ? rc : 601;
    // Refused with the data in memory as they were.
    if ((rc = dta_check_seekable(f))) {
        io_bf_close(f);
        return rc;
    }
    dta_hdr h;
    dta_hdr_init_read(&h);
    // A file whose variables' names, formats or value-label names, or whose
    // value-label sets' names, are invalid is refused with the dataset in
    // memory as it was. Any other
    // failure empties it, except a header that a subset load cannot read.
    rc = dta_read_header(f, &h);
    const bool header_failed = rc != 0;
    bool bad_descriptor = false;
    if (!rc) rc = dta_check_descriptors(f, &h, opts.value_labels, &bad_descriptor);
    if (rc) {
        io_bf_set_noisy(f, 0);
        io_bf_close(f);
        if (!bad_descriptor && !(header_failed && opts.vars)) dm_clear_data(true);
        return rc;
    }
    rc = finish_load(f, opts.vars ? load_subset(f, &h, opts) : load_whole(f, &h, opts));
    if (rc) return rc;
    dm_note_new_data();
    result->loaded = true;
    memcpy(result->timestamp, h.timestamp, sizeof result->timestamp);
    return repair_old_release(h);
}
