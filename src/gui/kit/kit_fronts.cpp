#include "gui/kit/kit_fronts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

bool fronts_listed_has(const std::string& kind, const std::string& route)
{
    for (const kit_front_route* r : kit_front_routes())
        if (r->kind == kind && std::find(r->routes.begin(), r->routes.end(), route) != r->routes.end()) return true;
    return false;
}

// What the session has done: the window of each kind minimised last (a
// route counts while it is still open), the last route given, and the
// routes seen to bring a window back.
struct front_census {
    std::map<std::string, QPointer<QWidget>> minimised;
    std::string route;
    std::string typing;  // typed since the last route
    std::set<std::pair<std::string, std::string>> walked;
    std::vector<QPointer<QWidget>> out_of_sight;  // minimised by the session, not shown again by it
} g_fronts;

void fronts_route(std::string route)
{
    g_fronts.route = std::move(route);
    g_fronts.typing.clear();
}

std::vector<QWidget*> windows_of(const std::string& kind)
{
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && kit_window_kind(w) == kind) out.push_back(w);
    return out;
}

// Whether the X server shows the window (mapped, and every window it is
// in mapped too).
bool x_viewable(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) kit_script_fail("xshown needs the X platform");
    xcb_connection_t* c = x11->connection();
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(w->winId())), nullptr);
    const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return viewable;
}

bool shown(QWidget* w) { return !w->isMinimized() && x_viewable(w); }

// Whether the X server types into the window: its focus is in it, or
// follows the pointer and the pointer is over it.
bool x_typed_into(QWidget* w)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t at = f ? f->focus : XCB_NONE;
    free(f);
    if (at == XCB_INPUT_FOCUS_POINTER_ROOT) {
        xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        at = p ? p->child : XCB_NONE;
        free(p);
    }
    const auto id = static_cast<xcb_window_t>(w->winId());
    // Up from the focus to the root: the window, or a frame holding it.
    for (xcb_window_t x = at; x && x != root;) {
        if (x == id) return true;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, x), nullptr);
        const xcb_window_t parent = r ? r->parent : 0;
        if (parent == root && r) {
            // A frame of the window manager's: whether it holds the window.
            xcb_query_tree_reply_t* kids = xcb_query_tree_reply(c, xcb_query_tree(c, x), nullptr);
            bool holds = false;
            if (kids) {
                const xcb_window_t* k = xcb_query_tree_children(kids);
                for (int i = 0; i < xcb_query_tree_children_length(kids); ++i) holds = holds || k[i] == id;
            }
            free(kids);
            free(r);
            return holds;
        }
        free(r);
        x = parent;
    }
    return false;
}

void wait_until(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void xdotool_window(const char* what, QWidget* w)
{
    QProcess x;
    x.start(QStringLiteral("xdotool"), {QString::fromLatin1(what), QString::number(w->winId())});
    if (!x.waitForFinished(KIT_SCRIPT_ANSWER_MS) || x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0)
        kit_script_fail(std::string("xdotool ") + what + " failed: " + x.readAllStandardError().trimmed().toStdString());
}

// Every shown window of the kinds the program brings in front.
std::vector<QWidget*> listed_windows_shown()
{
    std::vector<QWidget*> out;
    for (const std::string& kind : kit_front_kinds())
        for (QWidget* w : windows_of(kind))
            if (shown(w)) out.push_back(w);
    return out;
}

void minimise(QWidget* w, const std::string& name)
{
    xdotool_window("windowminimize", w);
    wait_until([w] { return w->isMinimized() && !x_viewable(w); }, KIT_SCRIPT_ANSWER_MS);
    if (!w->isMinimized()) kit_script_fail(name + " was not minimised within a minute (no window manager?)");
    g_fronts.out_of_sight.emplace_back(w);
}

void xminimize_verb(const std::vector<std::string>& words)
{
    if (words.size() != 1) kit_script_fail("xminimize needs one window kind, or every");
    if (words[0] == "every") {
        const std::vector<QWidget*> all = listed_windows_shown();
        for (QWidget* w : all) minimise(w, kit_window_kind(w));
        fronts_route({});
        kit_script_say(std::to_string(all.size()) + " windows minimised\n");
        return;
    }
    QWidget* w = kit_window_front(words[0].c_str());
    if (!w || !w->isVisible()) kit_script_fail(words[0] + " is not shown");
    w = w->window();
    minimise(w, words[0]);
    g_fronts.minimised[words[0]] = w;
    fronts_route({});
    kit_script_say(words[0] + " minimised\n");
}

// xunminimize KIND: the kind's minimised window shown again by its window
// manager (the server asked to map it, as a click on its icon does), once
// it shows; the keys stay where they are.
void xunminimize_verb(const std::vector<std::string>& words)
{
    if (words.size() != 1) kit_script_fail("xunminimize needs one window kind");
    QWidget* w = nullptr;
    for (QWidget* each : windows_of(words[0]))
        if (each->isMinimized()) w = each;
    if (!w) kit_script_fail(words[0] + " is not minimised");
    xdotool_window("windowmap", w);
    wait_until([w] { return shown(w); }, KIT_SCRIPT_ANSWER_MS);
    if (!shown(w)) kit_script_fail(words[0] + " did not show again within a minute");
    std::erase(g_fronts.out_of_sight, QPointer<QWidget>(w));
    kit_script_say(words[0] + " shown again\n");
}

// xminimised: whether each window the session minimised (and did not show
// again itself) is still out of sight ("all N still minimised"), else the
// kinds of those that show.
void xminimised_verb(const std::vector<std::string>& words)
{
    if (!words.empty()) kit_script_fail("xminimised takes nothing");
    std::erase_if(g_fronts.out_of_sight, [](const QPointer<QWidget>& w) { return w.isNull(); });
    int hidden = 0;
    std::string back;
    for (const QPointer<QWidget>& w : g_fronts.out_of_sight) {
        if (!w->isMinimized() || x_viewable(w)) back += " " + kit_window_kind(w);
        else ++hidden;
    }
    kit_script_say(back.empty() ? "all " + std::to_string(hidden) + " still minimised\n" : "shown again:" + back + "\n");
}

void xshown_verb(const std::vector<std::string>& words)
{
    if (words.size() != 1) kit_script_fail("xshown needs one window kind");
    const std::string& kind = words[0];
    // Active as the program and the X server both have it: the keys typed
    // next reach the window.
    const auto shown_active = [&kind] {
        QWidget* a = QApplication::activeWindow();
        return a && kit_window_kind(a) == kind && shown(a) && x_typed_into(a);
    };
    // A window may show without the keys, or not at all: after 5 s the
    // line says how it is.
    wait_until(shown_active, 5000);
    std::vector<QWidget*> all = windows_of(kind);
    QWidget* active = QApplication::activeWindow();
    QWidget* seen = nullptr;
    int minimised = 0;
    for (QWidget* w : all) {
        if (shown(w) && (!seen || w == active)) seen = w;
        minimised += w->isMinimized();
    }
    std::string line = kind;
    if (!seen) line += all.empty() ? " not shown: none open" : " not shown: minimised";
    else if (seen != active) line += " shown, not active";
    else line += x_typed_into(seen) ? " shown, active" : " shown, active but the keys go elsewhere";
    if (seen && minimised) line += ", " + std::to_string(minimised) + " other minimised";
    if (!g_fronts.route.empty()) line += " (by " + g_fronts.route + ")";
    kit_script_say(line + "\n");
    const auto was = g_fronts.minimised.find(kind);
    if (was == g_fronts.minimised.end()) return;
    if (seen && was->second && !g_fronts.route.empty()) g_fronts.walked.insert({kind, g_fronts.route});
    if (seen) std::erase(g_fronts.out_of_sight, QPointer<QWidget>(seen));
    g_fronts.minimised.erase(was);
}

void fronts_verb(const std::vector<std::string>& words)
{
    std::vector<const kit_front_route*> all = kit_front_routes();
    std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->kind < b->kind; });
    if (words.empty()) {
        std::map<std::string, std::string> lines;
        for (const kit_front_route* r : all)
            for (const std::string& route : r->routes) lines[r->kind] += " " + route;
        for (const auto& [kind, routes] : lines) kit_script_say(kind + ":" + routes + "\n");
        return;
    }
    if (words.size() != 1 || words[0] != "left") kit_script_fail("fronts takes nothing or left");
    std::string out;
    for (const kit_front_route* r : all)
        for (const std::string& route : r->routes)
            if (!g_fronts.walked.count({r->kind, route})) out += "left " + r->kind + " " + route + "\n";
    for (const auto& [kind, route] : g_fronts.walked)
        if (!fronts_listed_has(kind, route)) out += "unlisted " + kind + " " + route + "\n";
    kit_script_say(out.empty() ? "fronts left: none\n" : out);
}

}  // namespace

void kit_fronts_click(const std::string& path)
{
    std::string name = path;
    int tag = 0;
    kit_split_tag(&name, &tag);
    fronts_route(name);
}

void kit_fronts_keys(const std::vector<std::string>& keys)
{
    if (keys.size() == 1 && keys[0] == "Return" && !g_fronts.typing.empty()) {
        const std::string& t = g_fronts.typing;
        const size_t from = t.find_first_not_of(' ');
        const size_t to = from == std::string::npos ? from : t.find(' ', from);
        return fronts_route("command " + (from == std::string::npos ? std::string() : t.substr(from, to - from)));
    }
    std::string joined;
    for (const std::string& k : keys) joined += (joined.empty() ? "" : " ") + k;
    fronts_route("key " + joined);
}

void kit_fronts_typed(const std::string& text) { g_fronts.typing += text; }

void kit_fronts_start()
{
    kit_script_add_verb("xminimize", xminimize_verb);
    kit_script_add_verb("xshown", xshown_verb);
    kit_script_add_verb("xunminimize", xunminimize_verb);
    kit_script_add_verb("xminimised", xminimised_verb);
    kit_script_add_verb("fronts", fronts_verb);
}
