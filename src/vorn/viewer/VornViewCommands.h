#ifndef VORNVIEWCOMMANDS_H
#define VORNVIEWCOMMANDS_H

#include <vector>

#include "quor/primitives/GString.h"
#include "vorn/app/VornOptions.h"

class GWindow;
class Vorn;
class VornFilePanel;

// The main window's commands that view, edit or compare files or start one
// of the configured programs, and the running of a program record.
//
// A record runs from an argument vector: its program, then each word of its
// parameters with the macros replaced, every word one argument whatever the
// file names hold. No shell sees the names.
class VornViewCommands
{
public:
  // One program start as the record asks for it.
  struct Launch {
    GString program;
    std::vector<GString> arguments;
    GString workingDir;
    bool newSession = true;
    bool closeOnExit = true;
  };

  // The macro values of the moment: "!p", "!l", "!r" and "!d" as Linux paths
  // ("!h" is the program's directory, known only at the start).
  struct MacroValues {
    GString current;
    GString left;
    GString right;
    GString directory;
  };

  // The text key of the option page that sets each record's program.
  static const char* OptionPageOf(const Vorn& vorn, const VornOptions::ProgOption& record);

  // The parameter text split as a command line is (blanks separate, double
  // quotes group), each word with its macros replaced.
  static std::vector<GString> ExpandParameters(const GString& params, const MacroValues& values);
  // The start of the record; false with the record naming no program (the
  // editor then takes VISUAL, else EDITOR in a terminal, else the desktop's
  // opener, and always has one).
  static bool MakeLaunch(const VornOptions::ProgOption& record, bool isEditor, const MacroValues& values,
                         Launch& launch);
  // Starts the launch; false with the reason shown in a box over the owner.
  static bool Start(const Launch& launch, GWindow& owner);
  // Runs the record over the owner: a record without a program says which
  // option page sets it, and nothing starts.
  static bool RunRecord(const VornOptions::ProgOption& record, GWindow& owner);
  // Launches of this run whose watch has not ended; the finished ones are
  // collected at each start.
  static int GetRunningLaunchCount();

  static MacroValues CurrentMacroValues(Vorn& vorn);

  // ---- The commands, each over the main window ----
  static void ViewFile(GWindow& owner);
  static void ViewTypedFileName(GWindow& owner);
  static void EditFile(GWindow& owner);
  static void EditTypedFileName(GWindow& owner);
  static void FindFile(GWindow& owner);
  static void FindDuplicateFiles(GWindow& owner);
  static void CompareFiles(GWindow& owner);
  static void UndeleteFile(GWindow& owner);
  static void EditEAs(GWindow& owner);
  static void ProcessFilesByCommand(GWindow& owner);
  // Shows a file through a viewer record: its external program, or the
  // internal viewer on the record's parameters.
  static void StartViewer(const VornOptions::ProgOption& viewer, GWindow& owner);
};

#endif
