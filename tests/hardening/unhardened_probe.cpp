// Built without any protection: the checks must refuse it. It copies its
// last argument into a stack array, which a protected build would guard.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char copy[16];
  std::strcpy(copy, argv[argc - 1]);
  std::puts(copy);
  return 0;
}
