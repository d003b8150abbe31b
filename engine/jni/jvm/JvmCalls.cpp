#include "engine/jni/jvm/JvmCalls.h"

namespace eng {

namespace {

// The calling thread's JNI environment, attaching the thread if it is not attached yet.
class AttachedEnv {
public:
    explicit AttachedEnv(JavaVM* vm) : vm_(vm) {
        void* env = nullptr;
        jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
        if (got == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attached_ = true;
        }
    }
    ~AttachedEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    AttachedEnv(const AttachedEnv&) = delete;
    AttachedEnv& operator=(const AttachedEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// A failed lookup or a throwing method leaves an exception pending; the caller's next JNI use would
// be undefined, so it is dropped here.
void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

void JvmCalls::callStaticVoidInt(const std::string& classPath, const std::string& method, int32_t value) {
    AttachedEnv attached(vm_);
    JNIEnv* env = attached.get();
    if (!env) return;
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        clearPending(env);
        return;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), "(I)V");
    if (id) env->CallStaticVoidMethod(cls, id, static_cast<jint>(value));
    clearPending(env);
    env->DeleteLocalRef(cls);
}

}  // namespace eng
