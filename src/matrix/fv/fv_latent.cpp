// The latent-variable name list and the found-names lists.
#include "matrix/fv/fv_latent.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"

namespace fvl {

namespace {

// One list serves the whole program. Callers number names from 1, so number k is element k - 1.
struct lv_state {
    bool made = false;
    int capital = 1;
    int32_t capacity = 0;
    std::vector<std::string> names;
};
lv_state lv;

int32_t err_alloc()
{
    out_level_scope level(OUT_ERROR);
    out_text("internal error;\n");
    out_text("could not allocate space for latent variable names\n");
    return 950;
}

// The list may hold as many names as the dataset limit allows, or 5000 while that limit is 0. The
// clamp keeps an unsigned limit above INT32_MAX from turning negative.
int32_t max_names() { return ds_maxvar > 0 ? static_cast<int32_t>(std::min<uint32_t>(ds_maxvar, INT32_MAX)) : 5000; }

// Starts an empty list. The capacity is a limit checked on adding, not storage: at most 1024 slots
// are reserved up front. The swap follows the reserve, so a failed allocation leaves the old list
// as it was.
int32_t make(int32_t capacity)
{
    try {
        std::vector<std::string> fresh;
        fresh.reserve(static_cast<size_t>(std::min(capacity, 1024)));
        lv.names.swap(fresh);
    } catch (const std::bad_alloc&) {
        return err_alloc();
    }
    lv.capacity = capacity;
    lv.made = true;
    return 0;
}

}  // namespace

int32_t lv_list_ensure()
{
    if (lv.made) return 0;
    lv.capital = 1;
    return make(max_names());
}

// Empties the list and picks up a changed dataset limit. If rebuilding fails, the names and the
// capital setting keep their old values.
int32_t lv_list_reset(int capital)
{
    const int32_t cap = max_names();
    if (!lv.made || lv.capacity != cap) {
        if (int32_t rc = make(cap)) return rc;
    }
    lv.names.clear();
    lv.capital = capital ? 1 : 0;
    return 0;
}

int lv_list_capital() { return lv.capital; }
int32_t lv_list_count() { return static_cast<int32_t>(lv.names.size()); }
int32_t lv_list_capacity() { return lv.made ? lv.capacity : 0; }

// The pointer refers to storage inside the list and can go stale once a name is added or removed.
// Numbers out of range give an empty string.
const char* lv_list_name(int32_t k)
{
    if (k < 1 || k > lv_list_count()) return "";
    return lv.names[static_cast<size_t>(k - 1)].c_str();
}

// Returns the number of the name, 0 if none fits, or -1 if an abbreviation fits several. With
// Alpha and Alphabet listed, Alphab gives 2 and Alph gives -1, while Alpha gives 1 because the
// exact pass runs first.
int32_t lv_list_find(const char* name, int abbreviations)
{
    const size_t n = strlen(name);
    int32_t found = 0;
    for (size_t i = 0; i < lv.names.size(); ++i)
        if (lv.names[i] == name) return static_cast<int32_t>(i + 1);
    if (!abbreviations || n == 0) return 0;
    for (size_t i = 0; i < lv.names.size(); ++i) {
        if (lv.names[i].compare(0, n, name) != 0) continue;
        if (found) return -1;
        found = static_cast<int32_t>(i + 1);
    }
    return found;
}

int32_t lv_list_add(const char* name)
{
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    // Must precede the capacity test, since the capacity is 0 until the list is made.
    if (int32_t rc = lv_list_ensure()) return rc;
    // A full list refuses every name, one already listed too.
    if (lv_list_count() >= lv.capacity) return err_rc(103);
    if (lv_list_find(name, 0) > 0) return 0;
    try {
        lv.names.emplace_back(name);
    } catch (const std::bad_alloc&) {
        return err_alloc();
    }
    return 0;
}

// Later names move down by one, so numbers obtained earlier for them no longer hold. An unlisted
// name changes nothing.
void lv_list_remove(const char* name)
{
    const int32_t k = lv_list_find(name, 0);
    if (k > 0) lv.names.erase(lv.names.begin() + (k - 1));
}

// Frees earlier contents first, so the struct must already be initialized; stray pointers in it
// would be deleted. If either array cannot be allocated, the other is released.
int32_t fv_found_init(fv_found* f, int32_t capacity)
{
    fv_found_free(f);
    if (capacity <= 0) return err_rc(111);
    f->vars = new (std::nothrow) int16_t[static_cast<size_t>(capacity)];
    f->latents = new (std::nothrow) int16_t[static_cast<size_t>(capacity)];
    if (!f->vars || !f->latents) {
        fv_found_free(f);
        return 950;
    }
    f->capacity = capacity;
    return 0;
}

int32_t fv_found_add_var(fv_found* f, int32_t var)
{
    if (f->nvars >= f->capacity) return err_rc(103);
    f->vars[f->nvars++] = static_cast<int16_t>(var);
    return 0;
}

int32_t fv_found_add_latent(fv_found* f, int32_t number)
{
    if (f->nlatents >= f->capacity) return err_rc(103);
    f->latents[f->nlatents++] = static_cast<int16_t>(number);
    return 0;
}

int32_t fv_found_add_levelvar(fv_found* f, int32_t var)
{
    if (f->nlevelvars >= FV_FOUND_LEVELVARS) {
        out_level_scope level(OUT_ERROR);
        out_text("invalid latent variable specification;\ntoo many level variables specified\n");
        return 103;
    }
    f->levelvars[f->nlevelvars++] = static_cast<int16_t>(var);
    return 0;
}

void fv_found_reverse_levelvars(fv_found* f) { std::reverse(f->levelvars, f->levelvars + f->nlevelvars); }

// Resetting the struct clears the pointers and counts, so it can be initialized or freed again.
void fv_found_free(fv_found* f)
{
    delete[] f->vars;
    delete[] f->latents;
    *f = fv_found{};
}

}  // namespace fvl
