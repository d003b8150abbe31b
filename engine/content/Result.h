#pragma once
// What loaders return: a value, or an error message saying what is wrong and where.
#include <string>
#include <utility>

namespace eng {

template <class T>
class Result {
public:
    static Result success(T value) { return Result(std::move(value), {}); }
    static Result failure(std::string error) { return Result(T{}, std::move(error)); }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    T& value() { return value_; }
    T take() { return std::move(value_); }

private:
    Result(T v, std::string e) : value_(std::move(v)), error_(std::move(e)) {}
    T value_;
    std::string error_;
};

}  // namespace eng
