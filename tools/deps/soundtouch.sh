version=2.3.2 licenses=COPYING.TXT
build() {
    headers soundtouch include/*.h
    # With an empty configuration STTypes.h picks float samples and SSE.
    : >"$PREFIX/include/soundtouch/soundtouch_config.h"
    archive SoundTouch "$XCXX -O3 -ffast-math -I$PREFIX/include/soundtouch" source/SoundTouch/*.cpp
}
