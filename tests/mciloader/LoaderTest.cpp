// The players' entry points, which load the device module on the first request. Built twice:
// once able to find the module (requests reach the devices) and once not (every request fails
// with a text that says why).
#include <gtest/gtest.h>
#include <string>

#include "mci/mci.h"

namespace {

std::string ErrorText(MCIERROR code) {
    char text[256];
    return mciGetErrorStringA(code, text, sizeof text) ? text : "<unknown>";
}

MCIERROR OpenWaveAudio(const char* element) {
    MCI_OPEN_PARMSA open;
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = element;
    return mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT,
                           reinterpret_cast<std::uintptr_t>(&open));
}

#ifdef MODULE_REACHABLE

TEST(DriverLoader, PassesRequestsAndErrorTextsToTheModule) {
    EXPECT_EQ(OpenWaveAudio("/nonexistent/a.wav"), MCIERR_FILE_NOT_FOUND);
    EXPECT_NE(ErrorText(MCIERR_FILE_NOT_FOUND), "<unknown>");
    MCI_GENERIC_PARMS parms;
    EXPECT_EQ(mciSendCommandA(7, MCI_STOP, MCI_WAIT, reinterpret_cast<std::uintptr_t>(&parms)),
              MCIERR_INVALID_DEVICE_ID);
}

#else

TEST(DriverLoader, WithoutTheModuleEveryRequestFailsAndSaysWhy) {
    EXPECT_EQ(OpenWaveAudio("/nonexistent/a.wav"), MCIERR_CANNOT_LOAD_DRIVER);
    MCI_GENERIC_PARMS parms;
    EXPECT_EQ(mciSendCommandA(1, MCI_CLOSE, MCI_WAIT, reinterpret_cast<std::uintptr_t>(&parms)),
              MCIERR_CANNOT_LOAD_DRIVER);
    const std::string text = ErrorText(MCIERR_CANNOT_LOAD_DRIVER);
    EXPECT_NE(text.find("The audio devices cannot be loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("libmcidrivers.so"), std::string::npos) << "names the module: " << text;
    EXPECT_EQ(ErrorText(MCIERR_FILE_NOT_FOUND), "<unknown>");
}

#endif

} // namespace
