#pragma once
// The trace: one JSON object a line, each with the virtual time "t" (seconds, three decimals) and "ev".
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace eng {

class Trace {
public:
    using Json = nlohmann::ordered_json;

    // Opens FILE for writing; an empty path turns the trace off. FILE must be able to take a run's
    // output outside PRIVATE_FOLDER (checkOutput in Files.h); if it cannot, says why.
    Result<void> open(const std::string& path, const std::string& privateFolder = "");
    void close();
    // Success while every line went out, else why a write to the file failed (the trace then stops).
    const Result<void>& written() const { return written_; }
    bool enabled() const { return file_ != nullptr || observer_ != nullptr; }

    // The time stamped on later events, in seconds of virtual time.
    void setTime(double seconds) { now_ = seconds; }
    double time() const { return now_; }

    // Writes {"t":…, "ev":ev, …fields}. Fields keep their insertion order.
    void event(const char* ev, Json fields = Json::object());

    // Tests watch events here instead of parsing a file.
    void setObserver(std::function<void(const Json&)> observer) { observer_ = std::move(observer); }

    ~Trace() { close(); }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    Result<void> written_ = Result<void>::success();
    std::function<void(const Json&)> observer_;
    double now_ = 0;
};

}  // namespace eng
