/*
 * Replaces the engine's Java-call service with one built on the remembered VM, once there is one.
 */
#include "platform/android/AdBridgeJni.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/jni/jvm/JvmCalls.h"
#include "platform/android/NativeStart.h"

bool installJavaCalls(eng::Engine& engine) {
    JavaVM* vm = javaVm();
    if (!vm) return false;
    engine.java = std::make_unique<eng::JvmCalls>(vm);
    return true;
}
