#ifndef GENVIRONMENT_H
#define GENVIRONMENT_H

#include "quor/primitives/GString.h"
#include "quor/util/GKeyBag.h"

// The program's own copy of the environment, from which child programs get
// theirs. Names keep their case, since on this platform names that differ
// only by case are different variables; a lookup takes the exact name first
// and otherwise the one name that matches ignoring case, so %path% still
// finds PATH. The copy is changed by the command line's SET command while
// launcher threads read it, so every operation holds the object's monitor.
class GEnvironment : public GObject
{
private:
  GKeyBag<GString> vars;

public:
  // The environment the process received (the process information block).
  GEnvironment();
  // The entries of an environment block: "NAME=value" texts each ended by a
  // zero byte, and one more zero byte at the end.
  explicit GEnvironment(const char* block);
  virtual ~GEnvironment() override;
  GEnvironment(const GEnvironment&) = delete;
  GEnvironment& operator=(const GEnvironment&) = delete;

  // Sets, changes or removes ("NAME=") one variable; %NAME% references in the
  // value are expanded. A text without "=" changes nothing.
  void setEnvironmentVar(const GString& assignment);

  // The value, else defaultValue (null tells the caller the variable is unset).
  GString getEnvironmentVar(const char* name, const char* defaultValue) const;
  // Whether a variable of that name exists (as the lookup finds it).
  bool isEnvironmentVarDefined(const char* name) const;

  // The editor's operations: exact names, values as they stand (no %NAME%
  // expansion), and nothing of them traced.
  // The index of exactly that name, or -1.
  int findExactIndex(const GString& name) const;
  void putVar(const GString& name, const GString& value);
  void removeVarAt(int index);
  void removeAllVars();

  int getCount() const;
  GString getIndexedKey(int index) const;
  GString getIndexedValue(int index) const;

  // For every variable in sorted order: name, separator, value, lineEnd; then
  // end1 and end2. Zero bytes are ordinary characters here.
  GString makeString(char separator, char lineEnd, char end1, char end2) const;

  // The full path of the program that a command names, or "" when none is
  // found. A name with a drive or directory is looked for there only; a bare
  // name only along PATH, never in the current directory first, so that a
  // file planted in a browsed directory cannot pass for a system program.
  GString locateExecutableFileInPath(const GString& fileName) const;

  virtual GString toString() const override;

private:
  // The stored name that a lookup of name finds, or -1.
  int findIndex(const GString& name) const;
  void storeRaw(const GString& name, const GString& value);
};

#endif
