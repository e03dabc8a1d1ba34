// The `odbc` command's frame: the driver manager, the command's handles,
// wide mode, the subcommand table, _setauth and the options shared by the
// subcommands that connect.
#include "bridges/cmd/odbc_cmd.h"

#include <cstring>

#include "bridges/cmd/odbc_browse.h"
#include "bridges/cmd/odbc_exec.h"
#include "bridges/cmd/odbc_load.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

void odbc_say(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
}

// _setauth [user [password]]: the user and password later connections
// fall back on.
int32_t odbc_setauth(cmd_ctx& c, odbc_session&)
{
    std::string user = odbc_next_word(c.cur);
    if (user.size() > ODBC_SETAUTH_MAX) {
        odbc_say("username too long\n");
        return 198;
    }
    if (!odbc_auth_text_ok(user)) {
        odbc_say("username may not contain ;, { or }\n");
        return 198;
    }
    std::string password = user.empty() ? std::string() : odbc_next_word(c.cur);
    if (password.size() > ODBC_SETAUTH_MAX) {
        odbc_say("password too long\n");
        return 198;
    }
    if (!odbc_auth_text_ok(password)) {
        odbc_say("password may not contain ;, { or }\n");
        return 198;
    }
    if (!password.empty() && !odbc_next_word(c.cur).empty()) {
        odbc_say("invalid syntax\n");
        return 198;
    }
    // These stand for every data source: what was remembered for one is
    // given up.
    odbc_conn.set_auth = {user, password};
    odbc_conn.saved.clear();
    return 0;
}

using odbc_sub_fn = int32_t (*)(cmd_ctx&, odbc_session&);

// In the order the word is tried against them.
constexpr struct {
    const char* name;
    int min;
    odbc_sub_fn fn;
} ODBC_SUBCOMMANDS[] = {
    {"list", 2, odbc_list},      {"query", 1, odbc_query}, {"describe", 3, odbc_describe},
    {"load", 2, odbc_load},      {"insert", 2, odbc_insert}, {"exec", 3, odbc_exec},
    {"sqlfile", 3, odbc_sqlfile}, {"_setauth", 8, odbc_setauth},
};

}  // namespace

std::string odbc_next_word(tok_cursor& cur)
{
    // A quoted word is taken whole from the line, however long: a
    // statement must never be cut to the length a token keeps.
    if (!cur.pushed_back) {
        const char* p = tok_skip_blanks(&cur);
        const char *from, *to, *after;
        if ((*p == '"' || (p[0] == '`' && p[1] == '"')) && tok_quoted_span(&cur, p, &from, &to, &after) == 0) {
            cur.start = p;
            cur.pos = after;
            return std::string(from, to);
        }
    }
    const char* t = tok_next(&cur, tok_delims_word);
    if (*t == '"') ++t;
    return t;
}

bool odbc_opt_text(syn_block* b, const char* name, int min, size_t max, std::string* out)
{
    // Room for the quotes around a value of max bytes.
    std::string buf(max + 5, '\0');
    syn_opt_string(b, name, min, buf.data(), static_cast<int>(buf.size()));
    if (b->last_found == 0) return false;
    std::string v = buf.c_str();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    else if (v.size() >= 4 && v.compare(0, 2, "`\"") == 0 && v.compare(v.size() - 2, 2, "\"'") == 0)
        v = v.substr(2, v.size() - 4);
    if (v.size() > max || (buf[0] == 0 && b->opt_used[b->last_found - 1] != (SYN_OPT_USED | SYN_OPT_MATCHED))) {
        // Too long: the leftover check calls the option incorrectly specified.
        b->opt_used[b->last_found - 1] = SYN_OPT_MATCHED;
        return false;
    }
    *out = v;
    return true;
}

int32_t odbc_conn_options(syn_block* b, odbc_conn_given* given)
{
    *given = {};
    std::string v;
    if (odbc_opt_text(b, "dsn", 3, ODBC_DSN_MAX, &v)) {
        given->dsn = true;
        if (!v.empty()) odbc_conn.dsn = v;
    }
    odbc_conn.connstr.clear();
    if (odbc_opt_text(b, "connectionstring", 4, ODBC_CONNSTR_MAX, &v)) {
        given->connstr = true;
        odbc_conn.connstr = v;
    }
    return 0;
}

int32_t odbc_auth_options(syn_block* b)
{
    odbc_conn.user.clear();
    odbc_conn.password.clear();
    std::string v;
    if (odbc_opt_text(b, "user", 1, ODBC_AUTH_MAX, &v)) odbc_conn.user = v;
    if (odbc_opt_text(b, "password", 1, ODBC_AUTH_MAX, &v)) odbc_conn.password = v;
    // A ";" or brace would reach the connection string, whose braces not
    // every driver reads: refused, with nothing changed.
    for (const auto& [text, what] : {std::pair{&odbc_conn.user, "user()"}, std::pair{&odbc_conn.password, "password()"}})
        if (!odbc_auth_text_ok(*text)) {
            odbc_conn.user.clear();
            odbc_conn.password.clear();
            odbc_say((std::string(what) + " may not contain ;, { or }\n").c_str());
            return 198;
        }
    std::string word;
    odbc_opt_text(b, "dialog", 1, 64, &word);
    static constexpr struct {
        const char* word;
        uint16_t completion;
    } words[] = {{"", ODBC_NOPROMPT},
                 {"noprompt", ODBC_NOPROMPT},
                 {"complete", ODBC_COMPLETE},
                 {"prompt", ODBC_PROMPT},
                 {"required", ODBC_REQUIRED}};
    for (const auto& w : words)
        if (word == w.word) {
            odbc_conn.completion = w.completion;
            return 0;
        }
    odbc_say("dialog() invalid, please choose from\n");
    odbc_say("noprompt, prompt, required, complete\n");
    return 198;
}

int32_t cmd_odbc(cmd_ctx& c)
{
    if (int32_t rc = odbc_load_manager()) return rc;
    odbc_info_ready();
    const char* t = tok_next(&c.cur, tok_delims_std);
    if (!*t) return err_rc(198);
    std::string word = t;
    const odbc_utf8_ctype utf8;
    odbc_session s;
    if (int32_t rc = odbc_session_open(s)) return rc;
    s.wide = set_odbcdriver == 2 || (set_odbcdriver == 3 && set_version >= 1400);
    for (const auto& sub : ODBC_SUBCOMMANDS)
        if (tok_abbrev_match(word.c_str(), sub.name, sub.min)) {
            int32_t rc = sub.fn(c, s);
            odbc_session_close(s);
            return rc;
        }
    odbc_session_close(s);
    return err_not_allowed(word.c_str());
}
