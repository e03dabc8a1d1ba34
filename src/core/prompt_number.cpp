/*
 * Keeps the standing scopes as a chain through outer_, with the innermost at its head. Showing and
 * advancing touch that scope alone, so an unnumbered inner scope hides the numbers outside it, and
 * scopes must end in the reverse order of their making.
 */
#include "core/prompt_number.h"

#include <cstdio>

#include "core/output.h"

namespace {
prompt_number_scope* innermost = nullptr;
}  // namespace

prompt_number_scope::prompt_number_scope() : outer_(innermost) { innermost = this; }

prompt_number_scope::prompt_number_scope(int64_t first, int64_t step, bool without_prompt)
    : outer_(innermost), first_(first), step_(step), without_prompt_(without_prompt), numbered_(true)
{
    innermost = this;
}

prompt_number_scope::~prompt_number_scope() { innermost = outer_; }

void prompt_number_show()
{
    const prompt_number_scope* s = innermost;
    if (!s || !s->numbered_) return;
    char num[24];
    // With first 1 and step 1, after two lines read this gives 1 + 2 * 1, shown as "  3".
    snprintf(num, sizeof num, "%3lld", static_cast<long long>(s->first_ + s->read_ * s->step_));
    out_level_scope lv(OUT_TEXT);
    out_text_nomore(num);
}

void prompt_number_show_unprompted()
{
    if (innermost && innermost->without_prompt_) prompt_number_show();
}

void prompt_number_advance()
{
    if (innermost) ++innermost->read_;
}
