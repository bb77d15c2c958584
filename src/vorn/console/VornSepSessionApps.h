#ifndef VORNSEPSESSIONAPPS_H
#define VORNSEPSESSIONAPPS_H

#include <utility>
#include <vector>

#include "quor/primitives/GObject.h"
#include "quor/util/GKeyBag.h"

class GSectionBag;

// One program that starts in a terminal session of its own rather than as a
// console child whose output the console monitor shows.
class VornSepSessionApps : public GObject
{
public:
  // When it is the command's own program and the command does not go
  // through the shell.
  bool separateSessionForCommand;
  // When it is named after a pipe or redirection in the parameters.
  bool separateSessionForProgramFile;

  VornSepSessionApps(bool separateSessionForCommand, bool separateSessionForProgramFile);
  virtual ~VornSepSessionApps() override;
};

// The user's list of separate-session programs, keyed by the name as the
// user entered it (case ignored).
class VornSepSessionAppsList : public GKeyBag<VornSepSessionApps>
{
public:
  static const GString SectionName;

  struct Row {
    const char* name;
    bool forCommand;
    bool forProgramFile;
  };

  VornSepSessionAppsList();
  virtual ~VornSepSessionAppsList() override;

  // The built-in rows, in the order the options page lists them.
  static const std::vector<Row>& DefaultRows();
  void setDefaults();

  // The entry for the name as passed, else for its bare file name without
  // extension, else for its file name with extension; null when none.
  VornSepSessionApps* getNoneConsoleProgram(const GString& name) const;

  // Without the section the built-in rows are used.
  void queryProfile(const GSectionBag& ini);
  // Afterwards the section holds exactly the list when doWrite, else it is
  // removed; an empty list removes it too.
  void writeProfile(GSectionBag& ini, bool doWrite) const;
};

#endif
