/*
 * Turns menu codes, dialog answers and links into a page in a new Viewer, a command for the
 * interpreter, or a file or address handed to the desktop through view_opener_hook. Both the
 * keyword dialog and the search fields work on one remembered text and scope, from which the
 * search argument is built. Problems with a manual or a link are told to the user in an alert,
 * since those functions return nothing.
 */
#include "help/viewer/view_topics.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_door.h"
#include "core/strutil.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_port.h"
#include "help/viewer/view_windows.h"
#include "interp/exec/prefix.h"
#include "interp/sys/searchpath.h"

const char VIEW_PDF_HELP_URL[] = "https://www.orvel.org/support/faqs/resources/pdf-documentation-tips/index.html";

namespace {

// The keyword dialog's memory for the whole run.
struct keyword_memory {
    char keywords[256] = "";
    int scope = 7;  // 5 local, 6 net, 7 both
} keywords;

// With "panel data" remembered, scope 5 gives "panel data, local" and scope 6 "panel data, net";
// any other scope adds no suffix.
void keyword_result(char* result, int cap)
{
    const size_t n = static_cast<size_t>(cap);
    if (keywords.scope == 5) snprintf(result, n, "%s, local", keywords.keywords);
    else if (keywords.scope == 6) snprintf(result, n, "%s, net", keywords.keywords);
    else str_lcopy(result, keywords.keywords, n);
}

}  // namespace

void view_open_topic(int code)
{
    // Tested ahead of the switch, so the manuals and the update query are refused during a request
    // as well, not only the help pages.
    if (view_request_active) return;
    const char* help = nullptr;
    switch (code) {
    case 5:
    case 1001: help = "advice"; break;
    case 1000: help = "dta_contents"; break;
    case 1002: help = "contents"; break;
    case 1005: help = "graph_editor"; break;
    case 1006: help = "whatsnew"; break;
    case 1009: help = "net_mnu"; break;
    case 1012: help = "sempath_examples"; break;
    case 1050: help = "resources"; break;
    case 1003: view_open_new("", VK_SEARCH_DIALOG); return;
    case 1004: view_open_new("", VK_HELP_DIALOG); return;
    case 1007: view_open_new("news", VK_NEWS); return;
    case 1008: exec_type_in("update query", 1); return;
    case 1010: view_open_pdf("i.pdf", "nameddest=iCONTENTS"); return;
    case 1011: view_open_pdf("sem.pdf", "nameddest=semBuilder"); return;
    default: return;
    }
    view_open_new(help, VK_HELP);
}

int view_lookup_dialog(char* buf, int cap, const char* title, const char* label, bool path)
{
    // The panel edits a copy, so Cancel leaves buf as the caller had it.
    char text[256];
    str_lcopy(text, buf, sizeof text);
    if (!vp_lookup_panel(title, label, path, text, sizeof text)) return 1;
    str_trim_ws(text);
    str_lcopy(buf, text, static_cast<size_t>(cap));
    return 0;
}

int view_keyword_dialog(char* result, int cap, int scope_flag)
{
    (void)scope_flag;  // the dialog always starts at the remembered scope
    char text[256];
    str_lcopy(text, keywords.keywords, sizeof text);
    int scope = keywords.scope;
    if (!vp_search_panel("KEYWORD_SRCH_TITLE", "KEYWORD_SRCH_LBL_KEYWORDS", &scope, text, sizeof text))
        return 0;
    str_trim_ws(text);
    // Blank keywords count as Cancel, and the remembered text and scope stay as they were.
    if (!text[0]) return 0;
    str_lcopy(keywords.keywords, text, sizeof keywords.keywords);
    keywords.scope = scope;
    keyword_result(result, cap);
    return VK_SEARCH;
}

int view_keyword_again(char* result, int cap)
{
    if (keywords.scope < 5 || keywords.scope > 7) return 0;
    keyword_result(result, cap);
    return VK_SEARCH;
}

void view_keyword_set(const char* text, int scope)
{
    if (text) {
        size_t cut = strlen(text);
        // A text of 300 bytes is cut at 255. If byte 255 is a UTF-8 continuation byte (10xxxxxx),
        // the cut moves back to the character's lead byte, which is then dropped too because only
        // the bytes before the cut are copied.
        if (cut >= sizeof keywords.keywords) {
            // A cut inside a character leaves none of it.
            cut = sizeof keywords.keywords - 1;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        }
        memcpy(keywords.keywords, text, cut);
        keywords.keywords[cut] = 0;
    }
    if (scope >= 5 && scope <= 7) keywords.scope = scope;
}

int view_keyword_scope() { return keywords.scope; }

void view_open_pdf(const char* file, const char* destination)
{
    const char* home = path_sysdir("ORVEL");
    // The folder is joined without a separator, so it must end in one; without a folder the path
    // is relative, such as "docs/i.pdf".
    std::string path = std::string(home ? home : "") + "docs/" + file;
    if (!file_exists(path.c_str())) {
        const std::string msg = "Manual not found: " + path;
        vp_alert(WIN_MSG_CRITICAL, nullptr, msg.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    // A null destination would mark the path as a URL to the hook, so a file without one gets an
    // empty string.
    if (view_opener_hook && view_opener_hook(path.c_str(), destination ? destination : "")) return;
    // Two text keys on separate lines; the tab hands the address to the second as its argument.
    const std::string details = std::string("VIEWER_MSGBOX_PDF_READER_REQUIRED\nVIEWER_MSGBOX_FOR_DETAILS_SEE\t") +
                                VIEW_PDF_HELP_URL;
    vp_alert(WIN_MSG_CRITICAL, nullptr, "VIEWER_MSGBOX_COULD_NOT_FIND_PDF_READER", details.c_str(), nullptr, nullptr);
}

void view_browse(const char* text)
{
    if (!text || !text[0]) return;
    char url[PATH_MAX_ORVEL * 3];
    const view_url_kind kind = view_browse_url(text, url, sizeof url);
    if (kind == VIEW_URL_NONE) {
        const std::string msg = std::string("\"") + text + "\" is not a valid URL.";
        vp_alert(WIN_MSG_CRITICAL, nullptr, msg.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    // A page may come from anywhere: only web addresses open without asking.
    if (kind != VIEW_URL_WEB) {
        const std::string msg = std::string("VIEWER_MSGBOX_CONFIRM_OPEN_LINK_FMT\t") + url;
        if (vp_alert(WIN_MSG_INFO, nullptr, msg.c_str(), nullptr, "BTN_OK", "BTN_CANCEL") != 0) return;
    }
    if (view_opener_hook) view_opener_hook(url, nullptr);
}
