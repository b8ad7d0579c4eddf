// The checked reader of real drives, run on a disc image (which paranoia reads like a drive): the
// sectors come out whole and in place, in any order, and what is not audio reads as unreadable
// silence.
#include <gtest/gtest.h>

#include <cdio/cdio.h>

#include "DiscImage.h"
#include "TestAudio.h"
#include "mci/cdaudio/paranoia/ParanoiaReader.h"

namespace {

TEST(ParanoiaReader, ReadsAudioSectorsInAnyOrderAndRefusesTheDataTrack) {
    TempDir dir;
    const std::string cue = dir.file("disc.cue");
    discimage::writeDiscImage(cue, {{40, 0, false}, {30, 0, true}});
    CdIo_t* cdio = cdio_open(cue.c_str(), DRIVER_BINCUE);
    ASSERT_NE(cdio, nullptr);
    {
        mci::ParanoiaReader reader(cdio);
        std::vector<std::byte> sector(discimage::sectorBytes);
        for (std::uint32_t at : {5u, 6u, 2u, 30u}) {
            SCOPED_TRACE(at);
            ASSERT_EQ(reader.read(at, sector.data()), mci::SectorRead::Read);
            EXPECT_EQ(sector, discpattern::trackBytes(1, std::uint64_t{at} * discimage::sectorFrames,
                                                      std::uint64_t{at + 1} * discimage::sectorFrames));
        }
        EXPECT_EQ(reader.read(50, sector.data()), mci::SectorRead::Unreadable);
        EXPECT_EQ(sector, std::vector<std::byte>(discimage::sectorBytes));
    }
    cdio_destroy(cdio); // the reader leaves the drive to its owner
}

} // namespace
