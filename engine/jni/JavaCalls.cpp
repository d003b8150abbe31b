/*
 * Stands in for Java calls where no VM exists, turning each into a debug line.
 */
#include "engine/jni/JavaCalls.h"

#include "engine/base/Log.h"

namespace eng {

void NoJavaCalls::callStaticVoidInt(const std::string& classPath, const std::string& method, int32_t value) {
    log_.debugf("JavaCalls", "no Java VM; dropped %s.%s(%d)", classPath.c_str(), method.c_str(), value);
}

}  // namespace eng
