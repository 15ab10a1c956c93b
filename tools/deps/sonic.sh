version=0.2.0 licenses=COPYING
# Only the upstream archive is served.
fetch() {
    download "$(revisions | tail -n 1)" --tar-only
    mkdir source
    tar -xf ./*.orig.tar.gz -C source --strip-components=1
}
build() {
    archive sonic "$XCC -O2" sonic.c
    headers . sonic.h
}
