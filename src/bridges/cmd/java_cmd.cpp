#include "bridges/cmd/java_cmd.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "bridges/java_call.h"
#include "bridges/java_host.h"
#include "bridges/java_nat_data.h"
#include "core/errors.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"

namespace {

constexpr size_t JAVA_NAME_MAX = 5286;

// The class or the method: the next token, a quoted one without its quote.
std::string name_token(tok_cursor* cur)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (*t == '"') ++t;
    std::string s(t);
    if (s.size() > JAVA_NAME_MAX) s.resize(JAVA_NAME_MAX);
    return s;
}

}  // namespace

// javacall class method [varlist] [if] [in] [, args(text) ui]
int32_t cmd_javacall(cmd_ctx& ctx)
{
    const size_t size = static_cast<size_t>(conslen);
    std::unique_ptr<char[]> args(new (std::nothrow) char[size]);
    if (!args) return out_error_rc("Unable to allocate memory for args\n", 909);
    std::string cls = name_token(&ctx.cur);
    if (cls.empty()) return err_rc(5006);
    // A class is written with dots: a slash would end the token.
    std::replace(cls.begin(), cls.end(), '.', '/');
    std::string method = name_token(&ctx.cur);
    if (method.empty()) return err_rc(5007);

    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_OPTIONAL, .cond = SYN_OPTIONAL, .varlist = SYN_OPTIONAL,
                                       .weights = SYN_REFUSED, .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, spec)) return rc;
    const int ui = syn_opt_onoff(&b, "ui", 2, 0);
    syn_opt_string(&b, "args", 4, args.get(), static_cast<int>(size));
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // What the line parsed, for the Data natives the Java code may call.
    java_call_line line;
    if (b.has_vl) {
        line.has_vl = true;
        line.vars.assign(b.vl_vr, b.vl_vr + b.vl_n);
    }
    if (b.has_in) {
        line.has_in = true;
        line.in_first = b.in_first;
        line.in_last = b.in_last;
    }
    if (b.has_if) line.if_true = [&b](int64_t obs) { return util_if_true_in(&b, obs) != 0; };
    java_call_line_scope scope(&line);
    return java_call_main(cls.c_str(), method.c_str(), args.get(), ui);
}

// jniinit: starts the machine; with debug on it also has Java collect
// garbage.
int32_t cmd_jniinit(cmd_ctx&) { return java_gc_call(set_debug); }
