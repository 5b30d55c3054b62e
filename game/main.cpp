// Quasarok 3D: program entry.
#include <cstdio>

int main() {
  std::fprintf(stderr, "Quasarok 3D: not playable yet\n");
  return 1;
}
