// The black display of the desk player's own form, read back from the screen: the clock in its
// OCR-B face stays clear of the track labels right of it for every time it can show, with its
// digits at the size the form gives them, and its repaints leave the progress bar under its box
// intact.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <vector>

#include "DeskFixture.h"
#include "FormPixels.h"
#include "MessageBoxCatcher.h"
#include "vcl/Painter.h"

static std::ostream& operator<<(std::ostream& out, const TRGB& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

namespace {

// Among them the widest in the faces at hand; the test checks that no other time is wider.
const char* const kClockTexts[] = {"00:00", "58:58", "44:44", "59:59", "20:02", "11:11"};

std::vector<std::string> EveryClockText() {
    std::vector<std::string> texts;
    char text[8];
    for (int minutes = 0; minutes < 60; ++minutes)
        for (int seconds = 0; seconds < 60; ++seconds) {
            std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
            texts.emplace_back(text);
        }
    return texts;
}

// A box of the screen, row by row.
struct Area {
    int w = 0, h = 0;
    std::vector<TRGB> pixels;
    const TRGB& At(int x, int y) const { return pixels[std::size_t(y) * w + x]; }
    bool operator==(const Area&) const = default;
};

// Where the lit (not black) pixels of an area lie: the box round them, and the first run of lit
// columns from the left (the ink of the first character).
struct Ink {
    int count = 0, left = -1, right = -1, top = -1, bottom = -1, firstRun = 0;
};

Ink InkOf(const Area& area) {
    Ink ink;
    const TRGB black{0, 0, 0};
    std::vector<bool> litColumn(std::size_t(area.w), false);
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            if (area.At(x, y) == black)
                continue;
            ++ink.count;
            litColumn[std::size_t(x)] = true;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
        }
    for (int x = std::max(ink.left, 0); x < area.w && litColumn[std::size_t(x)]; ++x)
        ++ink.firstRun;
    return ink;
}

class DisplayTest : public DeskFormTest {
  protected:
    // Shows `text` on the clock and waits until the window has drawn it.
    void ShowClock(const std::string& text) {
        form->Time->SetCaption(text);
        ASSERT_TRUE(RunEventLoopUntil([this] { return FormDrawn(*form); }, 5));
    }

    // A box of the display panel, in the panel's coordinates, as on the screen now.
    Area Read(int x, int y, int w, int h) {
        return {w, h, ReadFormPixels(*form, form->Panel2->WindowX() + x, form->Panel2->WindowY() + y, w, h)};
    }

    // The clock's rows above the progress bar, from the clock's left edge up to the track labels.
    Area ClockRoom() {
        const TLabel* time = form->Time;
        return Read(time->Left(), time->Top(), TrackLabelsLeft() - time->Left(), RowsAboveTheBar());
    }
    // The same rows from the track labels' left edge on.
    Area BesideTheClock() { return Read(TrackLabelsLeft(), form->Time->Top(), 30, RowsAboveTheBar()); }
    int TrackLabelsLeft() const { return std::min(form->Trk->Left(), form->Trks->Left()); }
    int RowsAboveTheBar() const {
        const TLabel* time = form->Time;
        return std::min(time->Height(), form->ProgressBar1->Top() - time->Top());
    }
};

TEST_F(DisplayTest, ClockTextsStayLeftOfTheTrackLabelsAtTheirFullSize) {
    const TFont& face = form->Time->Font();
    int widest = 0;
    for (const std::string& text : EveryClockText())
        widest = std::max(widest, TPainter::TextWidth(text, face));
    int widestInTable = 0;
    for (const char* text : kClockTexts)
        widestInTable = std::max(widestInTable, TPainter::TextWidth(text, face));
    ASSERT_EQ(widestInTable, widest) << "the table holds one of the widest times";

    ShowClock("");
    ASSERT_EQ(InkOf(ClockRoom()).count, 0) << "nothing but the clock lights its room";
    const Area besideAlone = BesideTheClock();
    ASSERT_GT(InkOf(besideAlone).count, 0) << "the track labels are lit";
    for (const char* text : kClockTexts) {
        SCOPED_TRACE(text);
        // Each character drawn alone, where it fits at its natural spacing.
        int top = ClockRoom().h, bottom = -1, firstWidth = 0;
        for (const char* c = text; *c; ++c) {
            ShowClock(std::string(1, *c));
            const Ink alone = InkOf(ClockRoom());
            top = std::min(top, alone.top);
            bottom = std::max(bottom, alone.bottom);
            firstWidth = c == text ? alone.firstRun : firstWidth;
        }
        ShowClock(text);
        const Ink ink = InkOf(ClockRoom());
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(ink.top, top) << "the characters keep their height";
        EXPECT_EQ(ink.bottom, bottom) << "the characters keep their height";
        EXPECT_EQ(ink.firstRun, firstWidth) << "the characters keep their width";
        EXPECT_LT(ink.right, ClockRoom().w - 1) << "a dark column parts the clock from the track labels";
        EXPECT_TRUE(BesideTheClock() == besideAlone) << "nothing of the clock at or right of Trk";
    }
}

TEST_F(DisplayTest, ClockRepaintsLeaveTheProgressBarUnderItsBoxIntact) {
    const TLabel* time = form->Time;
    const TProgressBar* bar = form->ProgressBar1;
    const int covered = time->Top() + time->Height() - bar->Top();
    ASSERT_GT(covered, 0) << "the clock's box reaches down into the bar";
    ASSERT_EQ(bar->Position(), bar->Min()) << "an empty bar: its rows look alike from end to end";
    const int clockEnd = time->Left() + time->Width();
    for (const char* text : kClockTexts) {
        SCOPED_TRACE(text);
        ShowClock(text);
        const Area underClock = Read(bar->Left() + 1, bar->Top(), clockEnd - bar->Left() - 1, covered);
        const Area beyondClock = Read(clockEnd + 10, bar->Top(), 1, covered);
        for (int y = 0; y < covered; ++y)
            for (int x = 0; x < underClock.w; ++x)
                ASSERT_EQ(underClock.At(x, y), beyondClock.At(0, y)) << "bar row " << y << ", x " << x + 1;
    }
}

} // namespace
