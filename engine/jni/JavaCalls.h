#pragma once
// One-way calls into the app's Java side: static void methods that take one int.
#include <cstdint>
#include <string>

namespace eng {

class Log;

class JavaCalls {
public:
    virtual ~JavaCalls() = default;
    // Calls the static method METHOD, signature "(I)V", of the class CLASS_PATH (slash-separated, as
    // "org/example/app/AppActivity") with VALUE, and returns when it returns. A class or method that
    // cannot be found, or a Java exception, is cleared and the call does nothing more.
    virtual void callStaticVoidInt(const std::string& classPath, const std::string& method, int32_t value) = 0;
    // Whether calls reach a Java side at all; without one, nothing a call asks for (an ad) can happen.
    virtual bool reachesJava() const = 0;
};

// With no Java VM (desktop, tests): each call is one log line and goes no further.
class NoJavaCalls : public JavaCalls {
public:
    explicit NoJavaCalls(Log& log) : log_(log) {}
    void callStaticVoidInt(const std::string& classPath, const std::string& method, int32_t value) override;
    bool reachesJava() const override { return false; }

private:
    Log& log_;
};

}  // namespace eng
