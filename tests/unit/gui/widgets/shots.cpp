// widget_shots DIR: draws each of the shell's widgets, in the states that
// change its look, into DIR/<class>.png (the screenshots a reviewer looks
// at in tests/gui/shots), on the offscreen platform, and reads each back.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <vector>

#include "gui/kit/kit_beep.h"
#include "gui/shell/widgets/clip_view.h"
#include "gui/shell/widgets/menu_button.h"
#include "gui/shell/widgets/placard.h"
#include "gui/shell/widgets/search_field.h"
#include "gui/shell/widgets/status_window.h"
#include "gui/shell/widgets/stepper_field.h"
#include "gui/shell/widgets/text_field_button.h"
#include "gui/shell/widgets/text_view_field.h"
#include "gui/shell/widgets/title_bar.h"
#include "gui/shell/widgets/toolbar_box.h"

// Defined outside the unnamed namespace so that it has external linkage: code elsewhere in the
// program that calls gui_kit_beep() reaches this body, which hands the beep to Qt.
void gui_kit_beep() { QApplication::beep(); }

namespace {

struct shot_row {
    QString label;
    QImage image;
};

// One row per state: its name, then the widget as drawn.
QImage shots_sheet(const std::vector<shot_row>& rows)
{
    // labelWidth is both the space for the names and the x at which each image starts. Two rows of
    // 240 by 24 give a sheet of 150 + 240 + 16 = 406 by 8 + 32 + 32 = 72. An empty list would
    // leave w at 0 and so a null sheet, which main reports as not written.
    const int labelWidth = 150, pad = 8;
    int w = 0, h = pad;
    for (const shot_row& r : rows) {
        w = std::max(w, labelWidth + r.image.width() + 2 * pad);
        h += std::max(r.image.height(), 16) + pad;
    }
    QImage sheet(w, h, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    int y = pad;
    for (const shot_row& r : rows) {
        // Must be the same height as in the measuring loop above, or the rows run past the sheet.
        // The floor of 16 leaves room for the label beside a very low image.
        const int rowH = std::max(r.image.height(), 16);
        p.setPen(Qt::black);
        p.drawText(QRect(pad, y, labelWidth - pad, rowH), Qt::AlignVCenter | Qt::AlignLeft, r.label);
        p.drawImage(labelWidth, y, r.image);
        y += rowH + pad;
    }
    return sheet;
}

// Activation arrives through the event queue, so events are pumped until w is the active window.
// The 20 rounds are a bound for a platform that does not activate it, and the caller is not told
// which way it ended. w has to be a top-level window, since activeWindow() never returns a child.
void shots_activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != w; ++i) QCoreApplication::processEvents();
}

// The two windows a main state needs: one for the widget, one to take the
// main state away.
struct shot_windows {
    QWidget home, other;
    shot_windows()
    {
        // home spans x 40 to 459 and other starts at 500, so neither covers the other.
        home.setGeometry(40, 40, 420, 240);
        other.setGeometry(500, 40, 100, 100);
        home.show();
        other.show();
    }
    // The widgets are made as children of home after home is already visible, and Qt keeps such
    // children hidden until they are shown themselves. inBackground leaves that step out, so take
    // the asMain picture first.
    QImage asMain(QWidget* w)
    {
        w->show();
        shots_activate(&home);
        return w->grab().toImage();
    }
    QImage inBackground(QWidget* w)
    {
        shots_activate(&other);
        return w->grab().toImage();
    }
};

// Takes a factory because the widget needs win.home as its parent, and that exists only inside
// this function. The parent also deletes the widget when win goes.
QImage shots_placard(OVGradientPlacard* (*make)(QWidget*))
{
    shot_windows win;
    OVGradientPlacard* p = make(&win.home);
    p->setGeometry(0, 0, 240, 24);
    // The order here counts: a braced list is evaluated left to right, so asMain has shown the
    // placard before inBackground activates the other window.
    return shots_sheet({{"main window", win.asMain(p)}, {"background window", win.inBackground(p)}});
}

QImage shots_title_bar()
{
    shot_windows win;
    auto* bar = new OVTitleBarView(&win.home);
    bar->setGeometry(0, 0, 240, 22);
    auto* title = new QLabel("Variables", bar);
    title->setGeometry(8, 0, 200, 22);
    bar->setHighlighted(true);
    // Both highlighted pictures are taken before the flag is cleared below. The last state calls
    // asMain again because inBackground has left the other window active.
    const QImage focusedMain = win.asMain(bar);
    const QImage focusedBack = win.inBackground(bar);
    bar->setHighlighted(false);
    return shots_sheet({{"focus, main window", focusedMain},
                        {"focus, background", focusedBack},
                        {"no focus", win.asMain(bar)}});
}

QImage shots_clip_view()
{
    OVClipView view;
    view.resize(320, 200);
    auto* doc = new QLabel("  . display 1+1\n  2\n\n  . summarize");
    doc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    doc->setAutoFillBackground(true);
    QPalette pal = doc->palette();
    pal.setColor(QPalette::Window, Qt::white);
    doc->setPalette(pal);
    // Smaller than the 320 by 200 view both ways, so the picture also shows the area the document
    // does not cover.
    doc->setFixedSize(220, 150);
    view.setWidget(doc);
    view.show();
    QCoreApplication::processEvents();
    return shots_sheet({{"short document", view.grab().toImage()}});
}

QImage shots_text_view_field()
{
    shot_windows win;
    auto* field = new OVTextViewField(&win.home);
    field->setGeometry(10, 10, 240, 60);
    field->setPlainText("if price > 5000\n& mpg < 30");
    // Exists only to take the focus away from the field for the second picture.
    auto* other = new QPushButton("OK", &win.home);
    other->setGeometry(10, 80, 60, 24);
    field->show();
    other->show();
    // A widget gets the keyboard focus only while its window is active, so activation comes before
    // setFocus().
    shots_activate(&win.home);
    field->setFocus();
    const QImage focused = field->grab().toImage();
    other->setFocus();
    return shots_sheet({{"focus", focused}, {"no focus", field->grab().toImage()}});
}

QImage shots_text_field_button()
{
    OVTextFieldButtonCell field("~/data/auto.dta");
    field.setButtonWidth(60);
    field.setButtonTitle("Browse");
    field.resize(260, 24);
    field.show();
    return shots_sheet({{"text and button", field.grab().toImage()}});
}

// Six buttons 66 apart, at x = 4, 70, 136, 202, 268 and 334. The last one ends at 396, inside the
// strip's 400, so the strip fits the 420 wide box and overflows the 240 one. It is returned
// without a parent.
QWidget* shots_strip()
{
    auto* strip = new QWidget;
    strip->resize(400, 24);
    const char* names[] = {"Colour", "Size", "Style", "Angle", "Position", "Gap"};
    int x = 4;
    for (const char* n : names) {
        auto* b = new QPushButton(n, strip);
        b->setGeometry(x, 1, 62, 22);
        x += 66;
    }
    return strip;
}

QImage shots_toolbar_box()
{
    OVToolbarBox wide;
    wide.resize(420, 28);
    wide.setDocumentView(shots_strip());
    wide.show();
    OVToolbarBox narrow;
    narrow.resize(240, 28);
    narrow.setDocumentView(shots_strip());
    narrow.show();
    // Taken before the click, while the strip is still at its start.
    const QImage start = narrow.grab().toImage();
    double now = 0;
    // The box reads its time from the local variable, so the glide starts at 0 on the click and
    // ends when now is moved on. The single animateScrollRect() call below then draws the end
    // position without any real waiting.
    narrow.setClock([&] { return now; });
    narrow.rightArrowButton()->click();
    now = 0.31;  // the glide's 0.3 s have passed
    narrow.animateScrollRect();
    return shots_sheet({{"strip fits", wide.grab().toImage()},
                        {"narrower, at the start", start},
                        {"after the right arrow", narrow.grab().toImage()}});
}

QIcon shots_folder_icon()
{
    QPixmap pm(24, 24);
    // A new pixmap has undefined contents, so it is cleared before the folder is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 140, 210));
    p.setPen(QColor(50, 90, 160));
    QPainterPath path;
    path.moveTo(2, 6);
    path.lineTo(9, 6);
    path.lineTo(11, 8);
    path.lineTo(21, 8);
    path.lineTo(21, 19);
    path.lineTo(2, 19);
    path.closeSubpath();
    p.drawPath(path);
    return QIcon(pm);
}

QImage shots_menu_button()
{
    QMenu menu;
    menu.addAction("Open recent");
    OVMenuButton regular;
    regular.setIcon(shots_folder_icon());
    regular.setMenu(&menu);
    regular.resize(32, 32);
    OVMenuButton* bordered = OVMenuButton::fromDefinition();
    bordered->setIcon(shots_folder_icon());
    bordered->resize(32, 32);
    OVMenuButton small;
    small.setIcon(shots_folder_icon());
    small.setIconSize(QSize(16, 16));
    small.setControlSize(OVControlSize::Small);
    small.resize(22, 22);
    // setDown() gives the pressed look without a click, so the menu stays closed. The picture is
    // kept and the button released before the borderless state is drawn from the same object.
    regular.setDown(true);
    const QImage pressed = regular.grab().toImage();
    regular.setDown(false);
    QImage sheet = shots_sheet({{"borderless", regular.grab().toImage()},
                                {"pressed", pressed},
                                {"bordered", bordered->grab().toImage()},
                                {"small", small.grab().toImage()}});
    // Made without a parent, so it is deleted by hand, once its picture is in the sheet.
    delete bordered;
    return sheet;
}

QImage shots_search_field()
{
    shot_windows win;
    auto* field = new OVSearchFieldCell(&win.home);
    field->setPlaceholderText("Search");
    field->setGeometry(10, 10, 200, 22);
    auto* other = new QPushButton("OK", &win.home);
    other->setGeometry(10, 40, 60, 24);
    field->show();
    other->show();
    shots_activate(&win.home);
    // The focus is parked on the button so that the idle picture has an empty, unfocused field.
    // Both pictures are cut out of the window rather than grabbed from the field, so they include
    // the window's background behind it.
    other->setFocus();
    const QImage idle = win.home.grab(field->geometry()).toImage();
    field->setFocus();
    field->setText("price");
    return shots_sheet({{"idle", idle}, {"being edited", win.home.grab(field->geometry()).toImage()}});
}

QImage shots_status_window()
{
    QWidget window;
    window.setGeometry(40, 40, 400, 300);
    window.show();
    // Lays the panel on light grey with a margin of 12 on each side, so that its translucent
    // background and clear corners can be seen.
    auto over = [](OVStatusWindow* s) {
        QImage img(s->size() + QSize(24, 24), QImage::Format_RGB32);
        img.fill(QColor(236, 236, 236));
        QPainter p(&img);
        p.drawImage(12, 12, s->grab().toImage());
        return img;
    };
    // The text has to come before the image: once an image has been shown, later texts keep the
    // image form's size and colours. shared() is asked for only after this call, which creates the
    // window.
    OVStatusWindow::setWindowViewString(&window, nullptr, "80 x 24");
    const QImage text = over(OVStatusWindow::shared());
    QImage wrap(56, 56, QImage::Format_ARGB32_Premultiplied);
    wrap.fill(Qt::transparent);
    {
        QPainter p(&wrap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // starts at the top, (28, 8), and runs 270 degrees round to the right-hand side; the
        // triangle below puts an arrowhead on its top end.
        p.drawArc(QRect(8, 8, 40, 40), 90 * 16, 270 * 16);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(28, 1), QPoint(38, 8), QPoint(28, 15)}));
    }
    OVStatusWindow::setWindowViewImage(&window, nullptr, wrap);
    const QImage image = over(OVStatusWindow::shared());
    delete OVStatusWindow::shared();
    return shots_sheet({{"text", text}, {"image", image}});
}

QImage shots_stepper_field()
{
    QWidget box;
    box.resize(110, 26);
    auto* field = new OVStepperTextField(&box);
    field->setGeometry(0, 1, 80, 24);
    auto* stepper = new QScrollBar(Qt::Vertical, &box);
    stepper->setGeometry(84, 0, 16, 26);
    stepper->setRange(0, 100);
    // Connected before setValue(), because the signal itself fills the field: going from 0 to 12
    // emits valueChanged and the field reads 12 from the stepper. Setting the value it already has
    // would emit nothing and leave the field empty.
    QObject::connect(stepper, &QScrollBar::valueChanged, field, [=] { field->takeIntegerValueFrom(stepper); });
    stepper->setValue(12);
    box.show();
    return shots_sheet({{"after a step", box.grab().toImage()}});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: widget_shots DIR\n");
        return 2;
    }
    // Qt picks the platform while QApplication is constructed, so this has to come first. It
    // replaces any value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        fprintf(stderr, "widget_shots: cannot make %s\n", argv[1]);
        return 1;
    }
    // Each name becomes a file name. The inner placard lambdas spell out the base class as return
    // type, since a lambda converts to the function pointer shots_placard takes only if the return
    // types match exactly.
    const std::vector<std::pair<const char*, std::function<QImage()>>> shots = {
        {"OVGradientPlacard", [] { return shots_placard([](QWidget* p) -> OVGradientPlacard* { return new OVGradientPlacard(p); }); }},
        {"OVGrayPlacard", [] { return shots_placard([](QWidget* p) -> OVGradientPlacard* { return new OVGrayPlacard(p); }); }},
        {"OVWindowBottomView", [] { return shots_placard([](QWidget* p) -> OVGradientPlacard* { return new OVWindowBottomView(p); }); }},
        {"OVWindowBottomViewDark", [] { return shots_placard([](QWidget* p) -> OVGradientPlacard* { return new OVWindowBottomViewDark(p); }); }},
        {"OVTitleBarView", shots_title_bar},
        {"OVClipView", shots_clip_view},
        {"OVTextViewField", shots_text_view_field},
        {"OVTextFieldButtonCell", shots_text_field_button},
        {"OVToolbarBox", shots_toolbar_box},
        {"OVMenuButton", shots_menu_button},
        {"OVSearchFieldCell", shots_search_field},
        {"OVStatusWindow", shots_status_window},
        {"OVStepperTextField", shots_stepper_field},
    };
    int rc = 0;
    for (const auto& [name, draw] : shots) {
        const QString path = dir.filePath(QString(name) + ".png");
        const QImage img = draw();
        QImage back;
        // The tests run left to right, so a file is read back only after it was saved. Only the
        // size is compared, not the pixels. A failure sets the exit code to 1 and the remaining
        // widgets are still drawn.
        if (img.isNull() || !img.save(path, "PNG") || !back.load(path, "PNG") || back.size() != img.size()) {
            fprintf(stderr, "widget_shots: %s was not written\n", qPrintable(path));
            rc = 1;
        }
    }
    return rc;
}
