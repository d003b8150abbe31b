// The desktop's album: where the pictures folder is, and dated copies that never replace each other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Product.h"
#include "engine/core/Scene.h"
#include "engine/system/PhotoAlbum.h"
#include "engine/window/headless/Headless.h"
#include "tests/support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

class AlbumTest : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes that run side by side apart, and
    // the first remove_all clears what an earlier run with the same id may have left.
    AlbumTest() : home(fs::temp_directory_path() / ("puppy-album-" + std::to_string(::getpid()))) {
        fs::remove_all(home);
        fs::create_directories(home);
        // The three variables are saved and then cleared, so the machine's own settings cannot
        // decide a result. HOME alone is set again, to the scratch folder.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
            const char* v = std::getenv(name);
            // The value is copied into a string because the pointer from getenv need not survive
            // the unsetenv that follows. A variable that was not set is kept as nullopt, which
            // differs from one set to an empty string.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    ~AlbumTest() override {
        // A variable that was unset before the test is unset again rather than left empty.
        for (auto& [name, value] : saved) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
        fs::remove_all(home);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path home;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(AlbumTest, ThePicturesFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    // Neither the variable nor a user-dirs.dirs exists yet, so the answer is the fallback under
    // HOME. The folder itself has not been created.
    EXPECT_EQ(eng::picturesFolder(), (home / "Pictures").string());
    fs::create_directories(home / ".config");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. The $HOME inside it has to be expanded for the next check to hold.
    std::ofstream(home / ".config/user-dirs.dirs") << "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(eng::picturesFolder(), (home / "Bilder").string());
    ::setenv("XDG_CONFIG_HOME", (home / "elsewhere").c_str(), 1);
    EXPECT_EQ(eng::picturesFolder(), (home / "Pictures").string()) << "user-dirs.dirs is read from XDG_CONFIG_HOME";
    ::setenv("XDG_PICTURES_DIR", "/srv/photos", 1);
    EXPECT_EQ(eng::picturesFolder(), "/srv/photos");
    ::unsetenv("HOME");
    ::unsetenv("XDG_PICTURES_DIR");
    // With no HOME and no variable left there is nothing to build a path from, and the answer is
    // an empty string.
    EXPECT_EQ(eng::picturesFolder(), "");
}

TEST_F(AlbumTest, EveryPhotoGetsADatedNameOfItsOwnAfterTheProduct) {
    eng::setProduct({"Kennel Club", "kennel", ""});
    fs::path photo = home / "GalleryImageName.png";
    fs::path album = home / "Pictures";
    // The first two photos share this second, so their dated names would clash. The third comes a
    // second later and gets a name without that clash.
    std::time_t now = 1700000000;
    std::string error;
    std::ofstream(photo, std::ios::binary) << "first";
    auto first = eng::keepInAlbum(photo.string(), album.string(), now);
    std::ofstream(photo, std::ios::binary) << "second";
    auto second = eng::keepInAlbum(photo.string(), album.string(), now);
    auto third = eng::keepInAlbum(photo.string(), album.string(), now + 1);
    ASSERT_TRUE(first && second && third) << first.error() << second.error() << third.error();
    EXPECT_EQ(fs::path(*first).parent_path(), album);
    eng::setProduct({});
    // A result of 0 from rfind with position 0 means the name starts with this text. The rest of
    // the date is not compared here.
    EXPECT_EQ(fs::path(*first).filename().string().rfind("Kennel Club 20", 0), 0u) << *first;
    // The stem leaves out the extension, so the number goes before it: "X.png" is followed by "X
    // 2.png".
    EXPECT_EQ(fs::path(*second).stem().string(), fs::path(*first).stem().string() + " 2");
    EXPECT_NE(*third, *first);
    EXPECT_EQ(read(*first), "first") << "an earlier photo is never replaced";
    EXPECT_EQ(read(*second), "second");
}

TEST_F(AlbumTest, AMissingPhotoOrAnUnwritableFolderIsReported) {
    auto missing = eng::keepInAlbum((home / "none.png").string(), (home / "Pictures").string(), 0);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.png"), std::string::npos);
    fs::path photo = home / "p.png";
    std::ofstream(photo) << "x";
    // A plain file stands where a parent folder is needed. Unlike permission bits, this stops the
    // copy even when the tests run as root.
    std::ofstream(home / "file") << "not a folder";
    EXPECT_FALSE(eng::keepInAlbum(photo.string(), (home / "file/Pictures").string(), 0));
}

// A disk that fills up during the copy: nothing appears under a photo's name, nor is left beside it.
TEST_F(AlbumTest, APhotoThatCannotBeWrittenWholeIsNotKept) {
    fs::path photo = home / "GalleryImageName.png";
    fs::path album = home / "Pictures";
    // The photo is 65536 bytes against a limit of 4096, so the copy must fail part of the way
    // through and not at the start.
    std::ofstream(photo, std::ios::binary) << std::string(64 * 1024, 'p');
    fs::create_directories(album);
    // The limit is local to the lambda, so it is gone before the checks run, and the photo was
    // written before it began.
    auto kept = [&] {
        eng::test::FileSizeLimit fullDisk(4096);
        return eng::keepInAlbum(photo.string(), album.string(), 1700000000);
    }();
    // The message is only evaluated when the check fails, that is when there is a path to read
    // from the result.
    EXPECT_FALSE(kept) << "kept " << *kept;
    EXPECT_NE(kept.error().find("cannot write"), std::string::npos) << kept.error();
    // The album was created beforehand because is_empty throws for a folder that does not exist.
    EXPECT_TRUE(fs::is_empty(album)) << "neither a cut photo nor a partial file is left";
}

// A kill during a copy leaves the photo's hidden partial file in the user's folder; the next photo takes
// it away, and nothing else: not another program's hidden files, nor a copy young enough to be live.
TEST_F(AlbumTest, TheNextPhotoSweepsTheHiddenPartialACopyKilledLongAgoLeft) {
    eng::setProduct({"Kennel Club", "kennel", ""});
    fs::path album = home / "Pictures";
    fs::create_directories(album);
    const std::string killed = ".Kennel Club 2023-11-14 22.13.20.png.part-Ab12Cd";
    // Each of these differs from the killed name's case in one respect: its age, the product, the
    // date in the name, or the leading dot.
    const std::string kept[] = {
        ".Kennel Club 2023-11-14 22.13.21.png.part-Young1",  // young: another game may be copying it now
        ".Other App 2023-11-14 22.13.20.png.part-Ab12Cd",
        ".Kennel Club notes.png.part-Ab12Cd",
        "Kennel Club 2023-11-14 22.13.20.png.part-Ab12Cd",
    };
    // Twice the stale age puts the files well past the threshold. It is counted from the real
    // clock, not from the fixed time the new photo is dated with.
    const std::time_t then = std::time(nullptr) - 2 * eng::kStalePartialSeconds;
    for (const std::string& name : kept) std::ofstream(album / name) << "x";
    std::ofstream(album / killed) << "cut";
    // kept[0] is missing from this list on purpose: its modification time stays at the present,
    // which makes it the young one. The files must be written first, since writing would renew
    // their times.
    for (const std::string& name : {killed, kept[1], kept[2], kept[3]}) {
        const timespec old[2] = {{then, 0}, {then, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (album / name).c_str(), old, 0), 0) << name;
    }
    fs::path photo = home / "GalleryImageName.png";
    std::ofstream(photo, std::ios::binary) << "whole";
    auto taken = eng::keepInAlbum(photo.string(), album.string(), 1700000000);
    eng::setProduct({});
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_FALSE(fs::exists(album / killed));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(album / name)) << name;
    EXPECT_EQ(read(*taken), "whole");
}

TEST_F(AlbumTest, AWrittenCaptureIsHandedToThePlatformToKeepAndAFailedOneIsNot) {
    auto headless = eng::makeHeadlessEngine(96, 64);
    headless.engine->files.setWritableFolder(home.string());
    headless.engine->runWithScene(eng::Scene::create());
    std::vector<bool> done;
    // The callbacks share one vector, so the check below covers the order of the outcomes as well
    // as their values.
    headless.engine->captureScreen("GalleryImageName.png", [&done](bool ok, const std::string&) { done.push_back(ok); });
    headless.engine->captureScreen("no/such/folder/x.png", [&done](bool ok, const std::string&) { done.push_back(ok); });
    headless.engine->tick();
    // The outcome of a capture is reported one tick after the capture, hence the second tick.
    headless.engine->tick();
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    // Only the picture that was written reaches the platform, under its full path in the writable
    // folder.
    EXPECT_EQ(headless.platform->photos, std::vector<std::string>{(home / "GalleryImageName.png").string()});
}

}  // namespace
