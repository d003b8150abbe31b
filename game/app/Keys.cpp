/*
 * Reads and writes the game's stored keys through the running engine's settings. A key object
 * holds just a name and a default and caches nothing, so each get() asks the store again and the
 * engine must exist by then.
 */
#include "app/Keys.h"

#include "engine/core/Engine.h"

namespace keys {

bool BoolKey::get() const { return eng::engine().settings.getBool(name, def); }
void BoolKey::set(bool value) const { eng::engine().settings.setBool(name, value); }
int32_t IntKey::get() const { return eng::engine().settings.getInt(name, def); }
void IntKey::set(int32_t value) const { eng::engine().settings.setInt(name, value); }
std::string StringKey::get() const { return eng::engine().settings.getString(name, def); }
void StringKey::set(const std::string& value) const { eng::engine().settings.setString(name, value); }

StringKey moregameName(int i) { return {"moregameName" + std::to_string(i), ""}; }
StringKey moregamelinkget(int i) { return {"moregamelinkget" + std::to_string(i), ""}; }
// For i = 3 the name is "ImagePathmoregameName3.jpg"; changing any part of it would orphan stored
// values.
StringKey moreAppImagePath(int i) { return {"ImagePathmoregameName" + std::to_string(i) + ".jpg", ""}; }
BoolKey moreAppDownloadComplete(int i) { return {"downloadCompletemoregameName" + std::to_string(i), false}; }
StringKey bannerImagePath(int i) { return {"ImagePathgameName" + std::to_string(i) + ".png", ""}; }
// The 1 belongs to the fixed prefix: i = 0 gives "downloadComplete1gameName0".
BoolKey bannerDownloadComplete(int i) { return {"downloadComplete1gameName" + std::to_string(i), false}; }

}  // namespace keys
