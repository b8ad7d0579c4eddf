// The desk player's form created as the program creates it, shown on the test display.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "deskplayer/DeskForm.h"

class DeskFormTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a 16-bit stereo 44.1 kHz WAV of `seconds` of the tests' pattern and returns its path.
    std::string WriteWav(double seconds);
    // Writes a MIDI file of `seconds` of chords on four channels and returns its path.
    std::string WriteMidi(int seconds);
    // The form as the program creates it, with the program-wide state at its start values.
    void CreateForm();
    void DestroyForm();

    TForm1* form = nullptr;
    std::string tempDir;
};
