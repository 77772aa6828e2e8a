#include <cstdio>

int main() {
  std::puts("tarvelo-cli");
  return 0;
}
