/*
 * Answers whether a word is a function name by searching sorted lists drawn from the function
 * table's rows. Each public test keeps its own static list, filled by collect() and searched by
 * has(). The lists hold views into the rows' names, so those rows must stay in place for the whole
 * run.
 */
#include "interp/expr/expr_funcwords.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "interp/expr/expr_funcrows.h"

namespace {

enum class word_class { main, vararg, matrix };

std::vector<std::string_view> collect(word_class k)
{
    std::vector<std::string_view> out;
    for (const expr_family* f : expr_function_families()) {
        // Old names are in none of the three lists, so a word known only from an old-name row
        // tests as 0.
        if (k == word_class::main) {
            for (const expr_func_rec& r : f->main) out.emplace_back(r.name);
            for (const expr_special_form& r : f->special) out.emplace_back(r.name);
        } else if (k == word_class::vararg) {
            for (const expr_func_rec& r : f->variadic) out.emplace_back(r.name);
        } else {
            for (const expr_func_rec& r : f->matarg) out.emplace_back(r.name);
            for (const expr_func_rec& r : f->matfunc) out.emplace_back(r.name);
        }
    }
    std::sort(out.begin(), out.end());
    // unique() removes only neighbouring repeats, so the sort must come first; has() needs that
    // order too.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int has(const std::vector<std::string_view>& words, const char* w)
{
    return w && std::binary_search(words.begin(), words.end(), std::string_view(w)) ? 1 : 0;
}

}  // namespace

int expr_is_func_word(const char* word)
{
    static const std::vector<std::string_view> words = collect(word_class::main);
    return has(words, word);
}

int expr_is_vararg_func_word(const char* word)
{
    static const std::vector<std::string_view> words = collect(word_class::vararg);
    return has(words, word);
}

int expr_is_matrix_func_word(const char* word)
{
    static const std::vector<std::string_view> words = collect(word_class::matrix);
    return has(words, word);
}
