version=6.0.0 licenses=COPYING
build() {
    archive harfbuzz "$XCXX -O2 -fno-exceptions -fno-rtti -fno-threadsafe-statics -Wa,-mbig-obj" src/harfbuzz.cc
    headers harfbuzz src/hb*.h
    describe
}
