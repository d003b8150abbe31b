// Java calls through a real JVM started in this process (once: a process can create only one), with
// -Xcheck:jni so that a leaked local reference or an unchecked exception shows as a JVM warning.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "engine/jni/jvm/JvmCalls.h"
#include "front/MainMenu.h"
#include "platform/android/AdBridgeJni.h"
#include "platform/android/NativeStart.h"
#include "promotion/Root.h"
#include "tests/support/EngineTest.h"

namespace {

const char* const kActivity = "com/puppysalon/game/AppActivity";
const char* const kPartial = "com/puppysalon/game/PartialActivity";

// Everything the JVM prints, kept for the checks and passed on to stderr.
std::mutex g_outputMutex;
std::string g_output;

jint JNICALL collectOutput(FILE* stream, const char* format, va_list args) {
    char text[4096];
    int n = std::vsnprintf(text, sizeof text, format, args);
    {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        g_output += text;
    }
    std::fputs(text, stream ? stream : stderr);
    return n;
}

size_t outputSize() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output.size();
}

std::string outputSince(size_t mark) {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output.substr(std::min(mark, g_output.size()));
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;  // the test thread's, which created the VM
};

Jvm startJvm() {
    std::string classPath = std::string("-Djava.class.path=") + PUPPY_JNI_TEST_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals to the test runner
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collectOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    Jvm jvm;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&jvm.vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "jni_tests: the Java VM did not start\n");
        std::abort();
    }
    jvm.env = static_cast<JNIEnv*>(env);
    return jvm;
}

Jvm& jvm() {
    static Jvm instance = startJvm();
    return instance;
}

// Calls a static no-argument method of AppActivity from the test side; a Java exception fails the test.
jvalue callActivity(const char* method, const char* signature, bool returnsObject) {
    JNIEnv* env = jvm().env;
    jvalue result{};
    jclass cls = env->FindClass(kActivity);
    if (!cls) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "test class " << kActivity << " is not on the class path";
        return result;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (id) {
        if (returnsObject)
            result.l = env->CallStaticObjectMethod(cls, id);
        else
            result.i = env->CallStaticIntMethod(cls, id);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "AppActivity." << method << " failed";
    }
    env->DeleteLocalRef(cls);
    return result;
}

// The calls AppActivity recorded since the last take, as "loadAd 2,showAd 1".
std::string takeCalls() {
    JNIEnv* env = jvm().env;
    auto text = static_cast<jstring>(callActivity("takeCalls", "()Ljava/lang/String;", true).l);
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return out;
}

int takeCount() { return callActivity("takeCount", "()I", false).i; }

class JvmCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        takeCalls();
        takeCount();
        mark = outputSize();
    }
    void TearDown() override {
        EXPECT_FALSE(jvm().env->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(outputSince(mark).find("WARNING"), std::string::npos) << outputSince(mark);
    }

    eng::JvmCalls calls{jvm().vm};
    size_t mark = 0;
};

TEST_F(JvmCallsTest, CallsReachTheStaticMethodWithTheKind) {
    calls.callStaticVoidInt(kActivity, "loadAd", 2);
    calls.callStaticVoidInt(kActivity, "showAd", 1);
    calls.callStaticVoidInt(kActivity, "hideAd", 1);
    calls.callStaticVoidInt(kActivity, "showAd", -7);
    EXPECT_EQ(takeCalls(), "loadAd 2,showAd 1,hideAd 1,showAd -7");
}

TEST_F(JvmCallsTest, WhatCannotBeCalledDoesNothingAndTheNextCallStillWorks) {
    struct Case {
        const char* classPath;
        const char* method;
    };
    const Case cases[] = {
        {"com/puppysalon/game/NoSuchActivity", "loadAd"},  // missing class
        {kActivity, "rewardAd"},                           // missing method
        {kPartial, "hideAd"},                              // a hideAd, but not "(I)V"
        {kPartial, "showAd"},                              // the method throws
        {"", "loadAd"},                                    // no class path configured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method);
        calls.callStaticVoidInt(c.classPath, c.method, 2);
        EXPECT_FALSE(jvm().env->ExceptionCheck());
        calls.callStaticVoidInt(kActivity, "loadAd", 3);
        EXPECT_EQ(takeCalls(), "loadAd 3");
    }
    calls.callStaticVoidInt(kPartial, "loadAd", 1);
    EXPECT_EQ(takeCalls(), "partial loadAd 1") << "a class with some methods missing serves the others";
}

TEST_F(JvmCallsTest, ManyCallsReleaseTheirLocalReferences) {
    // Without DeleteLocalRef each call would leave its class reference in this thread's frame, and
    // the checked JVM would warn once the frame outgrew its capacity.
    constexpr int kCalls = 100000;
    for (int i = 0; i < kCalls; ++i) calls.callStaticVoidInt(kActivity, "showAd", 2);
    for (int i = 0; i < 1000; ++i) calls.callStaticVoidInt("com/puppysalon/game/NoSuchActivity", "showAd", 2);
    EXPECT_EQ(takeCount(), kCalls);
}

TEST_F(JvmCallsTest, ThreadNotAttachedToTheVmIsAttachedForTheCall) {
    std::thread worker([this] {
        calls.callStaticVoidInt(kActivity, "loadAd", 1);
        calls.callStaticVoidInt(kActivity, "hideAd", 2);
    });
    worker.join();
    EXPECT_EQ(takeCalls(), "loadAd 1,hideAd 2");
    std::thread later([this] { calls.callStaticVoidInt(kActivity, "showAd", 1); });
    later.join();
    EXPECT_EQ(takeCalls(), "showAd 1") << "a thread attached for one call is detached after it";
}

// The game's ad bridge on an engine given the VM by the Android glue, as when the system loads the
// library.
class BridgeTest : public eng::test::EngineTest {};

TEST_F(BridgeTest, AdBridgeReachesTheActivityThroughTheAndroidGlue) {
    takeCalls();
    ASSERT_EQ(JNI_OnLoad(jvm().vm, nullptr), JNI_VERSION_1_6);
    ASSERT_TRUE(installJavaCalls(*engine));
    engine->buildSettings["activityClass"] = kActivity;
    Root::shared().showAds(1);
    Root::shared().loadAds(2);
    Root::shared().showAds(2);
    Root::shared().hideAds(1);
    EXPECT_EQ(takeCalls(), "showAd 1,loadAd 2,showAd 2,hideAd 1");
    ASSERT_EQ(trace.of("ad").size(), 4u);
    EXPECT_EQ(trace.of("ad")[0]["call"], "showAd");
    EXPECT_EQ(trace.of("ad")[0]["kind"], 1);
    EXPECT_TRUE(trace.of("log").empty()) << "no call was dropped";
}

// The platform's glue calls the start hook once the library is loaded, and may call it again: each call
// makes the application afresh, saying so once in the log.
TEST_F(BridgeTest, TheStartHookMakesTheApplicationEachTimeItIsCalled) {
    ASSERT_EQ(JNI_OnLoad(jvm().vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(javaVm(), jvm().vm);
    puppy_android_start(jvm().env);
    puppy_android_start(jvm().env);
    auto lines = trace.of("log");
    ASSERT_EQ(lines.size(), 2u);
    for (auto& line : lines) EXPECT_EQ(line["tag"], "main");
}

// The title asks the activity for the banner each time it is built, with the real assets.
TEST_F(BridgeTest, EveryTitleBuiltAsksTheActivityToShowTheBanner) {
    takeCalls();
    ASSERT_EQ(JNI_OnLoad(jvm().vm, nullptr), JNI_VERSION_1_6);
    ASSERT_TRUE(installJavaCalls(*engine));
    engine->buildSettings["activityClass"] = kActivity;
    engine->runWithScene(MainMenu::createScene());
    engine->replaceScene(MainMenu::createScene());
    advance(1.0);
    engine->replaceScene(MainMenu::createScene());
    EXPECT_EQ(takeCalls(), "showAd 1,showAd 1,showAd 1");
}

}  // namespace
