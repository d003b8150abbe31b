/*
 * Keeps the process's one Product in a function-local static, built on first use, so it can be
 * asked for even during static initialisation.
 */
#include "engine/base/Product.h"

#include <utility>

namespace eng {

namespace {
Product& current() {
    static Product product;
    return product;
}
}  // namespace

void setProduct(Product product) { current() = std::move(product); }

const Product& product() { return current(); }

std::string userAgent() {
    const Product& p = current();
    if (p.program.empty() || p.version.empty()) return p.program;
    return p.program + "/" + p.version;
}

}  // namespace eng
