// An open device as the command layer sees it. The command layer has already checked the flags
// and read the parameter records; a device gets typed values, in its current time format, and
// answers with 0 or an error code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mci/Notifications.h"
#include "mci/mci.h"

namespace mci {

enum class SeekTarget { Start, End, Position };
enum class TextItem { Title, Performer, Refusal };

class Device {
  public:
    virtual ~Device() = default;

    // Plays from `from` (else from the position) up to `to` (else the end); with wait, returns
    // when playing stops. Without wait, notify (MCI_NOTIFY's) is posted when the run ends; the
    // command layer posts every other request's notification itself.
    virtual MCIERROR play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait,
                          const std::optional<NotifyTarget>& notify) = 0;
    virtual MCIERROR pause() = 0;
    virtual MCIERROR resume() = 0;
    virtual MCIERROR stop() = 0;
    virtual MCIERROR seek(SeekTarget target, std::uint32_t to) = 0;
    virtual MCIERROR setTimeFormat(std::uint32_t format) = 0;
    virtual MCIERROR setDoor(bool open) = 0;
    // Answers an MCI_STATUS item, for one track when track is given.
    virtual MCIERROR status(std::uint32_t item, std::optional<std::uint32_t> track,
                            std::uintptr_t& value) = 0;
    virtual MCIERROR capability(std::uint32_t item, std::uintptr_t& value) = 0;
    // Answers an MCI_INFO text, for one track when track is given. Only a disc has texts; a device
    // that refuses nothing of its medium answers no refusal.
    virtual MCIERROR info(TextItem item, std::optional<std::uint32_t>, std::string& text) {
        text.clear();
        return item == TextItem::Refusal ? 0 : MCIERR_UNSUPPORTED_FUNCTION;
    }
};

// Opens a device of one type on an element (a file name; may be null for devices without one).
using DeviceOpener = MCIERROR (*)(const char* element, std::unique_ptr<Device>& device);

} // namespace mci
