#include "gui/kit/kit_modal.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

std::vector<const kit_modal_window*>& modal_listed()
{
    static std::vector<const kit_modal_window*> windows;
    return windows;
}

const kit_modal_window* modal_listed_as(const QWidget* w)
{
    const QVariant as = w->property("modalListedAs");
    const std::string name = (as.isValid() ? as.toString() : w->objectName()).toStdString();
    for (const kit_modal_window* m : modal_listed())
        if (m->name == name) return m;
    return nullptr;
}

// What a session has done with the listed windows.
struct modal_census {
    bool on = false;
    bool watching = false;
    bool changing = false;  // a modality change hides and shows a window: no dismissal
    std::map<const QWidget*, std::string> pending;  // window -> the input that may end it
    std::map<std::pair<std::string, std::string>, int> done;  // times dismissed each way
    std::set<std::pair<std::string, std::string>> unlisted;
} g_modal;

void modal_note(QWidget* window, const std::string& way)
{
    if (window && modal_listed_as(window)) g_modal.pending[window] = way;
}

// A listed window hides: dismissed by the input that reached it last.
void modal_settle(QWidget* window)
{
    auto it = g_modal.pending.find(window);
    if (it == g_modal.pending.end()) return;
    const std::string way = it->second;
    g_modal.pending.erase(it);
    const kit_modal_window* m = modal_listed_as(window);
    if (!m || g_modal.changing) return;
    if (std::find(m->ways.begin(), m->ways.end(), way) != m->ways.end()) ++g_modal.done[{m->name, way}];
    else g_modal.unlisted.insert({m->name, way});
}

struct dismissal_watch : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) modal_note(w->window(), "Escape");
            break;
        case QEvent::MouseButtonRelease:
            // A button of Qt's own dialogs has no name: its title stands for it.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                modal_note(w->window(), (b->objectName().isEmpty() ? QString(b->text()).remove('&') : b->objectName()).toStdString());
            break;
        case QEvent::Close:
            if (w->isWindow() && e->spontaneous()) modal_note(w, "manager-close");
            break;
        case QEvent::Hide:
            if (w->isWindow()) modal_settle(w);
            break;
        default: break;
        }
        return false;
    }
};

// ---- the window manager's close, through the X server -----------------------------

xcb_atom_t modal_x_atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}

// Sees the marker message that follows the close: every event the server
// sent before it has reached the program then.
struct x_mark_filter : QAbstractNativeEventFilter {
    xcb_atom_t type = 0;
    bool seen = false;
    bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override
    {
        if (kind != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        if (reinterpret_cast<const xcb_client_message_event_t*>(ev)->type != type) return false;
        seen = true;
        return true;
    }
};

void modal_x_send(xcb_connection_t* c, xcb_window_t to, xcb_atom_t type, uint32_t data0)
{
    xcb_client_message_event_t ev;
    memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = to;
    ev.type = type;
    ev.data.data32[0] = data0;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
}

// xclose WINDOW: what a window manager sends when the user closes a window
// from its frame (the message WM_DELETE_WINDOW of the protocol
// WM_PROTOCOLS), sent through the X server to the window; returns once the
// program has taken it.
void xclose_verb(const std::vector<std::string>& words)
{
    if (words.size() != 1) kit_script_fail("xclose needs one window");
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) kit_script_fail("xclose needs the X platform");
    QWidget* w = kit_window_front(words[0].c_str());
    if (!w) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName().toStdString() == words[0]) w = top;
    }
    if (!w || !w->isVisible()) kit_script_fail(words[0] + " is not shown");
    kit_script_x_close(w);
}

void modals_verb(const std::vector<std::string>& words)
{
    std::vector<const kit_modal_window*> all = modal_listed();
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
    if (words.empty()) {
        for (const kit_modal_window* m : all) {
            std::string line = m->name + ":";
            for (const std::string& way : m->ways) line += " " + way;
            kit_script_say(line + "\n");
        }
        return;
    }
    const bool counted = words.size() == 2 && !words[1].empty() && words[1].size() < 4 &&
                         words[1].find_first_not_of("0123456789") == std::string::npos && std::stoi(words[1]) > 0;
    if ((words.size() != 1 && !counted) || words[0] != "left") kit_script_fail("modals takes nothing, left or left N");
    const int times = counted ? std::stoi(words[1]) : 1;
    std::string out;
    for (const kit_modal_window* m : all)
        for (const std::string& way : m->ways) {
            const auto it = g_modal.done.find({m->name, way});
            const int did = it == g_modal.done.end() ? 0 : it->second;
            if (did >= times) continue;
            out += "left " + m->name + " " + way;
            if (counted) out += " (" + std::to_string(did) + " of " + std::to_string(times) + ")";
            out += "\n";
        }
    // A way that ends a window but is not in its list is named too.
    for (const auto& [name, way] : g_modal.unlisted) out += "unlisted " + name + " " + (way.empty() ? "(unnamed)" : way) + "\n";
    kit_script_say(out.empty() ? "modals left: none\n" : out);
}

}  // namespace

void kit_script_x_close(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) kit_script_fail("xclose needs the X platform");
    xcb_connection_t* c = x11->connection();
    static x_mark_filter filter;
    static bool installed = false;
    if (!installed) {
        filter.type = modal_x_atom(c, "_ORVEL_SCRIPT_MARK");
        qApp->installNativeEventFilter(&filter);
        installed = true;
    }
    filter.seen = false;
    const auto win = static_cast<xcb_window_t>(w->window()->winId());
    modal_x_send(c, win, modal_x_atom(c, "WM_PROTOCOLS"), modal_x_atom(c, "WM_DELETE_WINDOW"));
    modal_x_send(c, win, filter.type, 0);
    xcb_flush(c);
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (!filter.seen) {
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS) kit_script_fail("the X server did not hand the close over within a minute");
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

kit_modal_window::kit_modal_window(const char* name_, std::initializer_list<const char*> ways_) : name(name_)
{
    for (const char* w : ways_) ways.emplace_back(w);
    modal_listed().push_back(this);
}

void kit_set_modality(QWidget* w, Qt::WindowModality modality, const char* listed_as)
{
    if (!w) return;
    // Every window listed becomes modal here first: the watch starts then
    // (the script is loaded before the application exists).
    if (g_modal.on && !g_modal.watching) {
        qApp->installEventFilter(new dismissal_watch);
        g_modal.watching = true;
    }
    if (listed_as) w->setProperty("modalListedAs", QString::fromLatin1(listed_as));
    if (w->windowModality() == modality) return;
    // The alerts and file panels are the script's to answer, and so are the
    // small panels marked for it.
    if (modality != Qt::NonModal && kit_scripted() && !modal_listed_as(w) && !qobject_cast<QMessageBox*>(w) &&
        !qobject_cast<QFileDialog*>(w) && !w->property(KIT_SCRIPT_ANSWERS).toBool())
        kit_script_fail("the window " + w->objectName().toStdString() + " is made modal but is not in the list of modal windows");
    // Qt takes a window off its list of blocking windows only when it hides
    // while modal: a shown window that stops being modal is hidden for the
    // change and shown again.
    const bool shown = w->isVisible() && modality == Qt::NonModal;
    g_modal.changing = true;
    if (shown) w->hide();
    w->setWindowModality(modality);
    if (shown) w->show();
    g_modal.changing = false;
}

void kit_modal_census_start()
{
    if (g_modal.on) return;
    g_modal.on = true;
    kit_script_add_verb("modals", modals_verb);
    kit_script_add_verb("xclose", xclose_verb);
}
