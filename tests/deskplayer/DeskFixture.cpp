/*
 * Gives each test a freshly created, visible form and a temporary directory of its own for
 * generated WAV and MIDI files, and removes both when the test ends.
 */
#include "DeskFixture.h"

#include <filesystem>
#include <fstream>

#include "EventLoop.h"
#include "MidiBuilder.h"
#include "TestAudio.h"
#include "vcl/Application.h"

void DeskFormTest::SetUp() {
    Application->Initialize();
    Application->Title = "tonequill98";
    CreateForm();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/deskformXXXXXX";
    tempDir = mkdtemp(pattern);
}

void DeskFormTest::TearDown() {
    DestroyForm();
    std::filesystem::remove_all(tempDir);
}

void DeskFormTest::CreateForm() {
    CDOpened = false;
    ElapsedMinutes = ElapsedSeconds = 0;
    TickCount = 1;
    Screen->SetCursor(crDefault);
    Application->CreateForm(Form1);
    form = Form1;
    form->Show();
    ProcessPendingEvents();
}

void DeskFormTest::DestroyForm() {
    // Clearing both pointers lets a test destroy and recreate the form before TearDown destroys it
    // again.
    delete form;
    form = Form1 = nullptr;
}

std::string DeskFormTest::WriteWav(double seconds) {
    const std::string path = tempDir + "/tone.wav";
    writePatternWav(path, static_cast<std::uint64_t>(seconds * 44100), 44100);
    return path;
}

std::string DeskFormTest::WriteMidi(int seconds) {
    const std::string path = tempDir + "/tune.mid";
    const midibuild::Bytes bytes = midibuild::densePiece(seconds, 4);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
