// Reading and replacing whole files, and the partial files a killed run leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/base/Files.h"
#include "tests/support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder. gtest builds a new fixture object for every test, so the
// constructor and destructor bracket one test, and the helpers take names relative to that folder.
class FilesTest : public ::testing::Test {
protected:
    FilesTest() {
        static int count = 0;
        // The process id keeps parallel test processes apart, and the static counter keeps apart
        // the tests of one process: process 4242 makes puppy-files-4242-0, then
        // puppy-files-4242-1.
        folder = fs::temp_directory_path() / ("puppy-files-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        // Process ids are reused, so a killed run may have left a folder of this very name. Its
        // files would upset the tests that compare the whole listing.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FilesTest() override {
        std::error_code ec;
        // The overload taking an error code does not throw on a failed removal. An exception
        // leaving a destructor would end the whole test process.
        fs::remove_all(folder, ec);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, and the
    // text can be read back on the next line.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    // Lists one level, folders and links included. A set makes the comparison independent of the
    // order in which the directory yields its entries.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
        return out;
    }

    fs::path folder;
};

// None of these may wait: a FIFO without a writer and an endless device are refused before reading.
TEST_F(FilesTest, ReadFileRefusesWhatIsNotARegularFile) {
    // Fatal on failure: without the FIFO its case would meet a missing file and fail with a
    // misleading message.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directories(path("folder"));
    // The link shows that the type check looks at what a link leads to, not at the link itself.
    fs::create_symlink("/dev/zero", path("zero"));
    const std::pair<std::string, std::string> cases[] = {
        {path("fifo"), "is not a regular file"},
        {path("folder"), "is a folder"},
        {path("zero"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {path("missing"), "No such file"},
    };
    for (const auto& [file, why] : cases) {
        eng::Result<std::string> read = eng::readFile(file);
        EXPECT_FALSE(read) << file;
        EXPECT_NE(read.error().find(why), std::string::npos) << file << ": " << read.error();
    }
    // The counterpart to the refusals: an ordinary file in the same folder still reads.
    write("plain", "text");
    EXPECT_EQ(eng::readFile(path("plain")).value_or(""), "text");
}

// What a run writes out for its user (a trace, a dump) may not wait on a FIFO or a device, nor land
// among the player's own files, through a link either.
TEST_F(FilesTest, OutputIsRefusedWhereItWouldWaitOrTouchThePlayersFiles) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directories(path("data"));
    fs::create_directories(path("folder"));
    fs::create_directory_symlink(path("data"), path("link"));
    // The last two cases name the same place, since link leads to data. Comparing path texts alone
    // would let the second one through.
    const std::pair<std::string, std::string> cases[] = {
        {path("fifo"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {path("folder"), "is a folder, not a file"},
        {path("data/trace.jsonl"), "is in the game's data folder"},
        {path("link/trace.jsonl"), "is in the game's data folder"},
    };
    for (const auto& [file, why] : cases) {
        eng::Result<int> opened = eng::openOutput(file, path("data"));
        EXPECT_FALSE(opened) << file;
        EXPECT_NE(opened.error().find(why), std::string::npos) << file << ": " << opened.error();
    }
    // A refusal that came after the file was created would leave an empty trace.jsonl here,
    // whichever of the two paths was used.
    EXPECT_FALSE(fs::exists(path("data/trace.jsonl")));
}

TEST_F(FilesTest, OutputIsWrittenFromItsStartToANewOrAnOldFile) {
    write("old.txt", "a longer old content");
    // The old file holds 20 bytes and the new text 3. Without truncation the first round would
    // read back "newonger old content".
    for (const char* name : {"old.txt", "new.txt"}) {
        eng::Result<int> fd = eng::openOutput(path(name), path("data"));
        ASSERT_TRUE(fd) << fd.error();
        // The descriptor belongs to the caller once openOutput succeeds, so the test writes
        // through it and closes it before reading the file back.
        EXPECT_EQ(::write(*fd, "new", 3), 3);
        ::close(*fd);
        EXPECT_EQ(eng::readFile(path(name)).value_or(""), "new") << name;
    }
}

TEST_F(FilesTest, ReplaceFileSwapsTheWholeContentAndLeavesNothingElse) {
    write("settings.xml", "old");
    EXPECT_TRUE(eng::replaceFile(path("settings.xml"), "new content").ok());
    EXPECT_EQ(eng::readFile(path("settings.xml")).value_or(""), "new content");
    // The listing also shows that no partial file stays beside the result.
    EXPECT_EQ(names(), std::set<std::string>{"settings.xml"});
}

TEST_F(FilesTest, AReplaceThatDoesNotFitLeavesTheOldFileAndNoPartial) {
    write("shot.png", "the last good picture");
    std::string error;
    {
        // 64 KiB is written under a limit of 8 KiB, so the write has to fail. The block confines
        // the limit to this one call, and the error text is copied out for the checks that follow.
        eng::test::FileSizeLimit fullDisk(8 * 1024);
        error = eng::replaceFile(path("shot.png"), std::string(64 * 1024, 'x')).error();
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The old picture survives only if the new bytes go somewhere else until they are complete.
    EXPECT_EQ(eng::readFile(path("shot.png")).value_or(""), "the last good picture");
    EXPECT_EQ(names(), std::set<std::string>{"shot.png"});
}

// The data folder holds a child's photos and settings: what the game makes is the user's alone.
TEST_F(FilesTest, PrivateFoldersAreMadeForTheUserAloneAndFoldersThatExistKeepTheirModes) {
    // With this mask a folder asked for with mode 0777 comes out as 0755, so finding 0700 below
    // shows that the narrower mode was requested. The mask belongs to the whole process, hence it
    // is put back before the checks.
    mode_t oldMask = ::umask(022);
    fs::create_directories(folder / "shared");
    fs::permissions(folder / "shared", fs::perms(0755));
    eng::Result<void> made = eng::makePrivateFolder(path("shared/new/puppy-salon"));
    eng::Result<void> again = eng::makePrivateFolder(path("shared/new/puppy-salon"));
    write("file", "in the way");
    // A regular file stands where a parent folder is needed, so creation must fail, and the error
    // has to mention it.
    std::string blocked = eng::makePrivateFolder(path("file/puppy-salon")).error();
    ::umask(oldMask);
    EXPECT_TRUE(made) << made.error();
    EXPECT_TRUE(again) << "a folder that exists is fine: " << again.error();
    // Masking with perms::all keeps the nine read, write and execute bits and drops others, such
    // as a set-group-ID bit taken over from the parent.
    auto mode = [&](const std::string& name) { return fs::status(folder / name).permissions() & fs::perms::all; };
    EXPECT_EQ(mode("shared/new/puppy-salon"), fs::perms(0700));
    // The missing parent made on the way is as private as the folder asked for, while shared,
    // which was there before, keeps 0755.
    EXPECT_EQ(mode("shared/new"), fs::perms(0700));
    EXPECT_EQ(mode("shared"), fs::perms(0755));
    EXPECT_NE(blocked.find("file"), std::string::npos) << blocked;
}

TEST_F(FilesTest, StartUpRemovesOnlyThePartialFilesOfTheWritableFolder) {
    // Three names with the full pattern, a name followed by .part- and six letters or digits, here
    // in mixed case, capitals and digits.
    for (const char* name : {"moregameName0.jpg.part-a1B2c3", "settings.xml.part-ZZZZZZ", "gameName1.jpg.part-000000"})
        write(name, "cut short");
    // Near misses: two finished files, a suffix of one character, one of seven, nothing before
    // .part-, an underscore among the six, and a folder whose name fits the pattern.
    const std::set<std::string> kept = {"moregameName0.jpg", "settings.xml", "notes.part-1", "x.part-abcdefg",
                                        ".part-abcdef", "a.part-ab_def", "folder.part-abcdef"};
    for (const std::string& name : kept)
        if (name.rfind("folder", 0) == 0) fs::create_directories(path(name));
        else write(name, "kept");
    eng::Files files;
    files.setWritableFolder(folder.string());
    EXPECT_EQ(files.removePartialFiles(), 3);
    EXPECT_EQ(names(), kept);
}

// A folder other runs share (the album, a recording's folder): only old regular partial files of the
// sweeper's own names go; a young one may be another run's write in progress.
TEST_F(FilesTest, ASharedFolderLosesOnlyTheStaleRegularPartialFilesOfItsOwnNames) {
    enum Kind { File, Link, Folder };
    struct Planted {
        const char* name;
        Kind kind;
        bool stale, goes;
    };
    // The first row is the one that goes. Each later row changes one thing about it: age, kind
    // (link or folder), owner, or the missing suffix.
    const Planted planted[] = {
        {"own.wav.part-a1B2c3", File, true, true},
        {"own.wav.part-Young1", File, false, false},
        {"own.wav.part-Link01", Link, true, false},
        {"own.wav.part-Dir001", Folder, true, false},
        {"other.wav.part-a1B2c3", File, true, false},
        {"own.wav", File, true, false},
    };
    write("target", "not ours");
    for (const Planted& p : planted) {
        if (p.kind == File) write(p.name, "x");
        if (p.kind == Link) fs::create_symlink(path("target"), path(p.name));
        if (p.kind == Folder) fs::create_directories(path(p.name));
        // Twice the threshold puts a stale entry well past the limit, however long the test takes.
        const std::time_t then = std::time(nullptr) - 2 * eng::kStalePartialSeconds;
        const timespec old[2] = {{then, 0}, {then, 0}};
        if (p.stale) {
            // Without AT_SYMLINK_NOFOLLOW the call would age the target and leave the link young,
            // so the link would be kept for its age and not for being a link.
            ASSERT_EQ(::utimensat(AT_FDCWD, path(p.name).c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << p.name;
        }
    }
    // The predicate gets the name in front of the suffix: own.wav.part-a1B2c3 is offered as
    // own.wav.
    EXPECT_EQ(eng::removePartialFiles(folder.string(), [](std::string_view of) { return of == "own.wav"; },
                                      eng::kStalePartialSeconds),
              1);
    for (const Planted& p : planted) EXPECT_EQ(names().count(p.name), p.goes ? 0u : 1u) << p.name;
    EXPECT_EQ(eng::readFile(path("target")).value_or(""), "not ours") << "a link is never followed";
}

// Content names what it loads: no name may lead out of the assets, whatever a scene or particle file
// says; the one full path taken is a file of the app's own writable folder (a downloaded picture).
TEST_F(FilesTest, AssetNamesStayInsideTheAssetRootAndTheWritableFolder) {
    fs::create_directories(path("assets/pictures"));
    fs::create_directories(path("data"));
    write("assets/pictures/a.png", "a");
    // This file exists, so the refusals below come from where it lies and not from a failed
    // lookup.
    write("outside.png", "secret");
    write("data/downloaded.jpg", "d");
    eng::Files files;
    files.setAssetRoot(path("assets"));
    // The search path is relative to the asset root: a.png is not in the root itself and is found
    // as pictures/a.png.
    files.addSearchPath("pictures");
    files.setWritableFolder(path("data"));
    EXPECT_EQ(files.resolve("pictures/a.png"), path("assets") + "/pictures/a.png");
    EXPECT_EQ(files.resolve("a.png"), path("assets") + "/pictures/a.png") << "through a search path";
    EXPECT_EQ(files.resolve(path("data/downloaded.jpg")), path("data/downloaded.jpg"));
    // The names climb out directly, climb out after a real folder, give full paths elsewhere,
    // start with the writable folder but leave it again, and name that folder itself, which is no
    // file in it.
    for (const std::string& name : {std::string("../outside.png"), std::string("pictures/../../outside.png"),
                                    path("outside.png"), std::string("/etc/passwd"),
                                    path("data/../outside.png"), path("data")})
        EXPECT_EQ(files.resolve(name), std::nullopt) << name;
}

}  // namespace
