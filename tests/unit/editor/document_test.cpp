// The document: what it tells its listeners, and its state across a new image and closing.
#include "editor/image_document.h"

#include <gtest/gtest.h>
#include <vector>

using namespace huebench;

namespace {

// The listener captures this, so a Recorder must stay at its address and outlive the document's
// last notification.
struct Recorder {
    std::vector<unsigned> Changes;
    explicit Recorder(TImageDocument& doc)
    {
        doc.AddListener([this](unsigned c) { Changes.push_back(c); });
    }
};

}  // namespace

TEST(ImageDocument, SettersNotifyOnlyRealChanges)
{
    TImageDocument doc;
    Recorder rec(doc);
    // These are the values a fresh document already has, so the setters have nothing to report.
    doc.SetImageModified(false);
    doc.SetImageFileName("");
    doc.SetImageHasAlpha(false);
    doc.SetSelection({});
    doc.SetSelectionVisible(false);
    EXPECT_TRUE(rec.Changes.empty());

    doc.SetImageModified(true);
    doc.SetImageFileName("/tmp/a.png");
    doc.SetImageHasAlpha(true);
    doc.SetSelection({1, 2, 3, 4});
    doc.SetSelectionVisible(true);
    // One entry per setter, in call order; the modified flag and the file name share dcFileState.
    EXPECT_EQ(rec.Changes,
              (std::vector<unsigned>{dcFileState, dcFileState, dcAlpha, dcSelection, dcSelection}));
}

TEST(ImageDocument, NewPixelsKeepTheTransparencyFlag)
{
    TImageDocument doc;
    doc.SetImageHasAlpha(true);
    doc.SetBitmap(TBitmap32(3, 2, 0x80FF0000));  // comes in opaque
    EXPECT_TRUE(doc.ImageHasAlpha());
    EXPECT_EQ(doc.Bitmap().DrawMode, TDrawMode::dmBlend);
    EXPECT_EQ(doc.Width(), 3);
    EXPECT_EQ(doc.Height(), 2);

    // Undo swaps pixels without copying; the flag stays the document's.
    TBitmap32 old(5, 5, 0xFF00FF00);
    old.DrawMode = TDrawMode::dmOpaque;
    // Only the pixels cross over. The document had dmBlend, yet the bitmap handed back keeps the
    // dmOpaque it came with.
    doc.SwapBitmap(old);
    EXPECT_EQ(doc.Width(), 5);
    EXPECT_TRUE(doc.ImageHasAlpha());
    EXPECT_EQ(old.Width(), 3);
    EXPECT_EQ(old.DrawMode, TDrawMode::dmOpaque);
}

TEST(ImageDocument, SelectionCountsOnlyWhenVisibleAndNotEmpty)
{
    TImageDocument doc;
    doc.SetBitmap(TBitmap32(10, 8));
    doc.SetSelection({2, 3, 6, 7});
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.SelectionPixels(), TRect{});
    doc.SetSelectionVisible(true);
    EXPECT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.SelectionPixels(), (TRect{2, 3, 6, 7}));
    // A rectangle set from outside (e.g. by a command) is taken outward and clipped to the image.
    doc.SetSelection({-1.5, 2.5, 12, 7.2});
    // Left -1.5 goes out to -2 and is clipped to 0, top 2.5 goes to 2, right 12 is clipped to 10
    // and bottom 7.2 goes to 8.
    EXPECT_EQ(doc.SelectionPixels(), (TRect{0, 2, 10, 8}));
    // Zero width makes it empty, whatever its height and although it is still visible.
    doc.SetSelection({4, 4, 4, 9});
    EXPECT_FALSE(doc.HasSelection());
}

TEST(ImageDocument, CloseForgetsEverythingButTheDrawMode)
{
    TImageDocument doc;
    doc.SetBitmap(TBitmap32(4, 4));
    doc.SetImageFileName("/tmp/b.png");
    doc.SetImageModified(true);
    doc.SetImageHasAlpha(true);
    doc.SetSelection({0, 0, 2, 2});
    doc.SetSelectionVisible(true);
    // Attached after the setup, so that only what Close reports is recorded.
    Recorder rec(doc);
    doc.Close();
    EXPECT_TRUE(doc.Empty());
    EXPECT_EQ(doc.ImageFileName(), "");
    EXPECT_FALSE(doc.ImageModified());
    EXPECT_FALSE(doc.SelectionVisible());
    // Close reports once with the bits combined, and dcAlpha is not among them.
    EXPECT_EQ(rec.Changes, (std::vector<unsigned>{dcPixels | dcFileState | dcSelection}));
    rec.Changes.clear();
    doc.Close();
    EXPECT_TRUE(rec.Changes.empty());
}

TEST(ImageDocument, ListenerMayRemoveItselfWhileNotified)
{
    TImageDocument doc;
    int calls = 0, id = 0;
    // The listener captures id by reference because AddListener returns it only after the lambda
    // exists; it is set by the time the first change calls the listener.
    id = doc.AddListener([&](unsigned) {
        ++calls;
        doc.RemoveListener(id);
    });
    doc.SetImageModified(true);
    // A real change again, which would raise calls to 2 if the listener were still registered.
    doc.SetImageModified(false);
    EXPECT_EQ(calls, 1);
}
