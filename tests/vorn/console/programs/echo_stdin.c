/* Reads lines from its standard input and answers each with "got LINE";
   at the end of its input it says "eof" and ends. */
#include <stdio.h>
#include <string.h>

int main(void)
{
  char line[4096];
  setvbuf(stdout, NULL, _IONBF, 0);
  printf("ready\n");
  while (fgets(line, sizeof line, stdin) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    printf("got %s\n", line);
  }
  printf("eof\n");
  return 0;
}
