version=5.1 needs="dav1d lame libopenmpt libvorbis" licenses="LICENSE.md COPYING.LGPLv2.1"
build() {
    local adec='mp1float,mp2float,mp3float,vorbis,opus,flac,aac,aac_latm,alac,wmav1,wmav2,wmapro,wmalossless,wmavoice'
    adec+=',wavpack,ape,dsd_*,dst,ac3,eac3,dca,truehd,mlp,cook,sipr,ra_144,ra_288,atrac3,amrnb,amrwb,nellymoser'
    adec+=',pcm_*,adpcm_ms,adpcm_ima_wav,adpcm_ima_qt,adpcm_swf,gsm_ms'
    local vdec='libdav1d,h264,hevc,vp8,vp9,mpeg1video,mpeg2video,mpeg4,msmpeg4v1,msmpeg4v2,msmpeg4v3,h263,theora,vc1'
    vdec+=',wmv1,wmv2,wmv3,flv,vp6,vp6a,vp6f,rv10,rv20,rv30,rv40,mjpeg,png'
    local sdec='subrip,srt,ass,ssa,webvtt,movtext,text,dvdsub,dvbsub,pgssub'
    local demux='mp3,wav,w64,aiff,ogg,flac,aac,loas,mov,asf,wv,ape,dsf,iff,libopenmpt,hls,mpegts,mpegps,mpegvideo'
    demux+=',matroska,avi,flv,live_flv,rm,ac3,eac3,dts,h264,hevc,m4v,srt,ass,webvtt,vobsub'
    local parse='mpegaudio,aac,aac_latm,ac3,dca,mlp,flac,opus,vorbis,cook,sipr,h263,h264,hevc,mpegvideo,mpeg4video'
    parse+=',av1,vc1,vp3,vp8,vp9,rv30,rv40,mjpeg,png,dvdsub,dvbsub,dvd_nav'
    ./configure --prefix="$PREFIX" --target-os=mingw32 --arch=x86_64 --cross-prefix=$HOST- --cc=$XCC --cxx=$XCXX \
        --pkg-config=pkg-config --pkg-config-flags=--static \
        --extra-cflags="-I$PREFIX/include" --extra-ldflags="-L$RUNTIME -L$PREFIX/lib -static-libgcc" \
        --enable-shared --disable-static --disable-programs --disable-doc --disable-debug \
        --disable-avdevice --disable-postproc --disable-autodetect --disable-everything \
        --enable-w32threads --enable-zlib --enable-schannel --enable-d3d11va --enable-dxva2 \
        --enable-libdav1d --enable-libmp3lame --enable-libvorbis --enable-libopenmpt \
        --enable-decoder="$adec,$vdec,$sdec" --enable-demuxer="$demux" --enable-parser="$parse" \
        --enable-encoder=libmp3lame,libvorbis,flac,pcm_s16le,png,mjpeg --enable-muxer=mp3,ogg,flac,wav \
        --enable-protocol=file,http,https,httpproxy,crypto,data,tcp,tls \
        --enable-hwaccel='h264_d*,hevc_d*,vp9_d*,mpeg2_d*,vc1_d*,wmv3_d*' \
        --enable-filter=aresample,aformat,anull,format,null,scale,rotate,hflip,vflip,transpose,yadif
    make -j"$JOBS" install-libs install-headers
}
