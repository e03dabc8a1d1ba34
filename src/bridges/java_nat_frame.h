// The native methods of com/orvel/xpi/DataFrame: Java code fills and reads
// named private datasets (java_frames) one cell at a time; the first
// argument of each is the frame's name. Engine work runs on the main
// thread, as for the Data natives.
#pragma once
#include <jni.h>

#include <span>

// The 23 methods, in the order they are registered.
std::span<const JNINativeMethod> java_frame_natives();
