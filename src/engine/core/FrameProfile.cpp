#include "engine/core/FrameProfile.h"

#include <ctime>

namespace engine {

void FrameProfile::SetCurrent(FrameProfile* p) { s_current = p; }

double FrameProfile::ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

}  // namespace engine
