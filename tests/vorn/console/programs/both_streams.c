/* Writes COUNT numbered lines to each of its output streams, then a line
   with printf conversions in it, and ends with the exit code CODE:
   both_streams COUNT CODE */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
  const int count = argc > 1 ? atoi(argv[1]) : 3;
  const int code = argc > 2 ? atoi(argv[2]) : 0;
  for (int i = 1; i <= count; i++) {
    fprintf(stdout, "out %d\n", i);
    fprintf(stderr, "err %d\n", i);
  }
  fprintf(stdout, "literal %%d %%s end\n");
  return code;
}
