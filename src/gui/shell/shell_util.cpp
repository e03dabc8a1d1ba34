/*
 * Converts engine strings, colours and fonts to and from Qt's types, and does small jobs on menus,
 * tables, labels, painters and windows. Text going to or coming from the engine passes through
 * stringWithOrvelString and getOrvelString, so the widget helpers hold no encoding logic. The menu
 * helpers build on one another: a tag is looked up in the actions' data, and the submenu found is
 * then enabled or disabled recursively. ovCursor keeps the cursors it has drawn, and a running
 * fade hangs on its window as a named child, where the next fade finds it. Fades and delayed calls
 * need a running event loop.
 */
#include "gui/shell/shell_util.h"
#include "gui/kit/kit_keywin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPainterPath>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTableView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/kit/kit_script.h"
#include "gui/shell/shell_string.h"

QColor colorWithUnsignedRGB(int red, int green, int blue, double alpha)
{
    QColor c;
    c.setRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, static_cast<float>(alpha));
    return c;
}

std::optional<QColor> colorWithHexString(const QString& hex)
{
    const qsizetype n = hex.size();
    if (n != 6 && n != 3) return std::nullopt;
    // Each component takes a third of the text and is scaled by its own largest value: "ff8000"
    // gives 255/255, 128/255 and 0, while "fa0" gives 15/15, 10/15 and 0, so a short digit f still
    // means full intensity.
    const qsizetype part = n / 3;
    const double scale = part == 2 ? 255.0 : 15.0;
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = static_cast<double>(integerValueFromHex(hex.mid(i * part, part))) / scale;
    QColor c;
    c.setRgbF(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), 1.0f);
    return c;
}

// The cast truncates instead of rounding, so a component of 0.5 gives 127. htmlHexString prints
// these values, which ties its digits to the same rule.
int unsignedRedComponent(const QColor& c) { return static_cast<int>(c.redF() * 255); }
int unsignedGreenComponent(const QColor& c) { return static_cast<int>(c.greenF() * 255); }
int unsignedBlueComponent(const QColor& c) { return static_cast<int>(c.blueF() * 255); }

QString htmlHexString(const QColor& c)
{
    return QString::asprintf("%02x%02x%02x", unsignedRedComponent(c), unsignedGreenComponent(c), unsignedBlueComponent(c));
}

void getMessageText(const QString& text, QString* message, QString* informative)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Sentence, text);
    // The boundary lies after the blanks that follow the sentence: for "File not found. Check the
    // path." it is 16, giving "File not found." and "Check the path." once both are trimmed. Empty
    // text has no next boundary and takes the else branch.
    const qsizetype end = f.toNextBoundary();
    const QString first = end > 0 ? text.left(end).trimmed() : QString();
    if (!first.isEmpty()) {
        // Either output may be null when the caller wants just the other one.
        if (message) *message = first;
        if (informative) *informative = text.mid(end).trimmed();
    } else {
        if (message) *message = text;
        if (informative) *informative = QString();
    }
}

void selectRow(QTableView* t, int row)
{
    if (!t || row < 0 || !t->model() || row >= t->model()->rowCount()) return;
    QItemSelectionModel* s = t->selectionModel();
    // Returning early spares listeners a needless selection change. The row must also be the sole
    // one selected; if it is one of several, selectRow below still runs to drop the others.
    if (s && s->isRowSelected(row, QModelIndex()) && s->selectedRows().size() == 1) return;
    t->selectRow(row);
}

void menuSetEnabled(QMenu* m, bool on)
{
    for (QAction* a : m->actions()) {
        // An action that opens a submenu is not disabled itself, so the user can still open the
        // submenu and see its greyed items.
        if (a->menu()) menuSetEnabled(a->menu(), on);
        else a->setEnabled(on);
    }
}

QAction* itemWithTagRecurse(QMenu* m, int tag)
{
    for (QAction* a : m->actions())
        if (a->data().isValid() && a->data().toInt() == tag) return a;
    // Submenus are entered after this whole level has failed to match, so with duplicate tags an
    // item here wins over one nested in an earlier submenu.
    for (QAction* a : m->actions())
        if (a->menu())
            if (QAction* found = itemWithTagRecurse(a->menu(), tag)) return found;
    return nullptr;
}

OVDropShadowView::OVDropShadowView(QWidget* parent) : QWidget(parent), background_(colorWithUnsignedRGB(185, 190, 198, 1.0)) {}

void OVDropShadowView::setBackgroundColor(const QColor& c)
{
    background_ = c;
    update();
}

void OVDropShadowView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    const QList<QWidget*> kids = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (kids.isEmpty()) return;
    // A blur of radius 10 around the child, as rings of fading black.
    const QRect r = kids.first()->geometry();
    // Rings run from the widest to the narrowest and overlap, so the darkness adds up towards the
    // child. The alpha rises from 1 at i = 10 (127.5 * 1 / 110) to 11 at i = 1 (127.5 * 10 / 110).
    // The filled middle is hidden where the child paints over it.
    for (int i = 10; i > 0; --i) {
        QColor shade(0, 0, 0, static_cast<int>(0.5 * 255 * (11 - i) / 11.0 / 10.0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
    }
}

QMenu* submenuWithTag(QMenu* m, int tag, bool recurse)
{
    QAction* a = nullptr;
    if (recurse) {
        a = itemWithTagRecurse(m, tag);
    } else {
        for (QAction* x : m->actions())
            if (x->data().isValid() && x->data().toInt() == tag) a = x;
    }
    return a ? a->menu() : nullptr;
}

void itemWithTagSetSubmenuEnabled(QMenu* m, int tag, bool on)
{
    if (QMenu* sub = submenuWithTag(m, tag, false)) menuSetEnabled(sub, on);
}

QAction* insertItemWithOrvelString(QMenu* m, const char* title, int index)
{
    const QString t = stringWithOrvelString(title, false);
    // An empty title is accepted and makes an untitled item; a title that has bytes but converts
    // to nothing is refused.
    if (!title || (t.isEmpty() && *title)) return nullptr;
    auto* a = new QAction(t, m);
    const QList<QAction*> list = m->actions();
    // A null position makes Qt append, so -1, or an index at or past the end, adds the item last.
    // The menu is the action's parent and deletes it.
    m->insertAction(index >= 0 && index < list.size() ? list[index] : nullptr, a);
    return a;
}

QAction* addItemWithOrvelString(QMenu* m, const char* title) { return insertItemWithOrvelString(m, title, -1); }

bool getMenuItemAsOrvelString(QMenu* m, char* buf, int index, int max)
{
    const QList<QAction*> list = m->actions();
    if (index < 0 || index >= list.size()) return false;
    getOrvelString(list[index]->text(), buf, static_cast<size_t>(max));
    return true;
}

bool getOrvelStringValue(QWidget* control, char* buf, int max)
{
    QString t;
    if (auto* f = qobject_cast<QLineEdit*>(control)) t = f->text();
    else if (auto* l = qobject_cast<QLabel*>(control)) t = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) t = b->text();
    // A control of another kind leaves t empty, so the buffer receives empty text instead of
    // keeping its old contents.
    return getOrvelString(t, buf, static_cast<size_t>(max));
}

void setOrvelStringValue(QWidget* control, const char* text)
{
    const QString t = stringWithOrvelString(text);
    if (auto* f = qobject_cast<QLineEdit*>(control)) f->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(t);
}

int columnAtIndex(QTableView* t, int index)
{
    if (!t || !t->model() || index < 0 || index >= t->model()->columnCount()) return -1;
    return index;
}

// The point is in viewport coordinates and its x plays no part; rowAt gives -1 below the last row.
int rowFromPoint(QTableView* t, QPoint p) { return t ? t->rowAt(p.y()) : -1; }

QSize nonContentSize(QWidget* window)
{
    // frameGeometry includes the window manager's decoration and geometry does not. With 2 pixels
    // of border in width and 30 in height, frameForView turns a 400 by 300 view into a 402 by 330
    // frame.
    return window->frameGeometry().size() - window->geometry().size();
}

QRect frameForView(QWidget* window, QWidget* view)
{
    const QRect f = window->frameGeometry();
    const QSize extra = nonContentSize(window);
    return QRect(f.left(), f.top(), view->width() + extra.width(), view->height() + extra.height());
}

QRect flipRect(const QRect& r, int screen_height) { return QRect(r.x(), screen_height - r.y(), r.width(), r.height()); }

int toolbarHeight(QWidget* window)
{
    auto* mw = qobject_cast<QMainWindow*>(window);
    QWidget* content = mw ? mw->centralWidget() : nullptr;
    return content ? content->mapTo(window, QPoint(0, 0)).y() : 0;
}

int titlebarHeight(QWidget* window) { return window->geometry().top() - window->frameGeometry().top(); }

void strokeLine(QPainter& p, float x0, float y0, float x1, float y1) { p.drawLine(QPointF(x0, y0), QPointF(x1, y1)); }

QPainterPath bezierPathWithRectOfSize(QSizeF size, QPointF centre)
{
    QPainterPath path;
    // The rectangle starts half a size up and left of the centre: size 4 by 2 around (10, 10)
    // starts at (8, 9).
    path.addRect(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
    return path;
}

QPointF strokeLineFromPoint(QPainter& p, QPointF from, QPointF offset)
{
    const QPointF to = from + offset;
    p.drawLine(from, to);
    // The end point can be passed back as the next start, which lets a caller chain segments into
    // a path.
    return to;
}

void popUpMenu(QMenu* menu, QWidget* view, bool pulls_down)
{
    if (!menu || !view) return;
    // popup() rather than exec(): the caller (and a scripted session's
    // verbs) go on while the menu is open; a choice triggers its action.
    const QPoint at = view->mapToGlobal(pulls_down ? view->rect().bottomLeft() + QPoint(0, 1) : QPoint(0, 0));
    menu->setActiveAction(nullptr);
    menu->popup(at);
}

bool performWithBool(QObject* target, const char* method, bool flag, int delay_ms)
{
    if (!target || !method) return false;
    // The lookup needs the full normalised signature, such as "setShown(bool)", whereas
    // invokeMethod below takes the bare name and derives the signature from its argument.
    const QByteArray sig = QMetaObject::normalizedSignature((std::string(method) + "(bool)").c_str());
    if (target->metaObject()->indexOfMethod(sig.constData()) < 0) return false;
    // The name is copied because the caller's buffer may be gone when the timer fires.
    const QByteArray name(method);
    // Passing target as the context makes Qt drop the call if the target is destroyed first. A
    // negative delay counts as 0, which still waits for the event loop.
    QTimer::singleShot(qMax(0, delay_ms), target, [target, name, flag] {
        QMetaObject::invokeMethod(target, name.constData(), Q_ARG(bool, flag));
    });
    return true;
}

namespace {
// One fade a window at a time: a fade out asked while the window still
// fades in takes its place (two at once would hold the window half seen
// for good, never hidden). A scripted session's next verb waits for it.
void fade_to(QWidget* window, double to, bool hide_at_end)
{
    // Deleting an animation before its end does not emit finished, so the hide at the end of an
    // interrupted fade out is dropped with it.
    if (auto* running = window->findChild<QPropertyAnimation*>(QStringLiteral("windowFade"), Qt::FindDirectChildrenOnly))
        delete running;
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    // The name is what the lookup above searches for; without it a second fade would run beside
    // the first.
    fade->setObjectName("windowFade");
    fade->setDuration(250);
    // No start value is set, so the fade begins at the current opacity: one that replaces a fade
    // in at 0.4 goes on from 0.4 without a jump.
    fade->setEndValue(to);
    if (hide_at_end) QObject::connect(fade, &QAbstractAnimation::finished, window, [window] { window->hide(); });
    kit_script_animation_started(fade);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
}  // namespace

void fadeIn(QWidget* window)
{
    if (window->isVisible()) return;
    // Opacity is zeroed before show, or the window would flash at full strength before the fade
    // begins.
    window->setWindowOpacity(0.0);
    window->show();
    kit_raise(window);
    fade_to(window, 1.0, false);
}

void fadeOut(QWidget* window) { fade_to(window, 0.0, true); }

void embedSubview(QWidget* parent, QWidget* child, QWidget* bottom)
{
    child->setParent(parent);
    QRect r = parent->rect();
    // The added 1 lets the child overlap the bottom view's first row: a parent 300 high with a
    // bottom view 40 high gives the child 261 rows. The geometry is set once, and nothing here
    // follows later resizes.
    if (bottom) r.setHeight(parent->height() - bottom->height() + 1);
    child->setGeometry(r);
    // setParent hides a widget, so it has to be shown again.
    child->show();
}

QImage imageFromView(QWidget* view, bool clear)
{
    QImage img(view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before the view draws over it.
    img.fill(clear ? Qt::transparent : view->palette().window().color());
    view->render(&img);
    return img;
}

bool canPastePlainText()
{
    const QMimeData* d = QApplication::clipboard()->mimeData();
    return d && d->hasText();
}

std::optional<QFont> fontWithOrvelString(const char* name, int size)
{
    const QString family = stringWithOrvelString(name);
    // The family must match exactly, letter case included. The check comes first because QFont
    // accepts an unknown name and quietly substitutes another family.
    if (family.isEmpty() || !QFontDatabase::families().contains(family)) return std::nullopt;
    return QFont(family, size);
}

QString hyperlinkFromString(const QString& text, const QString& url)
{
    // Both values are escaped, so "<" or "&" in them stays text. The two-argument arg()
    // substitutes in one pass, which keeps a sequence like "%2F" in the URL from being taken for a
    // placeholder.
    return QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline\">%2</a>")
        .arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

void setAsHyperlinkWithURL(QLabel* label, const QString& url, bool small_font)
{
    if (small_font) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        label->setFont(f);
    }
    // The label must still hold plain text here: after a call its text is markup, and a second
    // call would search and escape that markup.
    const QString text = label->text();
    const qsizetype at = text.indexOf(url);
    QString html;
    if (at >= 0)
        html = text.left(at).toHtmlEscaped() + hyperlinkFromString(url, url) + text.mid(at + url.size()).toHtmlEscaped();
    else
        html = hyperlinkFromString(text, url);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
}

namespace {
struct cursor_shape {
    const char* name;
    int hot_x, hot_y;
    char kind;  // m move, w watch, a arrow with a box, c corner, u up-down, l left-right, z zoom
};
// Each hot spot is a pixel within the 16 by 16 image. Upper and lower case kinds are variants of
// one shape: mirrored corners, and a zoom glass with or without the upright stroke.
constexpr cursor_shape CURSOR_SHAPES[] = {
    {"moveCursor", 7, 7, 'm'},        {"watchCursor", 7, 7, 'w'},       {"arrowObjectCursor", 2, 3, 'a'},
    {"moveCursor2", 2, 3, 'm'},       {"movePointCursor", 2, 3, 'm'},   {"leftCornerCursor", 8, 8, 'c'},
    {"rightCornerCursor", 8, 8, 'C'}, {"upDownCursor", 4, 8, 'u'},      {"leftRightCursor", 8, 4, 'l'},
    {"zoomInCursor", 8, 8, 'z'},      {"zoomOutCursor", 8, 8, 'Z'},
};

QPixmap cursor_image(char kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1.5));
    switch (kind) {
    case 'm': p.drawLine(8, 1, 8, 15); p.drawLine(1, 8, 15, 8); break;
    case 'w': p.drawEllipse(2, 2, 12, 12); p.drawLine(8, 8, 8, 4); p.drawLine(8, 8, 11, 8); break;
    case 'a': p.drawLine(2, 3, 2, 13); p.drawLine(2, 3, 9, 10); p.drawRect(9, 10, 5, 5); break;
    case 'c': p.drawLine(2, 2, 14, 14); break;
    case 'C': p.drawLine(14, 2, 2, 14); break;
    case 'u': p.drawLine(4, 1, 4, 15); p.drawLine(1, 4, 4, 1); p.drawLine(7, 4, 4, 1); break;
    case 'l': p.drawLine(1, 4, 15, 4); p.drawLine(4, 1, 1, 4); p.drawLine(4, 7, 1, 4); break;
    // Both zoom kinds land here: the glass, its handle and a level bar make a minus, and 'z' adds
    // the upright that turns it into a plus.
    default:
        p.drawEllipse(2, 2, 10, 10);
        p.drawLine(11, 11, 15, 15);
        p.drawLine(5, 7, 9, 7);
        if (kind == 'z') p.drawLine(7, 5, 7, 9);
    }
    return pm;
}
}  // namespace

QCursor ovCursor(const char* name)
{
    // Cursors are built on request because a QPixmap needs the application object to exist.
    // Callers get copies, so growth of the vector does not disturb them. The name must not be
    // null, as it is compared directly.
    static std::vector<std::pair<std::string, QCursor>> made;
    for (const auto& m : made)
        if (m.first == name) return m.second;
    for (const cursor_shape& c : CURSOR_SHAPES) {
        if (strcmp(c.name, name) != 0) continue;
        made.emplace_back(name, QCursor(cursor_image(c.kind), c.hot_x, c.hot_y));
        return made.back().second;
    }
    return QCursor(Qt::ArrowCursor);
}

void smartInsertText(QTextEdit* view, const QString& text)
{
    QTextCursor c = view->textCursor();
    // The selection goes first, so that the text and position read next describe the neighbours
    // the new text will really have.
    c.removeSelectedText();
    const QString all = view->toPlainText();
    const int at = c.position();
    // With the caret between "one" and "two" in "onetwo", inserting "x" gives "one x two". No
    // blank is added at either end of the document, beside existing white space, or where the new
    // text brings its own.
    const bool blank_before = at > 0 && !all[at - 1].isSpace() && !text.startsWith(' ');
    const bool blank_after = at < all.size() && !all[at].isSpace() && !text.endsWith(' ');
    c.insertText((blank_before ? " " : "") + text + (blank_after ? " " : ""));
    view->setTextCursor(c);
}

bool isFullScreen(QWidget* window) { return window->isFullScreen(); }

QScreen* menubarScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
}

QSize stringSize(const QFont& font, const QString& text) { return QFontMetrics(font).size(Qt::TextSingleLine, text); }

void drawPixelThickLine(QPainter& p, const QColor& c, int position, int inset, const QRect& r, bool horizontal, bool flip)
{
    p.save();
    // Width 0 is a cosmetic pen, which stays one pixel wide under any painter scaling.
    p.setPen(QPen(c, 0));
    if (horizontal) {
        // QRect's bottom is the last row inside, so for a rectangle with top 0 and height 20,
        // position 2 gives row 2, or row 17 with flip.
        const int y = flip ? r.bottom() - position : r.top() + position;
        p.drawLine(QPointF(r.left() + inset + 0.5, y + 0.5), QPointF(r.right() - inset + 0.5, y + 0.5));
    } else {
        const int x = flip ? r.right() - position : r.left() + position;
        p.drawLine(QPointF(x + 0.5, r.top() + inset + 0.5), QPointF(x + 0.5, r.bottom() - inset + 0.5));
    }
    p.restore();
}
