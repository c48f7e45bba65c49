// The native game's data folder: where the XDG rules put it, how it is made, and one running game
// per folder.
#include "sdl/program/logic/player_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "child_process.h"
#include "scratch_folder.h"

TEST(PlayerFolder, FollowsTheXdgBaseDirectoryRules) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/kerimo2/"},
        {"/data/", "/home/u", "/data/kerimo2/"},
        {"/", "/home/u", "/kerimo2/"},
        {nullptr, "/home/u", "/home/u/.local/share/kerimo2/"},
        // Empty counts as unset; a relative path is ignored.
        {"", "/home/u", "/home/u/.local/share/kerimo2/"},
        {"data", "/home/u", "/home/u/.local/share/kerimo2/"},
        {"./data", "/home/u/", "/home/u/.local/share/kerimo2/"},
        {"~/data", "/home/u", "/home/u/.local/share/kerimo2/"},
        {"/data", nullptr, "/data/kerimo2/"},
        {nullptr, "/", "/.local/share/kerimo2/"},
        // No absolute path anywhere: no folder, rather than one relative to wherever the game
        // was started, or at the root.
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"data", "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)") + " " +
                     (c.home != nullptr ? c.home : "(unset)"));
        EXPECT_EQ(PlayerFolderPath(c.xdgDataHome, c.home), c.folder);
    }
}

TEST(PlayerFolder, IsMadeWithItsParentsForTheUserAlone) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Ready());
    const std::string top = std::filesystem::current_path().string();
    ASSERT_EQ(mkdir("home", 0755), 0);
    ASSERT_TRUE(MakeFolders(top + "/home/.local/share/kerimo2/"));
    for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/kerimo2"}) {
        struct stat info;
        ASSERT_EQ(stat(made, &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // What exists is left as it was.
    struct stat home;
    ASSERT_EQ(stat("home", &home), 0);
    EXPECT_EQ(home.st_mode & 0777, 0755u);
    EXPECT_TRUE(MakeFolders(top + "/home/.local/share/kerimo2"));
    // A file in the way.
    WriteFileBytes("plain", {});
    EXPECT_FALSE(MakeFolders(top + "/plain/kerimo2/"));
    EXPECT_FALSE(MakeFolders(top + "/plain"));
}

class FolderClaimTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }

    ScratchFolder folder;
};

TEST_F(FolderClaimTest, ASecondGameOnTheFolderIsRefused) {
    int first = -1;
    ASSERT_EQ(ClaimPlayerFolder(first), FolderClaim::CLAIMED);
    // Another process, as a second start of the game would be.
    EXPECT_EQ(RunInChild(
                  [] {
                      int second = -1;
                      const FolderClaim claim = ClaimPlayerFolder(second);
                      return claim == FolderClaim::IN_USE && second == -1 ? 0 : 1;
                  },
                  10.0),
              0);
    // The same process's second claim is refused as well.
    int again = -1;
    EXPECT_EQ(ClaimPlayerFolder(again), FolderClaim::IN_USE);
    EXPECT_EQ(again, -1);
    // Once the first game has ended, the folder is free.
    close(first);
    ASSERT_EQ(ClaimPlayerFolder(again), FolderClaim::CLAIMED);
    close(again);
    EXPECT_EQ(folder.Listing(), FOLDER_LOCK_FILE);
}

TEST_F(FolderClaimTest, AGameThatWasKilledKeepsNoOneOut) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t game = StartChild([&] {
        int holder = -1;
        const char claimed = ClaimPlayerFolder(holder) == FolderClaim::CLAIMED ? 'y' : 'n';
        if (write(ready[1], &claimed, 1) != 1) {
            return 1;
        }
        pause();  // runs until killed
        return 0;
    });
    close(ready[1]);
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    close(ready[0]);
    EXPECT_EQ(claimed, 'y');
    int holder = -1;
    EXPECT_EQ(ClaimPlayerFolder(holder), FolderClaim::IN_USE);
    kill(game, SIGKILL);
    EXPECT_EQ(WaitForChild(game, 10.0), CHILD_CRASHED);
    ASSERT_EQ(ClaimPlayerFolder(holder), FolderClaim::CLAIMED);
    close(holder);
}

TEST_F(FolderClaimTest, ALinkInTheLockFilesPlaceIsNeverFollowed) {
    ASSERT_EQ(symlink("elsewhere", FOLDER_LOCK_FILE), 0);
    int holder = -1;
    EXPECT_EQ(ClaimPlayerFolder(holder), FolderClaim::UNCLAIMED);
    EXPECT_EQ(holder, -1);
    EXPECT_EQ(folder.Listing(), FOLDER_LOCK_FILE);  // "elsewhere" was not made
}
