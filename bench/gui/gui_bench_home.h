// A home of the run's own for the desktop benchmarks, so that they read
// neither the machine's preferences nor its themes.
#pragma once
#include <QTemporaryDir>
#include <cstdlib>

inline void gui_bench_seal_home(const QTemporaryDir& home)
{
    setenv("HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
}
