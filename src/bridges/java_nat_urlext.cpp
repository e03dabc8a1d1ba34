// com/orvel/OvUrlExtender: a Java download reports its progress, which the
// status bar shows as the engine's own downloads do.
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/output.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_urlext_local {
namespace {

void show_percent(double done, double total)
{
    if (total <= 0) {
        out_status_msg(nullptr);
        return;
    }
    // The steps between are drawn by a window's progress bar; the status
    // text says only that the download started and that it ended.
    if (done <= 0) out_status_msg_nonl("Percent complete: 0");
    if (done == total) {
        out_status_append("...done");
        out_status_clear();
    }
}

void JNICALL status_show_percent(JNIEnv*, jclass, jdouble done, jdouble total)
{
    java_on_main([&] { show_percent(done, total); });
}

const JNINativeMethod methods[] = {
    java_native("status_show_percent", "(DD)V", status_show_percent),
};

}  // namespace
}  // namespace java_nat_urlext_local

std::span<const JNINativeMethod> java_nat_urlext() { return java_nat_urlext_local::methods; }
