#include "mci/FileCheck.h"

#include <filesystem>
#include <unistd.h>

namespace mci {

MCIERROR checkReadableFile(const char* path) {
    if (path == nullptr || *path == '\0')
        return MCIERR_MISSING_PARAMETER;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return MCIERR_FILE_NOT_FOUND;
    if (!std::filesystem::is_regular_file(status) || access(path, R_OK) != 0)
        return MCIERR_FILE_NOT_READABLE;
    return 0;
}

} // namespace mci
