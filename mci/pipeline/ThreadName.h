// Names the calling thread as profilers, `top -H` and debuggers show it: the media layer's threads
// are told apart by their jobs (ThreadRules.h). Names have at most 15 characters.
#pragma once

#include <pthread.h>

namespace mci {

inline void nameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

} // namespace mci
