// The native method tables of the Java classes for macros, scalars,
// matrices, Trelm globals, value labels, the toolkit, the interface tools,
// saved preferences, the URL extender and the import window's preview,
// each from its own file; what every native method shares is in
// java_native_util.h.
#pragma once
#include <jni.h>

#include <span>

std::span<const JNINativeMethod> java_nat_macro();
std::span<const JNINativeMethod> java_nat_scalar();
std::span<const JNINativeMethod> java_nat_matrix();
std::span<const JNINativeMethod> java_nat_trelm();
std::span<const JNINativeMethod> java_nat_vlabel();
std::span<const JNINativeMethod> java_nat_uitools();
std::span<const JNINativeMethod> java_nat_ovframe();
std::span<const JNINativeMethod> java_nat_toolkit();
std::span<const JNINativeMethod> java_nat_pref();
std::span<const JNINativeMethod> java_nat_urlext();
std::span<const JNINativeMethod> java_nat_preview();

// While set, the toolkit's pollstd and pollnow only report the break flag
// (a caller that runs Java on the main thread while its own interface is
// locked sets it around the call).
void java_poll_suspend(int flag);
