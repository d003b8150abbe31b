#pragma once
// Where the program finds what it ships with: next to an installed program
// (<prefix>/bin/puppy-salon finds <prefix>/share/puppy-salon/...), else where the build put it.
#include <string>

namespace desktop {

// <prefix>/share/puppy-salon/SUB when the program runs from an install that has it, else BUILT.
std::string shippedFolder(const std::string& sub, const std::string& built);

}  // namespace desktop
