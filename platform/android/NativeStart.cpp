/*
 * Remembers the Java VM at library load and, when the start hook runs, sets the product before it
 * builds the application object.
 */
#include "platform/android/NativeStart.h"

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "game/app/BuildSettings.h"
#include "game/app/start/GameApplication.h"

namespace {
JavaVM* g_vm = nullptr;
std::unique_ptr<GameApplication> g_application;

// Debug priority, tag "main"; the engine's log once an engine exists.
void logMain(const char* text) {
    if (eng::hasEngine())
        eng::engine().log.debug("main", text);
    else
        std::fprintf(stderr, "D/main: %s\n", text);
}
}  // namespace

JavaVM* javaVm() { return g_vm; }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_6;
}

JNIEXPORT void puppy_android_start(JNIEnv*) {
    logMain("native start: creating the application");
    eng::setProduct(build::product());
    // The new application is built before the assignment destroys the earlier one, so on a
    // repeated call both exist for a moment.
    g_application = std::make_unique<GameApplication>();
}

}
