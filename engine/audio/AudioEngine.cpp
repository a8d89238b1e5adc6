/*
 * Limits a volume to 0..1, testing for NaN first because both range comparisons are false for it.
 */
#include "audio/AudioEngine.h"

#include <cmath>

#include "base/Log.h"

namespace eng {

float AudioEngine::clampVolume(float volume, float fallback) {
    if (std::isnan(volume)) {
        ENG_LOGW("audio: volume is not a number, kept at %.2f", static_cast<double>(fallback));
        return fallback;
    }
    if (volume < 0) return 0;
    if (volume > 1) return 1;
    return volume;
}

}  // namespace eng
