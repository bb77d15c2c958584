/* Prints each of its arguments on a line of its own, between brackets, and
   the number of them first. */
#include <stdio.h>

int main(int argc, char** argv)
{
  printf("argc %d\n", argc - 1);
  for (int i = 1; i < argc; i++)
    printf("[%s]\n", argv[i]);
  return 0;
}
