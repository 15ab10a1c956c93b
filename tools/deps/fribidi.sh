version=1.0.8 licenses=COPYING
build() {
    with_meson -Ddocs=false
    rm "$PREFIX/bin/fribidi.exe"
}
