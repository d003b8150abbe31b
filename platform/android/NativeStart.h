#pragma once
// The Android entry points of the native library.
#include <jni.h>

// The Java VM the library was loaded into, or null before JNI_OnLoad (and always on desktop).
JavaVM* javaVm();

// JNI_OnLoad (declared by jni.h) remembers the VM when the system loads the library.
extern "C" {
// The native start hook, called by the Android glue once the library is initialised: creates the
// application object, replacing (and destroying) one made by an earlier call.
JNIEXPORT void puppy_android_start(JNIEnv* env);
}
