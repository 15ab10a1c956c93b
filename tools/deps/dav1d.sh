version=1.0.0 licenses=COPYING
build() { with_meson -Denable_tools=false -Denable_tests=false; }
