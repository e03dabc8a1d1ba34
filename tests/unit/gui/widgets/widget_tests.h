// The Qt Test units of the shell's widgets: each test class registers
// itself with OV_WIDGET_TEST and ctest runs each class as a test of its
// own (unit/gui/widgets/<class>), headless on the offscreen platform.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct widget_test_entry {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};
std::vector<widget_test_entry>& widget_test_registry();

struct widget_test_registrar {
    widget_test_registrar(const char* name, std::function<std::unique_ptr<QObject>()> make)
    {
        widget_test_registry().push_back({name, std::move(make)});
    }
};

#define OV_WIDGET_TEST(Class) \
    static widget_test_registrar Class##_registrar(#Class, [] { return std::unique_ptr<QObject>(new Class); })

// The beeps heard (through gui_kit_beep) since the last call.
int widget_test_beeps();

// Makes w the active window, and so the main one; false when the platform
// would not.
bool widget_test_activate(QWidget* w);

// The grey level (0-255) of a pixel of an image, which must be grey
// within 2 levels; -1 when it is not.
int widget_test_gray(const QImage& img, int x, int y);
