// The fixture of the mci tests: SDL's disk driver writing, as fast as it can, to a file of the
// test's own temporary folder, and small helpers for the requests. Devices a test opened are
// closed after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TestAudio.h"
#include "mci/mci.h"

class MciTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // MCI_OPEN (with MCI_WAIT) of an element, with a type when one is given; sets id on success.
    MCIERROR open(const std::string& element, std::uintptr_t flags = 0, const char* type = nullptr);
    MCIERROR openType(const char* type, std::uintptr_t flags = 0);
    MCIERROR close(MCIDEVICEID device);
    std::uint32_t status(std::uint32_t item, std::optional<std::uint32_t> track = std::nullopt);
    // MCI_PLAY. With MCI_WAIT it returns when playing stops: the layer gives up waiting on a run
    // that does not end within its own length and a margin.
    MCIERROR play(std::uintptr_t flags, std::uint32_t from = 0, std::uint32_t to = 0);
    MCIERROR seek(std::uintptr_t flags, std::uint32_t to = 0);
    MCIERROR send(unsigned message, std::uintptr_t flags = MCI_WAIT);
    // Polls the mode until the device stops playing; fails the test and stops the device when it
    // still plays after playDeadline seconds.
    void waitWhilePlaying();
    static constexpr double playDeadline = 30;

    // What the disk driver wrote since the output was last opened.
    std::vector<std::byte> output() const { return readFile(outputPath); }

    TempDir dir;
    std::string outputPath;
    MCIDEVICEID id = 0; // the device opened last
    std::vector<MCIDEVICEID> opened;
};
