version=0.17.1 needs="freetype fribidi harfbuzz" licenses=COPYING
# The security revision is not served whole: its patches go onto the first revision.
fetch() {
    download "$(revisions | head -n 1)"
    unpack
    download "$(revisions | tail -n 1)" --diff-only
    tar -xOf ./*+deb12u*.debian.tar.xz --wildcards 'debian/patches/*.patch' | patch -d source -p1
}
build() {
    with_autotools --disable-fontconfig --disable-libunibreak --enable-directwrite
    make -j"$JOBS" install
}
