#pragma once
// The user's album: copies of the game's photos in the pictures folder (XDG), under dated names that
// never replace an earlier photo.
#include <ctime>
#include <string>

#include "engine/base/Result.h"

namespace eng {

// The user's pictures folder: $XDG_PICTURES_DIR, else the one named in user-dirs.dirs, else ~/Pictures.
// Empty when there is no home to find it from.
std::string picturesFolder();

// Copies PHOTO into FOLDER (made if missing) as "PRODUCT YYYY-MM-DD HH.MM.SS.png" (the product's name) at local time
// NOW, with " 2", " 3", ... added when that name is taken. The new file's path.
Result<std::string> keepInAlbum(const std::string& photo, const std::string& folder, std::time_t now);

}  // namespace eng
