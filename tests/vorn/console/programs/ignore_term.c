/* Ignores SIGTERM and waits for ever; with "tree" it first starts a child
   that does the same. It prints its process ID (and its child's) first. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
  signal(SIGTERM, SIG_IGN);
  setvbuf(stdout, NULL, _IONBF, 0);
  if (argc > 1 && strcmp(argv[1], "tree") == 0) {
    pid_t child = fork();
    if (child == 0) {
      for (;;)
        pause();
    }
    printf("child %d\n", (int)child);
  }
  printf("pid %d\n", (int)getpid());
  for (;;)
    pause();
}
