// The table of contents of the disc libcdio has open: the tracks' INDEX 01 starts and formats and
// the lead-out, as the drive (or the image's sheet) lists them, without reading any audio.
#pragma once

#include <optional>

#include "mci/cdaudio/TableOfContents.h"

struct _CdIo;

namespace mci {

// None when the disc lists no tracks or tracks out of order.
std::optional<TableOfContents> readDiscToc(_CdIo* cdio);

} // namespace mci
