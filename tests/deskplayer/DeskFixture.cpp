#include "DeskFixture.h"

#include <FL/Fl.H>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <vector>

#include "MidiBuilder.h"
#include "vcl/Application.h"

void DeskFormTest::SetUp() {
    Application->Initialize();
    Application->Title = "tonequill98";
    CreateForm();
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
    Fl::check();
}

void DeskFormTest::DestroyForm() {
    delete form;
    form = Form1 = nullptr;
}

std::string DeskFormTest::WriteWav(double seconds) {
    const std::string path = tempDir + "/tone.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(static_cast<std::size_t>(seconds * 44100) * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * std::sin(i * 0.02));
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return path;
}

std::string DeskFormTest::WriteMidi(int seconds) {
    const std::string path = tempDir + "/tune.mid";
    const midibuild::Bytes bytes = midibuild::densePiece(seconds, 4);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
