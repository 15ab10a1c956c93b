#pragma once

#include <complex>

// In place; `n` is a power of two. The inverse divides by `n`, so the two together give the input back.
void ComputeFft(std::complex<float>* data, int n, bool inverse);
