// Runs the widget test classes named on the command line (all without a
// name) in a scratch home of their own, on the offscreen platform.
#include <QApplication>
#include <QTest>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/kit/kit_beep.h"
#include "support/sealed_home.h"
#include "widget_tests.h"

namespace {
int beeps_heard = 0;
}

// The window layer's beep, counted instead of sounded.
void gui_kit_beep() { ++beeps_heard; }

int widget_test_beeps()
{
    const int n = beeps_heard;
    beeps_heard = 0;
    return n;
}

std::vector<widget_test_entry>& widget_test_registry()
{
    static std::vector<widget_test_entry> r;
    return r;
}

bool widget_test_activate(QWidget* w)
{
    if (!w->isVisible()) w->show();
    w->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != w; ++i) QCoreApplication::processEvents();
    return QApplication::activeWindow() == w;
}

int widget_test_gray(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    if (std::abs(c.red() - c.green()) > 2 || std::abs(c.red() - c.blue()) > 2) return -1;
    return c.green();
}

int main(int argc, char** argv)
{
    // Screenshots for a reviewer go where ORVEL_SHOTS names, when the units
    // are run by hand with it (the seal drops what the caller set).
    const char* shots_env = getenv("ORVEL_SHOTS");
    const std::string shots = shots_env ? shots_env : "";
    const std::string home = sealed_home_make("gui-widgets");
    if (!shots.empty()) setenv("ORVEL_SHOTS", shots.c_str(), 1);
    if (home.empty()) {
        perror("no scratch home could be made");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string runtime = home + "/runtime";
    mkdir(runtime.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    QApplication app(argc, argv);
    // The first argument names the class; the rest go to Qt Test.
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args[1].startsWith('-')) only = args.takeAt(1);
    int rc = 0, ran = 0;
    for (const auto& entry : widget_test_registry()) {
        if (!only.isEmpty() && only != entry.name) continue;
        ++ran;
        std::unique_ptr<QObject> test = entry.make();
        rc |= QTest::qExec(test.get(), args);
    }
    sealed_home_remove(home);
    if (ran == 0) {
        fprintf(stderr, "no test class %s\n", qPrintable(only));
        return 2;
    }
    return rc;
}
