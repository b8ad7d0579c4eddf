// The table of contents of the disc libcdio has open: the tracks' INDEX 01 starts and formats and
// the lead-out, as the drive (or the image's sheet) lists them, without reading any audio.
#pragma once

#include <optional>

#include "mci/cdaudio/DiscText.h"
#include "mci/cdaudio/TableOfContents.h"

struct _CdIo;

namespace mci {

// None when the disc lists no tracks or tracks out of order.
std::optional<TableOfContents> readDiscToc(_CdIo* cdio);

// The disc's CD-TEXT in its first language, for the tracks of toc; empty texts when it has none.
// On a real drive this asks the drive, so it belongs with the reading of the table of contents.
DiscText readDiscText(_CdIo* cdio, const TableOfContents& toc);

} // namespace mci
