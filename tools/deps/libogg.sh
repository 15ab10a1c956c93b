version=1.3.5 licenses=COPYING
build() { with_cmake -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
