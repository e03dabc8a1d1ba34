// The scripted sessions' view of the graph editor: the overlay's state and
// the verbs that drive its mouse and its timers as the user and the clock
// would.
#include <QMenu>
#include <QMetaObject>
#include <QVariantMap>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_overlay.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

// Callers use the result without a null check, so this relies on kit_script_fail not returning:
// both a failed lookup and an object of another class must end the verb here.
OVGraphOverlayView* ges_need_overlay(const std::string& path)
{
    std::string why;
    QObject* o = kit_object_find(path, &why);
    if (!o) kit_script_fail(why);
    auto* ov = qobject_cast<OVGraphOverlayView*>(o);
    if (!ov) kit_script_fail(path + " is not an editor overlay");
    return ov;
}

// Accepts a decimal number only when nothing follows it: "12" and "-5" pass, "12px" fails. On
// failure *out keeps its old value.
bool ges_whole(const std::string& s, int* out)
{
    char* end = nullptr;
    const long v = strtol(s.c_str(), &end, 10);
    // strtol stops at the terminator for an empty string too, so *end alone would let "" through
    // as 0.
    if (s.empty() || *end) return false;
    *out = static_cast<int>(v);
    return true;
}

// Another view that takes the verb says so with an invokable
// scriptMouse(kind, x, y, shift, alt) answering an error text (empty when
// done); it reads its points in its own words.
bool ges_mouse_elsewhere(const std::vector<std::string>& w)
{
    // Too few words is not reported here; false sends the caller on to its own check, which fails
    // with the usage text.
    if (w.size() < 4) return false;
    std::string why;
    QObject* o = kit_object_find(w[0], &why);
    if (!o) kit_script_fail(why);
    // Overlays are left to the caller's path, and indexOfMethod answers -1 when there is no such
    // invokable. The signature must match the argument types exactly, without spaces.
    if (qobject_cast<OVGraphOverlayView*>(o) ||
        o->metaObject()->indexOfMethod("scriptMouse(QString,QString,QString,bool,bool)") < 0)
        return false;
    bool shift = false, alt = false;
    for (size_t i = 4; i < w.size(); ++i) {
        if (w[i] == "shift") shift = true;
        else if (w[i] == "alt") alt = true;
        else kit_script_fail("mouse takes only shift and alt after X and Y");
    }
    QString error;
    // The kind and both coordinates go over as unparsed text, so the receiver can take forms that
    // ges_whole would refuse.
    QMetaObject::invokeMethod(o, "scriptMouse", Q_RETURN_ARG(QString, error), Q_ARG(QString, QString::fromStdString(w[1])),
                              Q_ARG(QString, QString::fromStdString(w[2])), Q_ARG(QString, QString::fromStdString(w[3])),
                              Q_ARG(bool, shift), Q_ARG(bool, alt));
    if (!error.isEmpty()) kit_script_fail(error.toStdString());
    return true;
}

void ges_mouse_verb(const std::vector<std::string>& w)
{
    static const char* const kinds[] = {"press", "drag", "move", "release", "dclick", "rclick"};
    // Must come before the checks below, which would turn away kinds or points that only the other
    // view understands.
    if (ges_mouse_elsewhere(w)) return;
    int x = 0, y = 0;
    bool known = false;
    if (w.size() >= 4)
        for (const char* k : kinds) known = known || w[1] == k;
    // A short command leaves known false, and the short circuit then keeps w[2] and w[3] from
    // being read out of range.
    if (!known || !ges_whole(w[2], &x) || !ges_whole(w[3], &y))
        kit_script_fail("mouse needs an overlay, press|drag|move|release|dclick|rclick, X, Y [shift] [alt]");
    bool shift = false, alt = false;
    for (size_t i = 4; i < w.size(); ++i) {
        if (w[i] == "shift") shift = true;
        else if (w[i] == "alt") alt = true;
        else kit_script_fail("mouse takes only shift and alt after X and Y");
    }
    ges_need_overlay(w[0])->sendMouse(QString::fromStdString(w[1]), x, y, shift, alt);
}

void ges_fire_verb(const std::vector<std::string>& w)
{
    if (w.size() != 2 || (w[1] != "busy" && w[1] != "shift")) kit_script_fail("fire needs an overlay and busy or shift");
    OVGraphOverlayView* o = ges_need_overlay(w[0]);
    const bool busy = w[1] == "busy";
    // A stopped timer would not tick, so the check is not run; the session gets a line such as
    // "busy timer stopped" instead.
    if (!(busy ? o->busyTimer() : o->shiftTimer())->isActive()) return kit_script_say(w[1] + " timer stopped\n");
    if (busy) o->busyCheck();
    else o->shiftCheck();
}

// The Graph, Object and Play menus: each item, whether it is enabled, the
// editor item an Object item is bound to and the file a Play item plays.
bool ges_menu_state(QObject* o, std::string* out)
{
    // Null for anything but a menu, which returns false so that ges_overlay_state can try the
    // object as an overlay.
    auto* m = qobject_cast<QMenu*>(o);
    OVGraphMenuDelegate* d = OVGraphMenuDelegate::sharedInstance();
    if (!m || (m != d->objectMenu() && m != d->graphMenu() && m != d->playMenu())) return false;
    out->clear();
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || a->menu()) continue;
        // Runs before the text and enabled state are read, so the line shows whatever validation
        // changes.
        kit_action_validate(a);
        // This d hides the menu delegate of the same name for the rest of the loop body.
        const QVariantMap d = a->data().toMap();
        if (!out->empty()) *out += "\n";
        *out += a->text().toStdString() + (a->isEnabled() ? " enabled" : " disabled");
        // An item with a data map prints its action and astr values, and only one without looks at
        // ovPath. An item with neither ends after the state, as in "Undo enabled".
        if (!d.isEmpty())
            *out += " " + d.value("action").toString().toStdString() + " " + d.value("astr").toString().toStdString();
        else if (a->property("ovPath").isValid())
            *out += " " + a->property("ovPath").toString().toStdString();
    }
    return true;
}

bool ges_overlay_state(QObject* o, std::string* out)
{
    if (ges_menu_state(o, out)) return true;
    auto* ov = qobject_cast<OVGraphOverlayView*>(o);
    if (!ov) return false;
    // The overlay may have no graph; the name is then empty and mouse down reads 0.
    const ginfodf* c = ov->ginfo();
    *out = std::string("graph ") + (c ? c->name : "") + "\nframe " + std::to_string(ov->width()) + "x" +
           std::to_string(ov->height()) + "\nbusy timer " + (ov->busyTimer()->isActive() ? "running" : "stopped") +
           "\nshift timer " + (ov->shiftTimer()->isActive() ? "running" : "stopped") + "\nmouse down " +
           std::to_string(c ? c->mouse_down : 0);
    return true;
}

}  // namespace

void ge_editor_script_install()
{
    kit_script_add_verb("mouse", ges_mouse_verb);
    kit_script_add_verb("fire", ges_fire_verb);
    kit_script_add_state(ges_overlay_state);
}
