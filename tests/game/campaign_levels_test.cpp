// Every level of the build is held to the reliability campaign: tests/campaign/levels.txt lists it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "levels/Levels.h"

// Reads a list file into a set of level numbers, checking that the scripts named on a level's line
// can be opened, then holds the set against the level table for numbers 1 to 10, in both
// directions.
TEST(CampaignLevels, EveryLevelOfTheBuildIsListedWithAScript) {
    std::ifstream list(PUPPY_SOURCE_DIR "/tests/campaign/levels.txt");
    ASSERT_TRUE(list) << "no tests/campaign/levels.txt";
    std::set<unsigned> listed;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        unsigned level = 0;
        std::string end, script;
        // A line that does not begin with a number, such as a blank one or a pure # comment, is
        // skipped.
        if (!(words >> level)) continue;
        ASSERT_TRUE(words >> end >> script) << line;
        do EXPECT_TRUE(std::ifstream(PUPPY_SOURCE_DIR "/" + script)) << "no script " << script;
        while (words >> script);
        listed.insert(level);
    }
    for (unsigned level = 1; level <= 10; ++level) {
        bool built = levels::find(levels::table(), level) != nullptr;
        EXPECT_EQ(listed.count(level) == 1, built) << "level " << level << (built ? " is not listed" : " is listed but not built");
    }
}
