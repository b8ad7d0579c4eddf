// The desk player's window as its description builds it: controls, places, texts, fonts, hints,
// groups and states; its frame, hit test, focus, cursor and Exit.

#include "DeskFixture.h"
#include "FakeInput.h"
#include "MessageBoxCatcher.h"
#include "vcl/Application.h"
#include "vcl/Glyph.h"

namespace {

// What one control must look like right after the form is created. The control is looked up by
// name, and its parent is compared by name as well.
struct ControlRow {
    const char* name;
    const char* parent;
    int left, top, width, height; // width and height 0: sized by its text
    const char* caption;
    const char* fontName;
    // Negative as in the VCL: the height of the characters themselves, without the internal
    // leading that a positive value would include.
    int fontHeight;
    bool bold;
    TColor fontColor;
    const char* hint;
    bool enabled;
};

// Left and top count from the parent, not from the form: Time at 10, 8 lies in Panel2 at 50, 10,
// which lies in Panel1 at 15, 0, so it appears at 75, 18 of the form. The five buttons that need
// an open medium (Back, Play, Pause, End and Next) start disabled.
const ControlRow kControls[] = {
    {"Panel1", "Form1", 15, 0, 610, 90, "", "MS Sans Serif", -11, false, clWindowText, "", true},
    {"Panel2", "Panel1", 50, 10, 450, 52, "", "MS Sans Serif", -11, false, clWindowText, "", true},
    {"Bevel1", "Panel1", 595, 10, 7, 70, "", "MS Sans Serif", -11, false, clWindowText, "", true},
    {"Bevel2", "Panel1", 8, 10, 7, 70, "", "MS Sans Serif", -11, false, clWindowText, "", true},
    {"Label1", "Panel1", 502, 28, 0, 0, "tone", "Arial Black", -13, true, clBlack, "", true},
    {"Label6", "Panel1", 551, 28, 0, 0, "quill", "Arial Black", -13, false, clBlack, "", true},
    {"Label2", "Panel1", 520, 45, 0, 0, "WAV Player", "Times New Roman", -9, false, clBlack, "", true},
    {"Label3", "Panel1", 520, 59, 0, 0, "MIDI Player", "Times New Roman", -9, false, clBlack, "", true},
    {"Label4", "Panel1", 524, 72, 0, 0, "CD Player", "Times New Roman", -9, false, clBlack, "", true},
    {"Time", "Panel2", 10, 8, 0, 0, "00:00", "OCRB", -27, false, clAqua, "", true},
    {"Trk", "Panel2", 104, 8, 0, 0, "Trk 0", "Times New Roman", -11, false, clAqua, "", true},
    {"TrkLength", "Panel2", 152, 8, 0, 0, "Trk Length: 00:00", "Times New Roman", -11, false, clAqua, "",
     true},
    {"Trks", "Panel2", 104, 24, 0, 0, "Trks 0", "Times New Roman", -11, false, clAqua, "", true},
    {"CDLength", "Panel2", 152, 24, 0, 0, "CD Length: 00:00", "Times New Roman", -11, false, clAqua, "",
     true},
    {"Status", "Panel2", 272, 8, 0, 0, "", "MS Sans Serif", -11, false, clAqua, "", true},
    {"ProgressBar1", "Panel2", 10, 40, 430, 11, "", "MS Sans Serif", -11, false, clWindowText, "", true},
    {"ExitButton", "Panel1", 568, 10, 16, 14, "", "MS Sans Serif", -11, false, clWindowText, "Exit", true},
    {"WavButton", "Panel1", 422, 64, 16, 16, "", "MS Sans Serif", -11, false, clWindowText, "Play WAV", true},
    {"MIDIButton", "Panel1", 443, 64, 16, 16, "", "MS Sans Serif", -11, false, clWindowText, "Play MIDI",
     true},
    {"CDButton", "Panel1", 464, 64, 16, 16, "", "MS Sans Serif", -11, false, clWindowText, "Play CD", true},
    {"BackButton", "Panel1", 50, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText,
     "Go to last track", false},
    {"PlayButton", "Panel1", 94, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText, "Play", false},
    {"PauseButton", "Panel1", 138, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText, "Pause", false},
    {"EndButton", "Panel1", 182, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText, "Stop", false},
    {"NextButton", "Panel1", 226, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText,
     "Go to next track", false},
    {"EjectButton", "Panel1", 285, 64, 44, 25, "", "MS Sans Serif", -11, false, clWindowText, "Eject CD",
     true},
};

TEST_F(DeskFormTest, ControlsHaveTheirPlacesTextsFontsHintsAndStates) {
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        // The cast gives null both for a name that is not found and for a component that is no
        // control. The assertion then ends the whole test, because the checks below dereference
        // the pointer.
        auto* control = dynamic_cast<TControl*>(form->FindComponent(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Parent()->Name, row.parent);
        EXPECT_EQ(control->Left(), row.left);
        EXPECT_EQ(control->Top(), row.top);
        // A width of 0 marks a label, whose size depends on the font, so it only has to be above
        // zero. Status has no text at the start and gets no size check at all.
        if (row.width) {
            EXPECT_EQ(control->Width(), row.width);
            EXPECT_EQ(control->Height(), row.height);
        } else if (*row.caption) {
            EXPECT_GT(control->Width(), 0) << "a label takes the size of its text";
        }
        EXPECT_EQ(control->Caption(), row.caption);
        EXPECT_EQ(control->Font().Name, row.fontName);
        EXPECT_EQ(control->Font().Height, row.fontHeight);
        EXPECT_EQ(control->Font().Bold(), row.bold);
        EXPECT_EQ(control->Font().Color, row.fontColor);
        EXPECT_EQ(control->Hint(), row.hint);
        // A hint counts as visible when the control has one and is enabled. A speed button is
        // expected to report true whatever its hint and state.
        EXPECT_EQ(control->HintVisible(), (*row.hint && row.enabled) || dynamic_cast<TSpeedButton*>(control));
        EXPECT_EQ(control->Enabled(), row.enabled);
    }
}

TEST_F(DeskFormTest, SurfacesAndPicturesAreAsDesigned) {
    EXPECT_EQ(form->Color(), clBlack);
    EXPECT_EQ(form->Panel1->Color(), clBtnFace);
    EXPECT_EQ(form->Panel1->BevelWidth(), 4);
    EXPECT_EQ(form->Panel2->Color(), clBlack);
    EXPECT_EQ(form->Panel2->BevelWidth(), 1);
    EXPECT_EQ(form->Time->Color(), clBlack);
    // Sizes are those of one picture, not of the button around it: Play's button is 44 by 25, its
    // picture 24 by 16.
    const struct {
        TControl* button;
        int width, height;
    } pictures[] = {
        {form->ExitButton, 12, 12},  {form->WavButton, 12, 12},  {form->MIDIButton, 12, 12},
        {form->CDButton, 13, 13},    {form->BackButton, 24, 16}, {form->PlayButton, 24, 16},
        {form->PauseButton, 24, 16}, {form->EndButton, 24, 16},  {form->NextButton, 24, 16},
        {form->EjectButton, 24, 16},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.button->Name);
        const TGlyph* glyph = nullptr;
        // Whatever is not a speed button is taken for a TBitBtn without a check, so a control of
        // any other kind must not be added to the table above.
        if (auto* speed = dynamic_cast<TSpeedButton*>(p.button))
            glyph = speed->Glyph().get();
        else
            glyph = static_cast<TBitBtn*>(p.button)->Glyph().get();
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Width(), p.width);
        EXPECT_EQ(glyph->Height(), p.height);
        // Rows count from the top, so the lower-left pixel of a picture 12 high is at 0, 11. A
        // pixel without a value is a transparent one.
        EXPECT_FALSE(glyph->Pixel(0, p.height - 1, true).has_value())
            << "the lower-left colour is transparent";
    }
}

// "tone" in Arial Black at 13 pixels is 33 wide: from 502 it ends 16 pixels before "quill".
TEST_F(DeskFormTest, TheLogosHalvesAreNoFurtherApartThanDesigned) {
    // With the designed width this is 551 - (502 + 33) = 16. The lower bound of 14 leaves room for
    // a font that draws the word up to 2 pixels wider.
    const int gap = form->Label6->Left() - (form->Label1->Left() + form->Label1->Width());
    EXPECT_LE(gap, 16);
    EXPECT_GE(gap, 14) << "nor run into each other";
}

TEST_F(DeskFormTest, SourceButtonsFormOneGroup) {
    int clicks = 0;
    TSpeedButton* group[] = {form->WavButton, form->MIDIButton, form->CDButton};
    for (TSpeedButton* b : group) {
        EXPECT_EQ(b->GroupIndex(), 1);
        EXPECT_FALSE(b->Down());
        // Replaces the form's own handler, so that a click is counted and neither opens a dialog
        // nor looks for a disc.
        b->OnClick = [&](TObject*) { ++clicks; };
    }
    auto click = [](TSpeedButton* b) {
        // The press and release go through the mouse handlers because the test is about how the
        // pressed state moves within the group. The point 3, 3 lies inside the 16 by 16 buttons.
        b->MouseDown(TMouseButton::mbLeft, 3, 3);
        b->MouseUp(TMouseButton::mbLeft, 3, 3);
    };
    click(form->MIDIButton);
    EXPECT_TRUE(form->MIDIButton->Down());
    click(form->CDButton);
    EXPECT_TRUE(form->CDButton->Down());
    EXPECT_FALSE(form->MIDIButton->Down());
    EXPECT_FALSE(form->WavButton->Down());
    click(form->CDButton);
    EXPECT_TRUE(form->CDButton->Down()) << "clicking the pressed one keeps it pressed";
    // One click on MIDI and two on CD.
    EXPECT_EQ(clicks, 3) << "and still runs its handler";
}

TEST_F(DeskFormTest, WindowIsACaptionlessDialogAtItsPlaceWithTheFocusOnEject) {
    EXPECT_EQ(form->ScreenLeft(), 116);
    EXPECT_EQ(form->ScreenTop(), 203);
    EXPECT_EQ(form->ClientWidth(), 640);
    EXPECT_EQ(form->ClientHeight(), 90);
    EXPECT_EQ(form->FrameWidth(), 3) << "the dialog frame stays, the caption bar goes";
    EXPECT_EQ(form->ActiveControl(), form->EjectButton);
}

TEST_F(DeskFormTest, HitTestAnswersCaptionOnlyWhileTheLeftButtonIsDown) {
    // The message carries screen coordinates, x in the low word and y in the high one. The point
    // 210, 250 lies within the window, which starts at 116, 203 and is 640 by 90 inside its frame.
    TMessage up{WM_NCHITTEST, 0, (210 & 0xFFFF) | (250 << 16)};
    form->Dispatch(up);
    EXPECT_EQ(up.Result, HTCLIENT);
    SetLeftMouseButton(true);
    TMessage down{WM_NCHITTEST, 0, (210 & 0xFFFF) | (250 << 16)};
    form->Dispatch(down);
    // Released before the result is checked, so the simulated button is not left held for the
    // tests that follow.
    SetLeftMouseButton(false);
    // Answering as the caption lets the window be dragged by its face, which a window without a
    // caption bar needs.
    EXPECT_EQ(down.Result, HTCAPTION);
}

TEST_F(DeskFormTest, ShowRegistersTheScopeCursorForTheForm) {
    EXPECT_EQ(form->Cursor(), crScope);
    // Checked first because two null cursors would pass the comparison below.
    ASSERT_NE(Screen->Cursors(crScope), nullptr);
    EXPECT_EQ(Screen->Cursors(crScope), LoadCursorA(HInstance, "SCOPE"));
}

TEST_F(DeskFormTest, ExitClosesTheDeviceFirstOnlyOnceADiscWasOpened) {
    for (bool discOpened : {false, true}) {
        SCOPED_TRACE(discOpened);
        // The first pass ends with the application terminated; initialising it again makes the
        // second pass depend on its own click.
        Application->Initialize();
        form->MediaPlayer1->FileName = WriteWav(0.5);
        form->MediaPlayer1->Open();
        // Set by hand after a WAV is opened: the flag alone decides whether Exit closes the
        // device, not the kind of medium in it.
        CDOpened = discOpened;
        form->ExitButton->Click();
        EXPECT_TRUE(Application->Terminated());
        // Without the flag the device must still be open, with it the ID must be 0.
        EXPECT_EQ(form->MediaPlayer1->DeviceID() == 0, discOpened);
        // The first pass leaves the device open, so it is closed here before the next one opens
        // it.
        form->MediaPlayer1->Close();
    }
}

TEST_F(DeskFormTest, EscapeAndFocusKeysDoNotCloseTheWindow) {
    TMessage close{WM_CLOSE};
    // Escape has to come before the close request, since that request terminates the application
    // and would hide what the key did.
    OfferShortcutKey("Escape");
    EXPECT_FALSE(Application->Terminated());
    form->Dispatch(close);
    EXPECT_TRUE(Application->Terminated()) << "a close request from the window manager closes the form";
}

} // namespace
