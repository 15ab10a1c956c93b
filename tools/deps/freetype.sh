version=2.12.1 licenses=docs/FTL.TXT
build() { with_meson -Dzlib=disabled -Dmmap=enabled; }
