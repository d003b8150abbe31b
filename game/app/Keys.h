#pragma once
// Every stored key of the game in one place, with its type and the default a reader gets when it
// was never written. Keys are used exactly as the store has always named them, misspellings included.
#include <cstdint>
#include <string>

namespace keys {

struct BoolKey {
    std::string name;
    bool def = false;
    bool get() const;
    void set(bool value) const;
};

struct IntKey {
    std::string name;
    int32_t def = 0;
    int32_t get() const;
    void set(int32_t value) const;
};

struct StringKey {
    std::string name;
    std::string def;
    std::string get() const;
    void set(const std::string& value) const;
};

// Shell, sound and touch.
inline const BoolKey soundState{"soundState", true};  // background music on (muted by volume)
inline const BoolKey touchState{"touchState", true};  // the shared touch gate
inline const BoolKey downloadBigBanner{"downloadBigBanner", false};
inline const BoolKey downloadmoreapps{"downloadmoreapps", false};
inline const BoolKey dDone{"dDone", false};
inline const BoolKey exitVisible{"exitVisible", false};

// Front end.
inline const BoolKey cookiesShow{"cookiesShow", false};
inline const BoolKey privacyload{"privacyload", false};
inline const BoolKey MoreAppClick{"MoreAppClick", false};
inline const BoolKey firstLoad{"firstLoad", true};
inline const BoolKey internetoff{"internetoff", false};
inline const IntKey HandPointerPosition{"HandPointerPosition", 0};
inline const IntKey handOnScene{"handOnScene", 0};

// Promotion and advertising: per-run strings and flags reset by the loading screen.
inline const StringKey rulesMetaResponce{"rulesMetaResponce", ""};
inline const StringKey rulesExitMetaResponce{"rulesExitMetaResponce", ""};
inline const StringKey exitImagePath{"exitImagePath", ""};
inline const StringKey adImagePath{"adImagePath", ""};
inline const StringKey newImagePath{"newImagePath", ""};
inline const BoolKey laodingImages{"laodingImages", false};
inline const BoolKey downloadAdImageComplete{"downloadAdImageComplete", false};
inline const BoolKey downloadExitImageComplete{"downloadExitImageComplete", false};
inline const BoolKey downloadThumbImageComplete{"downloadThumbImageComplete", false};
inline const BoolKey status{"status", false};

// Promotion feeds and pictures.
inline const StringKey rulesloadMoreAppResponce{"rulesloadMoreAppResponce", ""};
inline const StringKey rulesloadBiggerBannerResponce{"rulesloadBiggerBannerResponce", ""};
inline const StringKey gameName0{"gameName0", ""};
inline const StringKey gameName1{"gameName1", ""};
inline const StringKey BiggBannerlinkget0{"BiggBannerlinkget0", ""};
inline const BoolKey hidetestbaanner{"hidetestbaanner", false};
StringKey moregameName(int i);            // "moregameName" + i
StringKey moregamelinkget(int i);         // "moregamelinkget" + i, i = 0..10
StringKey moreAppImagePath(int i);        // "ImagePathmoregameName" + i + ".jpg"
BoolKey moreAppDownloadComplete(int i);   // "downloadComplete" + "moregameName" + i
StringKey bannerImagePath(int i);         // "ImagePath" + "gameName" + i + ".png", i = 0 or 1
BoolKey bannerDownloadComplete(int i);    // "downloadComplete1" + "gameName" + i

// Ad loading overlay.
inline const BoolKey isOnLoading{"isOnLoading", false};
inline const BoolKey BigBannerload{"BigBannerload", false};
inline const IntKey load{"load", 5};      // fill time of the overlay's bar, seconds
inline const IntKey show{"show", 1};      // the interstitial is asked for show + 1 s after the overlay
inline const IntKey useCase{"useCase", 2};

}  // namespace keys
