// The exception display, modal boxes and timers of the application.
#include <gtest/gtest.h>
#include <unistd.h>

#include "MessageBoxCatcher.h"
#include "TestForm.h"
#include "vcl/Application.h"
#include "vcl/DescriptorWatch.h"
#include "vcl/Painter.h"
#include "vcl/Windows.h"

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->Initialize();
        Application->Title = "tonequill98";
    }
};

TEST_F(ApplicationTest, ExceptionDisplayShowsMessageWithFullStopUnderTheTitle) {
    MessageBoxCatcher boxes;
    Application->Guard([] { throw Exception("No MCI device open"); });
    Application->Guard([] { throw Exception("The file cannot be found."); });
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[0].text, "No MCI device open.");
    EXPECT_EQ(boxes.Seen()[0].caption, "tonequill98");
    EXPECT_EQ(boxes.Seen()[0].icon, "stop");
    EXPECT_EQ(boxes.Seen()[1].text, "The file cannot be found.") << "a sentence keeps its one full stop";
}

TEST_F(ApplicationTest, MessageBoxWithoutCaptionGetsTheSystemDefault) {
    MessageBoxCatcher boxes;
    Application->MessageBox("Error opening file", nullptr, MB_OK | MB_ICONEXCLAMATION);
    Application->MessageBox("No disc in CD-ROM drive.\nInsert disc", "ERROR", MB_OK);
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Error");
    EXPECT_EQ(boxes.Seen()[0].icon, "exclamation");
    EXPECT_EQ(boxes.Seen()[1].caption, "ERROR");
    EXPECT_EQ(boxes.Seen()[1].text, "No disc in CD-ROM drive.\nInsert disc");
    EXPECT_EQ(boxes.Seen()[1].icon, "");
}

TEST_F(ApplicationTest, TimerWhoseHandlerRaisesKeepsTicking) {
    auto* form = new TTestForm(Application, "GOODFORM");
    auto* ticker = dynamic_cast<TTimer*>(form->FindComponent("Ticker"));
    ASSERT_NE(ticker, nullptr);
    // Ticks 1 to 3 fail alike, tick 4 succeeds, tick 5 fails again.
    form->onTick = [&] {
        if (form->ticks <= 3 || form->ticks == 5)
            throw Exception("tick failed");
    };
    MessageBoxCatcher boxes;
    ticker->SetEnabled(true);
    EXPECT_TRUE(RunEventLoopUntil([&] { return form->ticks > 6; }, 10)) << "the timer keeps running";
    ticker->SetEnabled(false);
    ASSERT_EQ(boxes.Seen().size(), 2u) << "a failure repeated tick after tick is shown once";
    EXPECT_EQ(boxes.Seen().at(0).text, "tick failed.");
    EXPECT_EQ(boxes.Seen().at(0).caption, "tonequill98");
    delete form;
}

TEST_F(ApplicationTest, TimersTickWhileAMessageBoxIsUp) {
    auto* form = new TTestForm(Application, "GOODFORM");
    auto* ticker = dynamic_cast<TTimer*>(form->FindComponent("Ticker"));
    bool inBox = false;
    int ticksDuringBox = 0;
    form->onTick = [&] { ticksDuringBox += inBox; };
    ticker->SetEnabled(true);
    {
        MessageBoxCatcher boxes(0.4);
        inBox = true;
        Application->MessageBox("waiting", "t", MB_OK);
        inBox = false;
        EXPECT_EQ(boxes.Seen().size(), 1u);
    }
    ticker->SetEnabled(false);
    EXPECT_GE(ticksDuringBox, 3);
    delete form;
}

TEST_F(ApplicationTest, ShowRunsOnShowOnceBeforeTheWindowAppears) {
    auto* form = new TTestForm(Application, "GOODFORM");
    bool visibleDuringShow = true;
    form->OnShow = [&](TObject*) {
        ++form->shows;
        visibleDuringShow = form->Showing();
    };
    form->Show();
    form->Show();
    EXPECT_EQ(form->shows, 1);
    EXPECT_FALSE(visibleDuringShow);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->FrameWidth(), 0) << "a dialog with a caption bar is framed by the window manager";
    delete form;
}

// Measuring text loads the fonts, the longest step of a start: a label waits for the first
// window to show before it takes its text's size, even when the display is already open (reading
// a picture opens it), and takes it before it is first painted.
TEST_F(ApplicationTest, AnAutoSizedLabelTakesItsTextSizeOnceTheFirstWindowShows) {
    GetAsyncKeyState(VK_LBUTTON); // opens the display
    auto* form = new TTestForm(Application, "GOODFORM");
    const int designed = form->Caption->Width();
    const int measured = TPainter::TextWidth(form->Caption->Caption(), form->Caption->Font());
    ASSERT_NE(designed, measured);
    EXPECT_EQ(form->Caption->Width(), designed) << "measured before any window showed";
    form->Show();
    EXPECT_TRUE(RunEventLoopUntil([&] { return form->Caption->Width() == measured; }, 5))
        << "width " << form->Caption->Width() << ", text " << measured;
    delete form;
}

// A watched descriptor is served by the message loop: its code runs when data arrives (an
// exception it raises goes to the exception display), while writing is watched only when asked
// for, and never once the watch is gone. OnIdle runs once the loop has handled what it had.
TEST_F(ApplicationTest, TheLoopServesAWatchedDescriptorAndRunsOnIdle) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int readable = 0, writable = 0;
    MessageBoxCatcher boxes;
    {
        TDescriptorWatch reader(ends[0], [&] {
            char byte;
            if (read(ends[0], &byte, 1) == 1 && ++readable == 2)
                throw Exception("second byte");
        });
        TDescriptorWatch writer(ends[1], [&] { ++writable; });
        ProcessPendingEvents();
        EXPECT_EQ(readable, 0) << "nothing to read yet";
        EXPECT_EQ(writable, 0) << "writing is not watched unless asked for";
        ASSERT_EQ(write(ends[1], "ab", 2), 2);
        EXPECT_TRUE(RunEventLoopUntil([&] { return readable == 2; }, 10));
        EXPECT_EQ(boxes.Seen().size(), 1u);
        writer.SetWatchWrite(true);
        EXPECT_TRUE(RunEventLoopUntil([&] { return writable > 0; }, 10));
        writer.SetWatchWrite(false);
        ProcessPendingEvents();
        const int seen = writable;
        ProcessPendingEvents();
        EXPECT_EQ(writable, seen) << "no longer watched for writing";
    }
    ASSERT_EQ(write(ends[1], "c", 1), 1);
    ProcessPendingEvents();
    EXPECT_EQ(readable, 2) << "a watch that is gone runs nothing";

    int idle = 0;
    Application->OnIdle = [&](TObject* sender, bool& done) {
        EXPECT_EQ(sender, Application);
        done = ++idle >= 3; // asks to run again twice, without any event
    };
    EXPECT_TRUE(RunEventLoopUntil([&] { return idle >= 3; }, 10));
    Application->OnIdle = nullptr;
    close(ends[0]);
    close(ends[1]);
}

} // namespace
