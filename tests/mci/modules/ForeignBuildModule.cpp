// A module as if built from other headers of the layer: its descriptor carries another build
// identity, which the loader must refuse before anything of it is used.
#include "mci/Device.h"
#include "mci/ModuleDescriptor.h"

namespace {

MCIERROR openNothing(const char*, std::unique_ptr<mci::Device>&) {
    return 0;
}
const mci::DeviceOpener opener = &openNothing;

} // namespace

extern "C" const mci::ModuleDescriptor mci_module_foreignbuild = {"0000000000000000", "open", &opener};
