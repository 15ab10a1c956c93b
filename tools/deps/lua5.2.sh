version=5.2.4 licenses=debian/copyright
build() {
    cd src
    rm lua.c luac.c
    archive lua5.2 "$XCC -O2 -DLUA_COMPAT_ALL" *.c
    headers lua5.2 lua.h luaconf.h lualib.h lauxlib.h
    describe
}
