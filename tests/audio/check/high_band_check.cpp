// Looks for clicks in a recording of the game's sound: the sounds carry
// nothing above 19 kHz, so energy there that stands out of the noise floor
// comes from hard edges in the mix. Reads 16-bit stereo PCM at 44100 Hz,
// prints its figures and fails when a stretch stands out by more than the
// margin. Each file is cut into windows of its own, so that the join of two
// recordings is no edge.
//   high_band_check <margin dB> <file.raw>...
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = 2048;  // 46 ms
constexpr int kHop = kWindow / 2;
constexpr double kBandFrom = 19000;

// In place, kWindow a power of two.
void fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> a = x[i + k];
        const std::complex<double> b = x[i + k + len / 2] * wk;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: high_band_check <margin dB> <file.raw>...\n");
    return 2;
  }
  const double margin = std::atof(argv[1]);
  std::vector<double> hann(kWindow);
  for (int i = 0; i < kWindow; ++i)
    hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kWindow);
  const int first_bin = static_cast<int>(std::ceil(kBandFrom * kWindow / kRate));

  // Energy above 19 kHz of each window of each side, in dB (a full-scale sine
  // in the band would read about 54 dB).
  struct window {
    double level;
    const char* file;
    double at;  // seconds
  };
  std::vector<window> windows;
  std::vector<std::complex<double>> x(kWindow);
  double seconds = 0;
  for (int f = 2; f < argc; ++f) {
    std::ifstream in(argv[f], std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const size_t frames = bytes.size() / 4;
    if (frames < static_cast<size_t>(kRate)) {
      std::fprintf(stderr, "%s: less than a second of sound (%zu frames)\n", argv[f], frames);
      return 1;
    }
    seconds += static_cast<double>(frames) / kRate;
    std::vector<int16_t> pcm(frames * 2);
    std::copy_n(bytes.data(), frames * 4, reinterpret_cast<char*>(pcm.data()));
    for (size_t start = 0; start + kWindow <= frames; start += kHop) {
      for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kWindow; ++i) x[i] = hann[i] * pcm[(start + i) * 2 + side] / 32768.0;
        fft(x);
        double energy = 0;
        for (int k = first_bin; k <= kWindow / 2; ++k) energy += std::norm(x[k]);
        windows.push_back(
            {10 * std::log10(energy + 1e-20), argv[f], static_cast<double>(start) / kRate});
      }
    }
  }
  std::vector<double> levels;
  for (const window& w : windows) levels.push_back(w.level);
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  const double floor = levels[levels.size() / 2];
  const auto loudest =
      std::max_element(windows.begin(), windows.end(),
                       [](const window& a, const window& b) { return a.level < b.level; });
  long over = 0;
  for (const window& w : windows) {
    if (w.level <= floor + margin) continue;
    if (++over <= 10)
      std::printf("  %.1f dB over the floor at %.2f s of %s\n", w.level - floor, w.at, w.file);
  }
  std::printf(
      "above 19 kHz in %.1f s: noise floor %.1f dB, loudest window %.1f dB over it (at %.2f s "
      "of %s), %ld of %zu windows more than %.0f dB over\n",
      seconds, floor, loudest->level - floor, loudest->at, loudest->file, over, windows.size(),
      margin);
  return over == 0 ? 0 : 1;
}
