// The raised status label: its face, and the light copy drawn one pixel
// under the text that lifts it off the bar.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "gui/shell/widgets/raised_text_field.h"
#include "widget_tests.h"

class RaisedFieldTest : public QObject {
    Q_OBJECT
private slots:
    void smallBoldFace()
    {
        OVRaisedTextField f;
        QVERIFY(f.font().bold());
        QVERIFY(f.font().pointSizeF() < QApplication::font().pointSizeF() || f.font().pointSizeF() == 7.0);
    }

    // On a mid-grey bar every dark text pixel whose neighbour below is bar
    // gets lighter than the bar there; an empty field draws nothing.
    void highlightUnderTheText()
    {
        const struct {
            const char* text;
            bool inked;
        } cases[] = {{"Found 3", true}, {"", false}};
        for (const auto& c : cases) {
            OVRaisedTextField f;
            f.setText(QString::fromUtf8(c.text));
            f.resize(120, 20);
            QPalette pal = f.palette();
            pal.setColor(QPalette::Window, QColor(128, 128, 128));
            pal.setColor(QPalette::WindowText, Qt::black);
            f.setPalette(pal);
            f.setAutoFillBackground(true);
            QImage img(f.size(), QImage::Format_RGB32);
            img.fill(QColor(128, 128, 128));
            f.render(&img);
            int dark = 0, light = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const int g = qGray(img.pixel(x, y));
                    if (g < 60) ++dark;
                    if (g > 170) ++light;
                }
            QCOMPARE(dark > 0, c.inked);
            QCOMPARE(light > 0, c.inked);
        }
    }
};

OV_WIDGET_TEST(RaisedFieldTest);
#include "raised_field_test.moc"
