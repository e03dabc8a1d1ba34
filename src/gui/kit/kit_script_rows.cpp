#include "gui/kit/kit_script_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

// The nth shown row (from 1) whose text is text: a list's rows, or a
// tree's rows with their open branches counted in, from the top.
QModelIndex shown_row(QAbstractItemView* v, const QString& text, int nth)
{
    QAbstractItemModel* m = v->model();
    if (!m) return {};
    if (auto* tree = qobject_cast<QTreeView*>(v)) {
        for (QModelIndex i = m->index(0, 0); i.isValid(); i = tree->indexBelow(i))
            if (i.data().toString() == text && --nth == 0) return i;
        return {};
    }
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == text && --nth == 0) return m->index(r, 0);
    return {};
}

// VIEW TEXT [N]: the shown item view and its (N-th) row of that text,
// scrolled into sight.
std::pair<QAbstractItemView*, QModelIndex> row_in_sight(const std::vector<std::string>& w, const std::string& verb)
{
    if (w.size() != 2 && w.size() != 3) kit_script_fail(verb + " needs a view, a row's text and at most its number");
    const int nth = w.size() == 3 ? atoi(w[2].c_str()) : 1;
    if (nth < 1) kit_script_fail(verb + ": the row's number counts from 1");
    auto* v = qobject_cast<QAbstractItemView*>(kit_object_find(w[0], nullptr));
    if (!v || !v->isVisible()) kit_script_fail(w[0] + " is no item view shown");
    const QModelIndex i = shown_row(v, QString::fromStdString(w[1]), nth);
    if (!i.isValid()) kit_script_fail(w[0] + " shows no row " + w[1]);
    v->scrollTo(i);
    return {v, i};
}

// xrow VIEW TEXT [N], xdrow VIEW TEXT [N]: the row (the N-th of that text)
// scrolled into sight and clicked (double-clicked) at its middle.
void row_click(const std::vector<std::string>& w, int clicks)
{
    const auto [v, i] = row_in_sight(w, "xrow");
    kit_script_x_click(v->viewport(), v->visualRect(i).center(), clicks);
}

void xrow_verb(const std::vector<std::string>& w) { row_click(w, 1); }
void xdrow_verb(const std::vector<std::string>& w) { row_click(w, 2); }

// How many pixels of the row on the screen stand out from its ground
// (the most common colour); -1 where the platform keeps no screen.
long row_ink(QAbstractItemView* v, const QModelIndex& i)
{
    QScreen* screen = v->screen();
    const QRect r = v->visualRect(i).adjusted(4, 4, -4, -4);
    const QPoint at = v->viewport()->mapToGlobal(r.topLeft()) - (screen ? screen->geometry().topLeft() : QPoint());
    const QImage img = screen ? screen->grabWindow(0, at.x(), at.y(), r.width(), r.height()).toImage() : QImage();
    if (img.isNull()) return -1;
    std::map<QRgb, long> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y) & 0xffffff];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    long ink = 0;
    for (const auto& [c, n] : counts)
        if (std::abs(qGray(c) - qGray(ground)) > 32) ink += n;
    return ink;
}

// rowpaint VIEW TEXT: whether the screen shows the row with its text:
// "blank" when every pixel of the row is (near) one colour, as a row
// painted over by a field or a selection that hides its text.
void rowpaint_verb(const std::vector<std::string>& w)
{
    const auto [v, i] = row_in_sight(w, "rowpaint");
    // The screen shows a change once the program has painted it and the
    // server has taken the picture: looked at again for two seconds at
    // most before the row is called blank.
    QElapsedTimer clock;
    clock.start();
    long ink = 0;
    do {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        ink = row_ink(v, i);
    } while (ink <= 10 && ink >= 0 && clock.elapsed() < 2000);
    if (ink < 0) return kit_script_say("no screen\n");
    kit_script_say(ink > 10 ? "its text shown\n" : "blank\n");
}

}  // namespace

void kit_script_rows_install()
{
    kit_script_add_verb("xrow", xrow_verb);
    kit_script_add_verb("xdrow", xdrow_verb);
    kit_script_add_verb("rowpaint", rowpaint_verb);
}
