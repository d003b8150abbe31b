#pragma once
// Java calls through a running Java VM.
#include <jni.h>

#include "engine/jni/JavaCalls.h"

namespace eng {

class JvmCalls : public JavaCalls {
public:
    // VM must outlive this object. Calls may come from any thread; one not yet attached to the VM is
    // attached for the call and detached after it.
    explicit JvmCalls(JavaVM* vm) : vm_(vm) {}
    void callStaticVoidInt(const std::string& classPath, const std::string& method, int32_t value) override;
    bool reachesJava() const override { return true; }

private:
    JavaVM* vm_;
};

}  // namespace eng
