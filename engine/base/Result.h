#pragma once
// How every call that can fail says so: a Result holds the value, or the error message saying what is
// wrong and where (the file, the address, the call that failed). Result<void> is success or an error.
// Its calls are std::expected's, so that code reads the same once the standard one can be used.
#include <string>
#include <utility>

namespace eng {

template <class T>
class [[nodiscard]] Result {
public:
    static Result success(T value) { return Result(std::move(value), {}); }
    // MESSAGE must not be empty: an empty error is success.
    static Result failure(std::string message) { return Result(T{}, std::move(message)); }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T value_or(T other) const { return ok() ? value_ : std::move(other); }
    T take() { return std::move(value_); }

private:
    Result(T v, std::string e) : value_(std::move(v)), error_(std::move(e)) {}
    T value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    static Result success() { return Result({}); }
    static Result failure(std::string message) { return Result(std::move(message)); }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit Result(std::string e) : error_(std::move(e)) {}
    std::string error_;
};

}  // namespace eng
