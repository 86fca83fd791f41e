#include "ForeignLeaks.h"

#include <dlfcn.h>
#include <link.h>

// The address checker's runtime misreads the GL driver's dynamic thread-local blocks (one was
// recorded as reaching from 0xe93 to 0x1800001f95), and the leak checker's thread tracer then
// crashes at exit reading them, after every check of the test has passed. Not following
// __tls_get_addr leaves those blocks out of the leak checker's roots; the threads' static TLS,
// stacks and registers are still scanned, and no leak is missed, since fewer roots can only
// report more. The environment's ASAN_OPTIONS still override this.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace desktop_testing {

void KeepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace desktop_testing
