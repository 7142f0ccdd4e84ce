#include "editor/save_rules.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

TEST(PresetSaveDialog, TheExtensionChoosesTheTypeElseTheRememberedOne)
{
    struct Case {
        const char* File;
        int Remembered;
        const char* Folder;
        const char* Name;
        int Index;
    };
    const Case cases[] = {
        {"/pics/photo.JPG", 5, "/pics", "photo.JPG", 2},  // a type we write: kept with its entry
        {"/pics/scan.dds", 5, "/pics", "scan", 5},        // one we do not: cut off, remembered type
        {"/pics/a.b.pdd", 1, "/pics", "a.b.pdd", 6},
        {"/pics/noext", 3, "/pics", "noext", 3},
        {"/top.png", 1, "/", "top.png", 3},
        {"", 4, "", "", 4},  // a new image: nothing preset but the type
    };
    for (const Case& c : cases) {
        const TSaveDialogPreset p = PresetSaveDialog(c.File, c.Remembered);
        EXPECT_EQ(p.Folder, c.Folder) << c.File;
        EXPECT_EQ(p.FileName, c.Name) << c.File;
        EXPECT_EQ(p.FilterIndex, c.Index) << c.File;
    }
}

TEST(SaveLosesAlpha, OnlyJpegAndGifOfATransparentImage)
{
    for (const TFormatInfo& f : ImageFormats()) {
        if (!f.CanWrite())
            continue;
        const bool lossy = f.Id == TFormatId::Jpeg || f.Id == TFormatId::Gif;
        EXPECT_EQ(SaveLosesAlpha(true, f), lossy) << f.Name;
        EXPECT_FALSE(SaveLosesAlpha(false, f)) << f.Name;
    }
}

}  // namespace
}  // namespace huebench
