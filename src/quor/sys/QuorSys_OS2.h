#ifndef QUORSYS_OS2_H
#define QUORSYS_OS2_H

#include "os2.h"
#include "quor/primitives/GString.h"

class GCmdLineParameters;

// The application's entry: builds the program object on its stack, runs it,
// destroys it and returns the exit code. The application defines it.
int ApplicationMain(GCmdLineParameters& params);

// The start-up of the process. A static library cannot carry main itself
// without taking it from every program linked with it (the test runners
// among them), so the executable's main is the one line
//
//   int main(int argc, char* argv[]) { return QuorSys_OS2::Main(argc, argv, ApplicationMain); }
//
// Main prepares Presentation Manager for the main thread, refuses platforms
// older than OS/2 Warp 3, runs the entry under the main thread's trap
// handler with the garbage collector around it, and reports whatever the
// entry lets through as "Unhandled exception: %s" with exit code -1.
class QuorSys_OS2
{
public:
  typedef int (*ApplicationEntry)(GCmdLineParameters& params);
  typedef unsigned short (*PlatformQuery)();

  // The main thread's anchor block and message queue, made by Main; the
  // program object copies them when it is built.
  static HAB MainHAB;
  static HMQ MainHMQ;

  QuorSys_OS2() = delete;

  static int Main(int argc, char* argv[], ApplicationEntry entry);

  // Where the platform identifier comes from; null restores the system's.
  // Only the refusal path needs another one, since this platform is new.
  static void SetPlatformQuery(PlatformQuery query);

  // The text and title of the refusal and of an unhandled exception, logged
  // at PROD and shown in the system's message box.
  static void ReportFatal(const GString& text);
};

#endif
