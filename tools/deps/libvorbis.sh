version=1.3.7 needs=libogg licenses=COPYING
build() { with_cmake; }
