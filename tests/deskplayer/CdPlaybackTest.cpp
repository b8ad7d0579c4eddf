// The desk player's CD mode: the CD button, the disc check and the read-outs of Timer1.
#include <cstdlib>

#include "DeskFixture.h"
#include "MessageBoxCatcher.h"
#include "vcl/Application.h"

namespace {

constexpr const char* noDiscText = "No disc in CD-ROM drive.\nInsert disc and push the CD button again";

class CdModeTest : public DeskFormTest {
  protected:
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        DeskFormTest::TearDown();
    }
    // Clicks the CD button with the boxes it brings up caught, the cursor seen while it opens.
    std::vector<SeenMessageBox> ClickCd() {
        MessageBoxCatcher boxes;
        form->CDButton->Click();
        return boxes.Seen();
    }
    void ExpectNothingEnabledAndNoTimer() {
        EXPECT_FALSE(form->Timer1->Enabled());
        EXPECT_FALSE(form->PlayButton->Enabled());
        EXPECT_FALSE(form->NextButton->Enabled());
        EXPECT_FALSE(form->BackButton->Enabled());
        EXPECT_FALSE(CDOpened);
        EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0) << "the player is closed";
    }
};

TEST_F(CdModeTest, WithoutADriveTheOpenErrorThenTheNoDiscBoxShow) {
    setenv("MCI_CDAUDIO_DEVICE", (tempDir + "/not-a-drive.txt").c_str(), 1);
    const std::vector<SeenMessageBox> boxes = ClickCd();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error opening compact disc");
    EXPECT_EQ(boxes[0].caption, "Error") << "no caption of its own";
    EXPECT_EQ(boxes[1].text, noDiscText);
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(boxes[1].icon, "");
    EXPECT_EQ(form->PlayMode, TPlayMode::CD);
    EXPECT_EQ(Screen->Cursor(), crArrow);
    ExpectNothingEnabledAndNoTimer();
}

TEST_F(CdModeTest, MediaPresentWithoutADeviceAnswersNoDisc) {
    ASSERT_EQ(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_FALSE(form->MediaPresent());
}

} // namespace
