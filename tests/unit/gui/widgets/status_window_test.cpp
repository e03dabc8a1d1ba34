// The shared status window and the stepper-driven field.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui/shell/widgets/status_window.h"
#include "gui/shell/widgets/stepper_field.h"
#include "gui/shell/widgets/widgets_window.h"
#include "widget_tests.h"

namespace {

// The centre of a status window shown over window (and view).
QPoint status_centre(const OVStatusWindow* s) { return s->geometry().center(); }

}  // namespace

class StatusWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with no shared window.
    void cleanup() { delete OVStatusWindow::shared(); }

    void noWindowShowsNothing()
    {
        OVStatusWindow::setWindowViewString(nullptr, nullptr, "80 x 24");
        QVERIFY(!OVStatusWindow::shared());
        QVERIFY(!OVStatusWindow::initWithWindow(nullptr));
    }

    // Over a window, centred on its frame; over a view, on the view. The
    // defaults: 80 by 28, dark, bordered, gone after 0.05 s.
    void textIsCentredOnWindowOrView()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        auto* view = new QWidget(&window);
        view->setGeometry(20, 150, 100, 100);
        window.show();
        OVStatusWindow::setWindowViewString(&window, nullptr, "80 x 24");
        OVStatusWindow* s = OVStatusWindow::shared();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->size(), QSize(80, 28));
        QCOMPARE(s->textView()->text(), QString("80 x 24"));
        QCOMPARE(s->textView()->geometry(), QRect(6, 6, 68, 16));
        QVERIFY(s->imageView()->isHidden());
        QVERIFY(s->drawBorder());
        QCOMPARE(s->backColor(), QColor::fromRgbF(0.1, 0.1, 0.1, 0.75));
        QVERIFY(std::abs(status_centre(s).x() - window.frameGeometry().center().x()) <= 1);
        QVERIFY(std::abs(status_centre(s).y() - window.frameGeometry().center().y()) <= 1);
        QVERIFY(s->hideTimer()->isActive());
        QCOMPARE(s->hideTimer()->interval(), 50);
        // Clicked, it takes the keyboard, but its window stays the main one.
        QVERIFY(widget_test_activate(s));
        QCOMPARE(ov_main_window(), &window);

        OVStatusWindow::setWindowViewString(&window, view, "12 x 5");
        QCOMPARE(OVStatusWindow::shared(), s);
        const QPoint viewCentre = view->mapToGlobal(view->rect().center());
        QVERIFY(std::abs(status_centre(s).x() - viewCentre.x()) <= 1);
        QVERIFY(std::abs(status_centre(s).y() - viewCentre.y()) <= 1);
    }

    // Once an image has shown, text shows keep the image form's look; each
    // show has its own content only (no stale text under an image, no
    // stale image over a text).
    void imageFormStays()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QImage wrap(40, 40, QImage::Format_ARGB32);
        wrap.fill(Qt::white);
        OVStatusWindow::setWindowViewString(&window, nullptr, "12 x 5");
        OVStatusWindow::setWindowViewImage(&window, nullptr, wrap);
        OVStatusWindow* s = OVStatusWindow::shared();
        QVERIFY(s->imageView()->isVisible());
        QVERIFY(s->textView()->text().isEmpty());
        OVStatusWindow::setWindowViewString(&window, nullptr, "80 x 24");
        QVERIFY(s->imageView()->isHidden());
        QCOMPARE(s->textView()->text(), QString("80 x 24"));
        QCOMPARE(s->size(), QSize(100, 100));
        QCOMPARE(s->backColor(), QColor::fromRgbF(0.4, 0.4, 0.4, 0.75));
        QCOMPARE(s->interval(), 0.3);
        QCOMPARE(s->hideTimer()->interval(), 300);
        QVERIFY(!s->drawBorder());
        QCOMPARE(s->imageView()->geometry(), QRect(20, 20, 60, 60));
    }

    // The panel: the background inside the rounded outline, the white
    // border when drawn, clear outside the corners.
    void backgroundIsARoundedPanel()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        OVStatusWindow::setWindowViewString(&window, nullptr, "");
        OVStatusWindow* s = OVStatusWindow::shared();
        const QImage bordered = s->backgroundImage();
        QCOMPARE(bordered.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(bordered.pixelColor(40, 0), QColor(Qt::white));
        const QColor inside = bordered.pixelColor(40, 14);
        QCOMPARE(inside.alpha(), 191);
        QVERIFY(std::abs(inside.red() - 26) <= 1);
        s->setDrawBorder(false);
        QCOMPARE(s->backgroundImage().pixelColor(40, 0).alpha(), 191);
    }

    // The timer detaches and fades: five steps of 0.2, then gone. A show
    // during the fade brings it back to full opacity, and the fade goes on.
    void hidesByFading()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        OVStatusWindow::setWindowViewString(&window, nullptr, "80 x 24");
        OVStatusWindow* s = OVStatusWindow::shared();
        s->hideStatusWindow();
        QVERIFY(!s->hideTimer()->isActive());
        QVERIFY(s->fadeTimer()->isActive());
        QCOMPARE(s->fadeTimer()->interval(), 50);
        s->fadeOutTick();
        s->fadeOutTick();
        QVERIFY(std::abs(s->windowOpacity() - 0.6) < 0.01);
        OVStatusWindow::setWindowViewString(&window, nullptr, "81 x 24");
        QCOMPARE(s->windowOpacity(), 1.0);
        QVERIFY(s->hideTimer()->isActive());
        QVERIFY(s->fadeTimer()->isActive());
        for (int i = 0; i < 4; ++i) s->fadeOutTick();
        QVERIFY(s->isVisible());
        s->fadeOutTick();
        QVERIFY(!s->isVisible());
        QVERIFY(!s->fadeTimer()->isActive());
    }
};
OV_WIDGET_TEST(StatusWindowTest);

// The field's edit handler: what it heard and from whom.
class EditListener : public QObject {
    Q_OBJECT
public:
    QObject* from = nullptr;
    QStringList heard;
public slots:
    void edited(const QString& t)
    {
        from = sender();
        heard << t;
    }
};

class StepperFieldTest : public QObject {
    Q_OBJECT
private slots:
    // A stepper click reaches the field's edit handler as typing, with the
    // field as sender, in each of the value kinds.
    void stepperClickIsReportedAsTyping()
    {
        OVStepperTextField field;
        QScrollBar stepper(Qt::Vertical);
        stepper.setRange(0, 10);
        connect(&stepper, &QScrollBar::valueChanged, &field, [&] { field.takeIntegerValueFrom(&stepper); });
        EditListener delegate;
        connect(&field, &QLineEdit::textEdited, &delegate, &EditListener::edited);
        QStringList& heard = delegate.heard;
        stepper.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        stepper.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(heard, QStringList({"1", "2"}));
        QCOMPARE(delegate.from, &field);
        QCOMPARE(field.text(), QString("2"));

        QObject source;
        struct {
            void (OVStepperTextField::*take)(QObject*);
            QVariant value;
            const char* text;
        } kinds[] = {
            {&OVStepperTextField::takeIntValueFrom, 7, "7"},
            {&OVStepperTextField::takeIntegerValueFrom, qlonglong(1) << 40, "1099511627776"},
            {&OVStepperTextField::takeDoubleValueFrom, 0.1, "0.1"},
            {&OVStepperTextField::takeFloatValueFrom, 2.5f, "2.5"},
            {&OVStepperTextField::takeStringValueFrom, QString("abc"), "abc"},
        };
        for (const auto& k : kinds) {
            source.setProperty("value", k.value);
            (field.*k.take)(&source);
            QCOMPARE(heard.last(), QString(k.text));
        }
    }
};
OV_WIDGET_TEST(StepperFieldTest);

#include "status_window_test.moc"
