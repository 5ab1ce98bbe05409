/*
 * Tests the recent-files list: newest first, at most four entries, no duplicates, and kept under
 * the current user's Recent File List key. A reloaded list must equal the saved one, and a shorter
 * save must leave no old entries. On each hive fault, Load reports the store's words and Save
 * never overwrites the stored list.
 */
#include "vpx/app/recent_files.h"

#include "vpx/registry.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/spoiled_hive.h"

using namespace vpx::app;

namespace {

class RecentFiles : public vpx::registry::testing::RegistryFolderTest {};

// Five adds keep four, dropping a.sdg; re-adding c.sdg moves it to the front rather than adding a
// twin.
TEST_F(RecentFiles, KeepsFourNewestFirstWithoutDuplicates) {
    RecentFileList list;
    for (const char* f : {"/d/a.sdg", "/d/b.sdg", "/d/c.sdg", "/d/d.sdg", "/d/e.sdg"}) {
        list.Add(f);
    }
    EXPECT_EQ(list.files(),
              (std::vector<std::string>{"/d/e.sdg", "/d/d.sdg", "/d/c.sdg", "/d/b.sdg"}));
    list.Add("/d/c.sdg");
    EXPECT_EQ(list.files(),
              (std::vector<std::string>{"/d/c.sdg", "/d/e.sdg", "/d/d.sdg", "/d/b.sdg"}));
}

TEST_F(RecentFiles, SurvivesTheProgramInTheUserProfile) {
    RecentFileList list;
    list.Add("/d/one.sdg");
    list.Add("/d/two.sdg");
    ASSERT_TRUE(list.Save());
    // File1 holds the newest entry.
    EXPECT_EQ(vpx::registry::ReadString(vpx::registry::Hive::CurrentUser,
                                        "Software\\Local AppWizard-Generated Applications\\"
                                        "statewright\\Recent File List",
                                        "File1"),
              "/d/two.sdg");

    RecentFileList again;
    again.Load();
    EXPECT_EQ(again.files(), list.files());

    // Removing index 0 drops two.sdg; Save must also clear File2, or third would still load two
    // entries.
    again.Remove(0);
    ASSERT_TRUE(again.Save());
    RecentFileList third;
    third.Load();
    EXPECT_EQ(third.files(), std::vector<std::string>{"/d/one.sdg"})
        << "a shorter list leaves no stale entries behind";
}

// A list that cannot be read is said with the store's words and is never written over: a store
// that was only busy still holds the list afterwards.
TEST(RecentFilesOnAStoreThatCannotBeRead, LoadSaysWhyAndSaveLeavesTheStoredList) {
    namespace hives = vpx::registry::testing;
    const hives::ScopedBusyTimeout busyWait;
    for (hives::HiveFault fault : hives::kHiveFaults) {
        SCOPED_TRACE(hives::HiveFaultName(fault));
        const hives::ScopedRegistryFolder folder;
        RecentFileList stored;
        stored.Add("/d/one.sdg");
        stored.Add("/d/two.sdg");
        ASSERT_TRUE(stored.Save());
        RecentFileList list;
        std::string problem;
        {
            // The current-user file stays spoiled only within this block; Load fails, names the
            // fault and leaves the list empty.
            const hives::SpoiledHive spoiled(hives::CurrentUserFile(folder.path()), fault);
            EXPECT_EQ(list.Load(&problem), vpx::registry::Status::Failed);
            EXPECT_NE(problem.find(spoiled.Report()), std::string::npos) << problem;
            EXPECT_TRUE(list.files().empty());
        }
        // After a busy store frees up, the refused Save must have left the two stored files in
        // place.
        if (fault == hives::HiveFault::Busy) {
            list.Add("/d/three.sdg");
            EXPECT_FALSE(list.Save());
            RecentFileList again;
            EXPECT_EQ(again.Load(), vpx::registry::Status::Ok);
            EXPECT_EQ(again.files(), stored.files());
        }
    }
}

}  // namespace
