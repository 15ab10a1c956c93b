version=131.1.0 licenses="COPYING LICENSES/BSD-3-Clause"
build() {
    archive kissfft "$XCC -O2" kiss_fft.c kiss_fftr.c
    headers . kiss_fft.h kiss_fftr.h
}
