#include "gui/kit/kit_objects.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace {
struct registered_window {
    std::string kind;
    QPointer<QWidget> w;
};
struct object_registry {
    std::vector<registered_window> windows;  // front first
    QPointer<QMenuBar> bar;
    std::map<QAction*, std::function<bool(QAction*)>> validators;
} objects;

void registry_prune()
{
    std::erase_if(objects.windows, [](const registered_window& r) { return r.w.isNull(); });
}

QAction* action_in(const QList<QAction*>& list, const std::string& name, const int* tag)
{
    for (QAction* a : list) {
        if (a->objectName().toStdString() == name && (!tag || (a->data().isValid() && a->data().toInt() == *tag)))
            return a;
        if (a->menu())
            if (QAction* found = action_in(a->menu()->actions(), name, tag)) return found;
    }
    return nullptr;
}

QMenu* menu_named(const std::string& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(top); m && m->objectName().toStdString() == name) return m;
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->objectName().toStdString() == name) return m;
    }
    return nullptr;
}
}  // namespace

void kit_window_register(const char* kind, QWidget* w)
{
    registry_prune();
    std::erase_if(objects.windows, [w](const registered_window& r) { return r.w == w; });
    objects.windows.insert(objects.windows.begin(), {kind, w});
}

QWidget* kit_window_front(const char* kind)
{
    registry_prune();
    QWidget* active = QApplication::activeWindow();
    for (const registered_window& r : objects.windows)
        if (r.kind == kind && r.w == active) return r.w;
    for (const registered_window& r : objects.windows)
        if (r.kind == kind) return r.w;
    return nullptr;
}

QWidget* kit_key_window()
{
    if (QWidget* a = QApplication::activeWindow()) return a;
    registry_prune();
    return objects.windows.empty() ? nullptr : objects.windows.front().w.data();
}

void kit_set_menu_bar(QMenuBar* bar) { objects.bar = bar; }
QMenuBar* kit_menu_bar() { return objects.bar; }

QObject* kit_object_find(const std::string& path, std::string* why)
{
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (head == "menu") {
        if (QMenu* m = menu_named(rest)) return m;
        if (why) *why = "no menu " + rest;
        return nullptr;
    }
    if (head == "alert" && rest.empty()) {
        if (QObject* last = QApplication::activeModalWidget()) return last;
    }
    QWidget* w = kit_window_front(head.c_str());
    if (!w) {
        if (why) *why = "no window " + head;
        return nullptr;
    }
    if (rest.empty()) return w;
    for (QObject* o : w->findChildren<QObject*>())
        if (o->objectName().toStdString() == rest) return o;
    if (why) *why = "no object " + rest + " in window " + head;
    return nullptr;
}

QAction* kit_action_find(const std::string& name, const int* tag)
{
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        if (QAction* a = action_in(popup->actions(), name, tag)) return a;
    if (QWidget* key = kit_key_window()) {
        for (QAction* a : key->findChildren<QAction*>())
            if (a->objectName().toStdString() == name && (!tag || (a->data().isValid() && a->data().toInt() == *tag)))
                return a;
    }
    if (objects.bar)
        if (QAction* a = action_in(objects.bar->actions(), name, tag)) return a;
    return nullptr;
}

void kit_action_set_validator(QAction* a, std::function<bool(QAction*)> fn)
{
    objects.validators[a] = std::move(fn);
    QObject::connect(a, &QObject::destroyed, [a] { objects.validators.erase(a); });
}

bool kit_action_validate(QAction* a)
{
    auto it = objects.validators.find(a);
    if (it != objects.validators.end()) a->setEnabled(it->second(a));
    return a->isEnabled();
}

void kit_menu_validate(QMenu* m)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) kit_menu_validate(a->menu());
        else kit_action_validate(a);
    }
}
