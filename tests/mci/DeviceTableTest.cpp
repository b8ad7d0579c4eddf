// The table of open devices: identifiers and sharing.
#include <gtest/gtest.h>

#include "mci/DeviceTable.h"

namespace {

// A device that does nothing: the table only keeps devices.
class IdleDevice : public mci::Device {
  public:
    MCIERROR play(std::optional<std::uint32_t>, std::optional<std::uint32_t>, bool,
                  const std::optional<mci::NotifyTarget>&) override {
        return 0;
    }
    MCIERROR pause() override { return 0; }
    MCIERROR resume() override { return 0; }
    MCIERROR stop() override { return 0; }
    MCIERROR seek(mci::SeekTarget, std::uint32_t) override { return 0; }
    MCIERROR setTimeFormat(std::uint32_t) override { return 0; }
    MCIERROR setDoor(bool) override { return 0; }
    MCIERROR status(std::uint32_t, std::optional<std::uint32_t>, std::uintptr_t&) override { return 0; }
    MCIERROR capability(std::uint32_t, std::uintptr_t&) override { return 0; }
};

// The third argument marks the device as shareable, in contrast to the false passed in the sharing
// test. The device is handed over to the table, and id receives the identifier it was given.
MCIERROR addIdle(mci::DeviceTable& table, MCIDEVICEID& id, const char* type = "waveaudio") {
    return table.add(std::make_unique<IdleDevice>(), type, true, id);
}

TEST(DeviceTable, EveryNonZeroIdentifierIsUsedBeforeTheTableIsFull) {
    mci::DeviceTable table;
    // Indexed by the identifier itself, so it needs 65536 entries although entry 0 must stay
    // false.
    std::vector<bool> taken(65536, false);
    MCIDEVICEID id = 0;
    for (int i = 0; i < 65535; ++i) {
        ASSERT_EQ(addIdle(table, id), 0u);
        ASSERT_NE(id, 0);
        ASSERT_FALSE(taken[id]) << id;
        taken[id] = true;
    }
    EXPECT_EQ(addIdle(table, id), MCIERR_TOO_MANY_DEVICES);
    // With 65535 identifiers in use, freeing one leaves a single answer for the next add, wherever
    // the search for a free one starts.
    ASSERT_TRUE(table.remove(300));
    EXPECT_EQ(addIdle(table, id), 0u);
    EXPECT_EQ(id, 300);
}

TEST(DeviceTable, IdentifiersWrapRoundPastTheLastOneGivenAndSkipZero) {
    mci::DeviceTable table;
    MCIDEVICEID id = 0;
    ASSERT_EQ(addIdle(table, id), 0u);
    const MCIDEVICEID first = id;
    // Each device is removed at once, so the table never fills, yet the identifiers must still
    // move on: the 65534 rounds take 2 to 65535 while the first device keeps 1.
    for (int i = 1; i < 65535; ++i) {
        ASSERT_EQ(addIdle(table, id), 0u);
        ASSERT_TRUE(table.remove(id));
    }
    EXPECT_EQ(id, 65535);
    ASSERT_EQ(addIdle(table, id), 0u);
    EXPECT_EQ(id, first + 1); // 1 is still in use
    EXPECT_EQ(table.size(), 2u);
}

TEST(DeviceTable, SharingIsPerDeviceType) {
    mci::DeviceTable table;
    MCIDEVICEID id = 0;
    ASSERT_EQ(table.add(std::make_unique<IdleDevice>(), "waveaudio", false, id), 0u);
    // Asking to share does not help here, because the device already open was added as not
    // shareable.
    EXPECT_EQ(table.admits("waveaudio", true), MCIERR_DEVICE_OPEN);
    EXPECT_EQ(table.admits("sequencer", false), 0u);
    ASSERT_TRUE(table.remove(id));
    EXPECT_EQ(table.admits("waveaudio", false), 0u);
    EXPECT_EQ(table.find(id), nullptr);
}

} // namespace
