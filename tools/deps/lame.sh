version=3.100 licenses="LICENSE COPYING"
build() {
    with_autotools --disable-frontend --disable-decoder --disable-gtktest
    make -j"$JOBS" -C libmp3lame install
    make -C include install
}
