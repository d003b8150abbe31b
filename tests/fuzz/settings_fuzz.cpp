// The settings reader: any bytes parse or are refused; what parses is kept as XML 1.0 can hold it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/settings/Store.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {
bool xmlSafe(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto entries = eng::Store::read(fuzz::text(data, size));
    if (!entries) return 0;
    for (auto& [key, value] : *entries) {
        const auto* text = std::get_if<std::string>(&value);
        if (!xmlSafe(key) || (text && (!xmlSafe(*text) || text->size() > eng::Store::kMaxStringBytes))) std::abort();
    }
    return 0;
}
