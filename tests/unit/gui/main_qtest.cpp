// One QApplication for every test class of the desktop program's units.
#include <QApplication>
#include <cstdlib>

#include "gui/kit/kit_alert.h"
#include "gui/shell/shell_loc.h"
#include "gui_units.h"

namespace {
[[noreturn]] void unit_alert_failed(const std::string& why)
{
    fprintf(stderr, "unexpected alert: %s\n", why.c_str());
    std::abort();
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Texts are their keys and alerts take queued answers, as in a
    // scripted session.
    shell_loc_tables(false);
    kit_script_answers_on(unit_alert_failed);
    int failed = 0;
    failed += run_pump_units(argc, argv);
    failed += run_string_units(argc, argv);
    failed += run_alert_units(argc, argv);
    failed += run_busy_units(argc, argv);
    return failed ? 1 : 0;
}
