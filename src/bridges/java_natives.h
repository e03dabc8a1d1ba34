// The program's Java classes whose native methods the engine provides,
// registered in a fixed order as the machine starts.
#pragma once
#include <jni.h>

#include <cstdint>

// Finds each class and registers its natives, stopping at the first that
// fails (a class missing from the class path: its trace printed, 5100);
// the classes after it stay unregistered.
int32_t java_register_natives(JNIEnv* env);
