version=3.40.1 licenses=LICENSE.md
build() {
    mkdir _build
    cd _build
    # Host tools only: this makes the amalgamation.
    ../configure --disable-tcl
    make sqlite3.c
    archive sqlite3 "$XCC -O2 -DSQLITE_OMIT_LOAD_EXTENSION" sqlite3.c
    headers . sqlite3.h
}
