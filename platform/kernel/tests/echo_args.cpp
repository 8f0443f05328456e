// A program for the process tests: writes its working folder and its
// arguments, one to a line, to the file named by W32K_ECHO_OUT, then "END".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* out = getenv("W32K_ECHO_OUT");
  if (!out) return 2;
  FILE* f = fopen(out, "w");
  if (!f) return 3;
  char cwd[4096];
  fprintf(f, "%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
  for (int i = 1; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
  fprintf(f, "END\n");
  fclose(f);
  return argc;
}
