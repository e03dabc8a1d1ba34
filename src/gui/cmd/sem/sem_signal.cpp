#include "gui/cmd/sem/sem_signal.h"

#include <cstring>
#include <new>

#include "core/mem_alloc.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "interp/prefix.h"

namespace {

// The room a signal's fixed words and quotes may take beside its texts.
constexpr size_t sem_signal_slack = 100;

size_t sem_len(const char* s) { return s ? strlen(s) : 0; }

// A name or a description stands between plain double quotes.
bool sem_plain_text(const char* s) { return !strpbrk(s ? s : "", "\"\r\n"); }

// Whether the value's own compound quotes pair off, each "\"'" closing a
// "`\"" before it: only then does the value keep the compound quotes around
// it open to their end (a text the model gets in compound quotes of its own).
bool sem_compound_balanced(const std::string& v)
{
    int depth = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        if (v[i] == '`' && v[i + 1] == '"') {
            ++depth;
            ++i;
        } else if (v[i] == '"' && v[i + 1] == '\'') {
            if (--depth < 0) return false;
            ++i;
        }
    }
    return depth == 0;
}

// The value between compound quotes: a "\"'" of its own that closes no
// "`\"" of its own would end them, a line end would end the command. A
// typed-in line has its macros expanded before it runs, so there "$" and
// "`" get a backslash (escape); a line run at once is not expanded and goes
// as it stands.
bool sem_quoted_value(const std::string& v, bool escape, std::string* out)
{
    if (!sem_compound_balanced(v) || v.find_first_of("\r\n") != std::string::npos) return false;
    out->clear();
    out->reserve(v.size() + 8);
    for (char ch : v) {
        if (escape && (ch == '$' || ch == '`')) out->push_back('\\');
        out->push_back(ch);
    }
    return true;
}

bool sem_form_text(const char* objname, const char* signal, const std::string& value, const char* description,
                   bool escape, std::string* out)
{
    std::string quoted;
    if (!sem_plain_text(objname) || !sem_plain_text(signal) || !sem_plain_text(description)) return false;
    if (!sem_quoted_value(value, escape, &quoted)) return false;
    std::string text;
    text.reserve(quoted.size() + sem_len(objname) + sem_len(signal) + sem_len(description) + 48);
    text += "trelm: sg__global.signal(\"";
    text += objname ? objname : "";
    text += "\", \"";
    text += signal ? signal : "";
    text += "\", `\"";
    text += quoted;
    text += "\"', \"";
    text += description ? description : "";
    text += "\")";
    // The command line holds conslen bytes with its terminator.
    if (text.size() >= static_cast<size_t>(conslen)) return false;
    *out = std::move(text);
    return true;
}

// Without memory for the text the signal is dropped, as one too long is.
bool sem_form(const char* objname, const char* signal, const char* value, size_t value_len, const char* description,
              bool escape, std::string* out)
{
    try {
        return sem_form_text(objname, signal, std::string(value, value_len), description, escape, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int sem_echo() { return gr_sem_debug > 2 ? 1 : 0; }

}  // namespace

bool sem_signal_text(const char* objname, const char* signal, const char* value, const char* description,
                     std::string* out)
{
    if (!value || strstr(value, "<multiple>")) return false;
    const size_t value_len = strlen(value);
    if (sem_len(objname) + sem_len(signal) + value_len + sem_signal_slack >= static_cast<size_t>(conslen))
        return false;
    // Trimmed in a copy: the caller's text may be a control's buffer.
    size_t b = 0, e = value_len;
    while (b < e && value[b] == ' ') ++b;
    while (e > b && value[e - 1] == ' ') --e;
    return sem_form(objname, signal, value + b, e - b, description, true, out);
}

bool sem_quoted_text(const std::string& text, std::string* out)
{
    if (text.find("\"'") != std::string::npos || text.find_first_of("\r\n") != std::string::npos) return false;
    const bool compound = text.find('"') != std::string::npos;
    *out = (compound ? "`\"" : "\"") + text + (compound ? "\"'" : "\"");
    return true;
}

void sem_signal(const char* objname, const char* signal, const char* value, const char* description)
{
    std::string text;
    if (sem_signal_text(objname, signal, value, description, &text)) exec_type_in(text.c_str(), sem_echo());
}

int32_t sem_save_diagram(ginfodf* c, const char* path)
{
    if (!c) return 0;
    const char* p = path ? path : "";
    if (sem_len(c->name) + strlen(p) + sem_signal_slack >= static_cast<size_t>(conslen)) return 1;
    std::string text;
    // The path goes as it stands: neither trimmed nor read for placeholders.
    if (!sem_form(c->name, "Save", p, strlen(p), "", false, &text)) return 1;
    int32_t rc = 0;
    if (!exec_from_gui(text.c_str(), &rc, sem_echo())) return 1;
    return rc;
}
