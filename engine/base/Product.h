#pragma once
// What the app built on the engine is called. The program sets it once, before it makes an engine;
// the engine names no app of its own.
#include <string>

namespace eng {

struct Product {
    std::string name;     // for people: the start of a kept photo's file name ("My Game 2027-01-03 ...")
    std::string program;  // the program's name: the start of fatal diagnostics, the HTTP user agent
    std::string version;  // "1.2.0"; sent with the user agent when set
};

void setProduct(Product product);
// Empty fields until setProduct.
const Product& product();
// PROGRAM/VERSION, or PROGRAM alone without a version; empty without a program.
std::string userAgent();

}  // namespace eng
