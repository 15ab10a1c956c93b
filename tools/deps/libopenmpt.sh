version=0.6.9 needs=libvorbis licenses=LICENSE
build() {
    with_autotools --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc --without-mpg123 \
        --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sdl2 --without-sndfile --without-flac
    make -j"$JOBS" install
}
