/*
 * Transforms the data by putting it in bit-reversed order and then merging neighbouring
 * transforms, whose length doubles with each pass.
 */
#include "effects/fft.h"

#include <numbers>
#include <utility>

namespace {

void SortByReversedBits(std::complex<float>* data, int n) {
    // The last index is left out: it maps to itself, and from it the inner loop would never end,
    // with `bit` and `reversed` both at 0.
    for (int i = 0, reversed = 0; i < n - 1; ++i) {
        // Swaps each pair once; a second swap would undo the first.
        if (i < reversed) std::swap(data[i], data[reversed]);
        int bit = n / 2;
        // Counts up with the carry running from the top bit down: for n = 8, `reversed` goes 0, 4,
        // 2, 6, 1, 5, 3.
        for (; reversed >= bit; bit /= 2) reversed -= bit;
        reversed += bit;
    }
}

}  // namespace

void ComputeFft(std::complex<float>* data, int n, bool inverse) {
    SortByReversedBits(data, n);
    for (int half = 1; half < n; half *= 2) {
        // The twiddle turns in double precision: in floats its error would grow with every step.
        const std::complex<double> step = std::polar(1.0, (inverse ? 1 : -1) * std::numbers::pi / half);
        std::complex<double> twiddle = 1;
        for (int j = 0; j < half; ++j, twiddle *= step) {
            const std::complex<float> factor(twiddle);
            for (int k = j; k < n; k += 2 * half) {
                const std::complex<float> turned = data[k + half] * factor;
                data[k + half] = data[k] - turned;
                data[k] += turned;
            }
        }
    }
    if (!inverse) return;
    for (int i = 0; i < n; ++i) data[i] /= static_cast<float>(n);
}
