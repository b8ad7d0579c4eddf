// The media layer without its modules: a copy of libmci.so in a folder of its own finds no module
// beside it, so an open fails with the error that names the module, and nothing stays open.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "TestAudio.h"
#include "mci/mci.h"

namespace {

using SendCommand = MCIERROR (*)(MCIDEVICEID, unsigned, std::uintptr_t, std::uintptr_t);
using ErrorString = bool (*)(MCIERROR, char*, unsigned);

// Where a function of the layer linked into this test comes from: the library's file and the
// function's symbol, which is the same in a copy of the library.
Dl_info Origin(void* function) {
    Dl_info info{};
    dladdr(function, &info);
    return info;
}

TEST(Modules, AnOpenWhoseModuleIsMissingFailsAndNamesTheModule) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the copy is loaded with RTLD_DEEPBIND, which the sanitizers cannot run";
#endif
    TempDir dir;
    const std::string copy = dir.file("libmci.so");
    const Dl_info sendOrigin = Origin(reinterpret_cast<void*>(&mciSendCommandA));
    const Dl_info errorOrigin = Origin(reinterpret_cast<void*>(&mciGetErrorStringA));
    ASSERT_TRUE(sendOrigin.dli_fname && sendOrigin.dli_sname && errorOrigin.dli_sname);
    std::filesystem::copy_file(sendOrigin.dli_fname, copy);
    // Bound to itself first, so that the copy calls its own functions, not those linked in here.
    void* layer = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(layer, nullptr) << dlerror();
    const auto send = reinterpret_cast<SendCommand>(dlsym(layer, sendOrigin.dli_sname));
    const auto errorString = reinterpret_cast<ErrorString>(dlsym(layer, errorOrigin.dli_sname));
    ASSERT_TRUE(send && errorString) << "the copy's entry points";
    ASSERT_NE(reinterpret_cast<void*>(send), reinterpret_cast<void*>(&mciSendCommandA)) << "a second copy";

    const struct {
        const char* type;
        const char* element;
        const char* module;
    } cases[] = {{"CDAudio", nullptr, "libmcicdaudio.so"},
                 {nullptr, "/nonexistent/a.mid", "libmcisequencer.so"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        MCI_OPEN_PARMSA open{};
        open.lpstrDeviceType = c.type;
        open.lpstrElementName = c.element;
        const std::uintptr_t flags = MCI_WAIT | (c.type ? MCI_OPEN_TYPE : MCI_OPEN_ELEMENT);
        EXPECT_EQ(send(0, MCI_OPEN, flags, reinterpret_cast<std::uintptr_t>(&open)),
                  MCIERR_CANNOT_LOAD_DRIVER);
        char text[512];
        ASSERT_TRUE(errorString(MCIERR_CANNOT_LOAD_DRIVER, text, sizeof text));
        EXPECT_NE(std::string(text).find(dir.file(c.module)), std::string::npos) << text;
    }
    EXPECT_EQ(send(1, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID) << "nothing was opened";
}

} // namespace
