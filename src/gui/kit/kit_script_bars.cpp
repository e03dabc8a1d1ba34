/*
 * Builds two text reports for a scripted session. The first runs the xwininfo tool, parses its
 * tree into a map from window id to place and stacking, and finds the program's own shown windows
 * there by their native ids. Sorted back to front, the last of them is tested against the bars of
 * the others. Frames are measured by the server and bars by Qt, so the two are compared in root
 * coordinates. The second report asks only Qt's menu bar. A failed xwininfo run ends the process
 * through kit_script_fail.
 */
#include "gui/kit/kit_script_bars.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QToolBar>
#include <QWidget>
#include <map>
#include <vector>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

struct x_window {
    int depth = 0;
    QRect at;          // inside the border, in the root's terms
    uint64_t top = 0;  // the root's child that holds it (a frame under a window manager)
    int order = 0;     // that child's place in the stacking, bottom first
};

QString x_run(const QStringList& args)
{
    // waitForFinished is false both when the tool cannot start and when the time runs out. Those
    // cases, a crash and a non-zero exit code end the session here, so callers need no error check
    // of their own.
    QProcess x;
    x.start(QStringLiteral("xwininfo"), args);
    if (!x.waitForFinished(KIT_SCRIPT_ANSWER_MS) || x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0)
        kit_script_fail("xwininfo " + args.join(' ').toStdString() + " failed: " + x.readAllStandardError().trimmed().toStdString());
    return QString::fromLocal8Bit(x.readAllStandardOutput());
}

// Every window under the root with its place and the root's child it is in.
std::map<uint64_t, x_window> x_tree()
{
    // Captures the indent, the id, the size and the last +X+Y pair, which is absolute; the pair
    // before it is relative to the parent and is skipped. Heading lines do not match and are
    // passed over.
    static const QRegularExpression row(QStringLiteral(R"(^(\s*)(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)"));
    std::map<uint64_t, x_window> out;
    std::vector<std::pair<int, uint64_t>> up;  // the rows above: indent, id
    int top_indent = -1, order = 0;
    for (const QString& line : x_run({QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) continue;
        const int indent = static_cast<int>(m.capturedLength(1));
        const uint64_t id = m.captured(2).toULongLong(nullptr, 16);
        // With rows indented 5, 8, 11, 5 for ids A, B, C, D, A sets the top level and gets order
        // 0, B and C inherit A's top and order, and D empties the stack and gets 1. The flip after
        // the loop turns this into A 1 and D 0, so a larger order is nearer the front.
        if (top_indent < 0) top_indent = indent;
        while (!up.empty() && up.back().first >= indent) up.pop_back();
        x_window w;
        w.at = QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        w.top = indent == top_indent ? id : out[up.front().second].top;
        w.order = indent == top_indent ? order++ : out[w.top].order;
        up.emplace_back(indent, id);
        out[id] = w;
    }
    // xwininfo lists the root's children from the front to the back.
    for (auto& [id, w] : out) w.order = order - 1 - w.order;
    return out;
}

// A frame with its border, as the server holds it (xwininfo gives the
// corner outside the border).
QRect x_outer(uint64_t id)
{
    const QString info = x_run({QStringLiteral("-id"), QString::number(id)});
    const auto field = [&](const char* name) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        const QRegularExpressionMatch m = re.match(info);
        if (!m.hasMatch()) kit_script_fail(std::string("xwininfo gave no ") + name);
        return m.captured(1).toInt();
    };
    const int b = field("Border width");
    // Width and Height leave the border out, so it is added on both sides: a width of 800 with a
    // border of 2 gives 804.
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width") + 2 * b, field("Height") + 2 * b);
}

std::string kind_of(const QWidget* w)
{
    const std::string k = kit_window_kind(w);
    return k.empty() ? w->objectName().toStdString() : k;
}

struct bar_of {
    std::string name;
    QRect at;  // in the window's own terms
};

std::vector<bar_of> bars_of(const QWidget* w)
{
    // findChildren also descends into child windows such as dialogs, so the window() test keeps
    // their bars from being counted as this window's.
    std::vector<bar_of> out;
    for (const QMenuBar* b : w->findChildren<QMenuBar*>())
        if (b->window() == w && b->isVisibleTo(w) && !b->rect().isEmpty()) out.push_back({"menu bar", QRect(b->mapTo(w, QPoint()), b->size())});
    for (const QToolBar* b : w->findChildren<QToolBar*>())
        if (b->window() == w && b->isVisibleTo(w) && !b->rect().isEmpty() && b->orientation() == Qt::Horizontal)
            out.push_back({b->objectName().isEmpty() || b->objectName() == QLatin1String("toolbar") ? std::string("toolbar") : "toolbar " + b->objectName().toStdString(), QRect(b->mapTo(w, QPoint()), b->size())});
    for (const QWidget* b : w->findChildren<QWidget*>())
        if (b->window() == w && b->property("kitFrameBar").toBool() && b->isVisibleTo(w) && !b->rect().isEmpty())
            out.push_back({b->objectName().toStdString(), QRect(b->mapTo(w, QPoint()), b->size())});
    return out;
}

}  // namespace

std::string kit_script_xbars()
{
    struct shown {
        QWidget* w;
        x_window x;
        QRect outer;
    };
    // Handles pending events first, so that shows and moves already queued are dealt with before
    // the server is asked.
    QApplication::processEvents();
    const std::map<uint64_t, x_window> tree = x_tree();
    std::vector<shown> all;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType t = w->windowType();
        if (!w->isVisible() || (t != Qt::Window && t != Qt::Dialog)) continue;
        const auto it = tree.find(w->winId());
        if (it == tree.end()) continue;
        // The frame is measured on the root's child, not on the widget's own window, so a window
        // manager's title and border count as covering.
        all.push_back({w, it->second, x_outer(it->second.top)});
    }
    std::stable_sort(all.begin(), all.end(), [](const shown& a, const shown& b) { return a.x.order < b.x.order; });
    std::string out = "windows:";
    for (const shown& s : all) out += " " + kind_of(s.w);
    out += "\n";
    // What the window in front hides of those behind it.
    bool clear = true;
    // A bar at (0,0) sized 800x24, in a window whose inner corner is at (100,150), spans y 150 to
    // 173 on the root; a front frame starting at (300,160) meets it. Writing i + 1 keeps an empty
    // list from wrapping below zero.
    for (size_t i = 0; i + 1 < all.size(); ++i)
        for (const bar_of& b : bars_of(all[i].w))
            if (all.back().outer.intersects(b.at.translated(all[i].x.at.topLeft()))) {
                out += "front covers " + kind_of(all[i].w) + " " + b.name + "\n";
                clear = false;
            }
    return out + (clear ? "front covers no bar\n" : "");
}

std::string kit_script_bar_menus(bool keys)
{
    QMenuBar* bar = kit_menu_bar();
    if (!bar) return "no menu bar\n";
    std::string out = keys ? "" : "menus:";
    for (QAction* a : bar->actions()) {
        // An empty geometry means the bar gives the title no place, so that menu is left out like
        // a hidden one.
        if (!a->menu() || !a->isVisible() || bar->actionGeometry(a).isEmpty()) continue;
        if (!keys) {
            out += " " + a->text().remove(QLatin1Char('&')).toStdString();
            continue;
        }
        // The mnemonic comes from the & in the title: "&File" gives Alt+F.
        const QKeySequence k = QKeySequence::mnemonic(a->text());
        out += a->menu()->objectName().toStdString() + " " + (k.isEmpty() ? std::string("none") : k.toString().toStdString()) + "\n";
    }
    return keys ? out : out + "\n";
}
