version=0.35.1 needs="ffmpeg libass lua5.2" licenses="Copyright LICENSE.LGPL"
build() {
    with_meson --default-library shared --strip -Dlibmpv=true -Dcplayer=false -Dgpl=false -Dbuild-date=false \
        -Dlua=lua5.2 -Dgl=enabled -Dgl-win32=enabled -Dwasapi=enabled -Dd3d-hwaccel=enabled -Dd3d9-hwaccel=enabled \
        -Dgl-dxinterop=enabled -Dgl-dxinterop-d3d9=enabled -Dplain-gl=enabled \
        -Dzlib=enabled -Dvector=enabled -Dstdatomic=enabled -Dwin32-internal-pthreads=enabled
}
