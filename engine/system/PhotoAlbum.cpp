#include "engine/system/PhotoAlbum.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/base/Files.h"
#include "engine/base/Product.h"

namespace eng {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs ("$HOME/..." or an absolute path), or empty.
std::string fromUserDirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        auto end = line.rfind('"');
        // With no closing quote the search finds the opening one at 17, below the key's 18
        // characters; an empty value has its closing quote at 18. Both end here.
        if (end <= key.size()) return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

std::string datedName(std::time_t now, int copy) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    const std::string& product = eng::product().name;
    std::string name = product.empty() ? std::string(stamp) : product + " " + stamp;
    if (copy > 1) name.append(" ").append(std::to_string(copy));
    return name + ".png";
}

// Whether NAME is one of datedName's, hidden as keepInAlbum writes it before it is whole.
bool hiddenDatedName(std::string_view name) {
    const std::string& product = eng::product().name;
    const std::string head = product.empty() ? "." : "." + product + " ";
    constexpr std::string_view kTail = ".png";
    constexpr std::string_view kStamp = "0000-00-00 00.00.00";  // 0: a digit
    if (name.size() != head.size() + kStamp.size() + kTail.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - kTail.size()) != kTail)
        return false;
    std::string_view stamp = name.substr(head.size(), kStamp.size());
    for (size_t i = 0; i < kStamp.size(); ++i) {
        bool fits = kStamp[i] == '0' ? std::isdigit(static_cast<unsigned char>(stamp[i])) != 0 : stamp[i] == kStamp[i];
        if (!fits) return false;
    }
    return true;
}

}  // namespace

std::string picturesFolder() {
    std::string pictures = env("XDG_PICTURES_DIR");
    if (!pictures.empty()) return pictures;
    std::string home = env("HOME");
    if (home.empty()) return {};
    pictures = fromUserDirs(home);
    return pictures.empty() ? home + "/Pictures" : pictures;
}

Result<std::string> keepInAlbum(const std::string& photo, const std::string& folder, std::time_t now) {
    auto fail = [](std::string why) { return Result<std::string>::failure(std::move(why)); };
    Result<std::string> data = readFile(photo);
    if (!data) return fail(data.error());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot make " + folder + ": " + ec.message());
    // What a copy killed half-way left; one another game is writing now is too young to go.
    removePartialFiles(folder, hiddenDatedName, kStalePartialSeconds);
    // Written whole beside the album under a hidden name, then given the first free dated name: a
    // photo cut short by a full disk or a kill never shows in the album, and an earlier one is never
    // replaced.
    Result<std::string> written = writePartialFile(
        (std::filesystem::path(folder) / std::string(".").append(datedName(now, 1))).string(), *data);
    if (!written) return fail(written.error());
    const std::string& partial = *written;
    for (int copy = 1; copy < 1000; ++copy) {
        std::string path = (std::filesystem::path(folder) / datedName(now, copy)).string();
        Result<bool> placed = linkInPlace(partial, path);
        if (placed && *placed) return Result<std::string>::success(std::move(path));
        if (placed) continue;  // the name is taken
        ::unlink(partial.c_str());
        return fail(placed.error());
    }
    ::unlink(partial.c_str());
    return fail("no free name left in " + folder);
}

}  // namespace eng
