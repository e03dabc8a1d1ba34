#include "gui/kit/kit_question_keys.h"
#include "gui/kit/kit_keywin.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <vector>

namespace {

using qk_raw_key = std::array<char, 32>;  // an X key event as the server sent it

// A key the window system sent that Qt has not given to a window yet (Qt
// takes the server's events in a batch and hands them out after).
struct qk_sent {
    qk_raw_key raw;
    QPointer<QWindow> target;
};

struct qk_hold {
    QPointer<QWidget> question;
    QPointer<QWidget> served;
    std::vector<qk_raw_key> kept;
    std::set<xcb_keycode_t> escape_down;  // early Escapes whose release is dropped with them
};

struct qk_state {
    bool started = false;
    std::deque<qk_sent> undelivered;
    std::vector<qk_hold> holds;  // the innermost question last
    std::set<xcb_keycode_t> escape_codes;
    int awaiting = 0;   // questions answered whose kept keys wait for their window
    size_t in_flight = 0;  // kept keys sent back that the server has not yet returned
} qk;

// However long Qt takes to hand keys out, it never has this many in hand.
constexpr size_t QK_UNDELIVERED_KEPT = 256;

xcb_connection_t* qk_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_key_press_event_t* qk_key(const qk_raw_key& k) { return reinterpret_cast<const xcb_key_press_event_t*>(k.data()); }

// The key codes that give Escape in the keyboard's present mapping.
void qk_look_up_escape(xcb_connection_t* c)
{
    constexpr xcb_keysym_t escape = 0xff1b;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!r) return;
    qk.escape_codes.clear();
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    const int per = r->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < per; ++i)
            if (syms[k * per + i] == escape) qk.escape_codes.insert(static_cast<xcb_keycode_t>(setup->min_keycode + k));
    free(r);
}

bool qk_descends_from(const QWindow* w, const QWindow* ancestor)
{
    for (; w; w = w->transientParent())
        if (w == ancestor) return true;
    return false;
}

// Whether the question keeps Qt from giving the window its keys: every
// other window for a question modal to the program, the window it is a
// sheet on (and that window's own parents) for one modal to a window.
bool qk_blocked_by(const QWindow* target, const QWidget* question)
{
    const QWindow* own = question->windowHandle();
    if (!own || !target || qk_descends_from(target, own)) return false;
    if (question->windowModality() == Qt::ApplicationModal) return true;
    return question->windowModality() == Qt::WindowModal && qk_descends_from(own->transientParent(), target);
}

// The window Qt gives a key to: the one holding the focus, as the server
// names it in the event.
QWindow* qk_target(const xcb_key_press_event_t* key)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == key->event) return w;
    return QGuiApplication::focusWindow();
}

// A key typed for a window the question blocks: an Escape answers the
// question (later, out of the window system's hands), any other is kept.
void qk_take(qk_hold& h, const qk_raw_key& raw)
{
    const xcb_key_press_event_t* key = qk_key(raw);
    const uint8_t kind = key->response_type & 0x7f;
    const bool escape = qk.escape_codes.count(key->detail) != 0;
    constexpr uint16_t chords = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    if (kind == XCB_KEY_PRESS && escape && !(key->state & chords)) {
        h.escape_down.insert(key->detail);
        QPointer<QWidget> q = h.question;
        QTimer::singleShot(0, q, [q] {
            if (!q || !q->isVisible()) return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(q, &press);
        });
        return;
    }
    if (kind == XCB_KEY_RELEASE && h.escape_down.erase(key->detail)) return;
    h.kept.push_back(raw);
}

class qk_native_keys : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        // Keys sent by a program (the kept keys given back) go their way.
        if (event->response_type & 0x80) {
            if (qk.in_flight) --qk.in_flight;
            return false;
        }
        qk_raw_key raw;
        std::memcpy(raw.data(), event, raw.size());
        QWindow* target = qk_target(qk_key(raw));
        if (!qk.holds.empty() && qk.holds.back().question && qk_blocked_by(target, qk.holds.back().question)) {
            qk_take(qk.holds.back(), raw);
            return true;
        }
        if (qk.undelivered.size() >= QK_UNDELIVERED_KEPT) qk.undelivered.pop_front();
        qk.undelivered.push_back({raw, target});
        return false;
    }
};

// Crosses off the keys Qt gives out: what is left when a question comes
// up is what Qt has still to give, and will give to no window it blocks.
class qk_delivered : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) || !o->isWindowType() ||
            qk.undelivered.empty())
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const uint8_t kind = t == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        for (auto it = qk.undelivered.begin(); it != qk.undelivered.end(); ++it) {
            const xcb_key_press_event_t* key = qk_key(it->raw);
            if ((key->response_type & 0x7f) != kind || key->detail != k->nativeScanCode() || key->time != k->timestamp())
                continue;
            // Keys are given out in order: those before it went elsewhere.
            qk.undelivered.erase(qk.undelivered.begin(), it + 1);
            break;
        }
        return false;
    }
};

// The kept keys sent to the served window, as the server sent them to it.
void qk_give_back(QWidget* served, const std::vector<qk_raw_key>& kept)
{
    xcb_connection_t* c = qk_connection();
    if (!c || !served || !served->windowHandle()) return;
    const auto id = static_cast<xcb_window_t>(served->winId());
    for (qk_raw_key k : kept) {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(k.data());
        key->event = id;
        key->child = XCB_NONE;
        xcb_send_event(c, false, id, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, k.data());
        ++qk.in_flight;
    }
    xcb_flush(c);
}

}  // namespace

void kit_question_keys_start()
{
    xcb_connection_t* c = qk_connection();
    if (qk.started || !c) return;
    qk.started = true;
    qApp->installNativeEventFilter(new qk_native_keys);
    qApp->installEventFilter(new qk_delivered);
}

void kit_question_keys_hold(QWidget* question, QWidget* served)
{
    xcb_connection_t* c = qk_connection();
    if (!question || !c || !qk.started) return;
    qk_look_up_escape(c);
    qk.holds.push_back({question, served ? served->window() : nullptr, {}, {}});
    // The keys Qt has yet to give out to the windows the question blocks
    // are the question's to take.
    qk_hold& h = qk.holds.back();
    std::erase_if(qk.undelivered, [&](const qk_sent& s) {
        if (!s.target || !qk_blocked_by(s.target, question)) return false;
        qk_take(h, s.raw);
        return true;
    });
}

void kit_question_keys_release(QWidget* question)
{
    qk_hold h;
    bool found = false;
    for (auto it = qk.holds.begin(); it != qk.holds.end(); ++it) {
        if (it->question != question) continue;
        h = std::move(*it);
        qk.holds.erase(it);
        found = true;
        break;
    }
    // Questions gone meanwhile hold nothing.
    std::erase_if(qk.holds, [](const qk_hold& q) { return !q.question; });
    if (!found) return;
    QPointer<QWidget> served = h.served;
    if (!served || !served->isVisible() || served->isMinimized()) return;
    // A question asked by the answer (a panel, another question) is the
    // one to hold the keys then.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != question && modal != served) return;
    kit_give_keys(served);
    if (h.kept.empty()) return;
    // The kept keys once the served window holds the keys again (within
    // two seconds; else where the window system sends them).
    auto* wait = new QTimer(served);
    auto tries = std::make_shared<int>(0);
    std::vector<qk_raw_key> kept = std::move(h.kept);
    ++qk.awaiting;
    QObject::connect(wait, &QTimer::destroyed, [] { --qk.awaiting; });
    QObject::connect(wait, &QTimer::timeout, wait, [wait, served, kept, tries] {
        const bool focused = served && served->windowHandle() && QGuiApplication::focusWindow() == served->windowHandle();
        if (!focused && ++*tries < 200) return;
        qk_give_back(served, kept);
        wait->stop();
        wait->deleteLater();
    });
    wait->start(10);
}

bool kit_question_keys_settled() { return qk.awaiting == 0 && qk.in_flight == 0; }
