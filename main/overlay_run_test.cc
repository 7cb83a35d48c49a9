// Whole runs over an overlay's views in one process, over the in-memory
// file system and the scripted console: a lower file that may be the data
// of the merged view's file, when its mark cannot be read, is kept, shown
// and counted, and the run ends with 1.
#include <gtest/gtest.h>

#include "main/run.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/files/doubles/memory_file_system.h"

namespace {

const Text kBanner = "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

// The merged view's d over its lower and upper d: meta and full are in
// both layers (the upper meta marked a copy of the metadata alone), only
// in the lower one. The trusted.* marks are hidden unless `shown`.
class OverlayRunTest : public testing::Test {
 protected:
  OverlayRunTest() : console(80, 25, true, true) {
    for (const char* name : {"meta", "full", "only"}) {
      files.MakeFile(std::string("/ov/lower/d/") + name, "x");
    }
    files.MakeFile("/ov/upper/d/meta", "x");
    files.SetAttribute("/ov/upper/d/meta", "trusted.overlay.metacopy");
    files.MakeFile("/ov/upper/d/full", "x");
    files.MakeDirectory("/ov/work");
    files.MakeOverlay("/ov/merged",
                      "lowerdir=/ov/lower,upperdir=/ov/upper,workdir=/ov/work,metacopy=on");
    for (const char* name : {"meta", "full", "only"}) {
      files.MakeFile(std::string("/ov/merged/d/") + name, "x");
    }
  }

  RunOutcome Run(bool shown, const std::string& mode) {
    files.SetOverlayDefaults({true, shown});
    return RunDupeZap({"\\ov\\merged\\d", "\\ov\\lower\\d", mode}, files, console);
  }

  MemoryFileSystem files;
  ScriptedConsole console;
};

TEST_F(OverlayRunTest, WithTheMarksShownOnlyTheWholeCopysLowerFileGoes) {
  EXPECT_EQ(Run(true, "/Y").exit_code, 0);
  EXPECT_EQ(console.output(), kBanner + "\\OV\\LOWER\\D\\full\n       1 fichier(s) effacé(s).\n");
  EXPECT_EQ(files.EntryNames("/ov/lower/d"), (std::vector<std::string>{"meta", "only"}));
}

TEST_F(OverlayRunTest, WithTheMarksHiddenTheHiddenLowerFilesAreKeptAndCounted) {
  for (const std::string mode : {"/Y", "/L"}) {
    const size_t from = console.output().size();
    EXPECT_EQ(Run(false, mode).exit_code, 1) << mode;
    EXPECT_EQ(console.output().substr(from),
              kBanner +
                  "\\OV\\LOWER\\D\\meta [VUE INCERTAINE]\n"
                  "\\OV\\LOWER\\D\\full [VUE INCERTAINE]\n"
                  "       Ancun doublon trouvé de \\OV\\MERGED\\D\\*.* dans "
                  "\\OV\\LOWER\\D\\*.*\n"
                  "       2 fichier(s) gardé(s) : vue incertaine.\n")
        << mode;
  }
  EXPECT_EQ(files.EntryNames("/ov/lower/d"), (std::vector<std::string>{"meta", "full", "only"}));
}

}  // namespace
