#ifndef GWINDOWCLASS_H
#define GWINDOWCLASS_H

#include "os2.h"
#include "quor/primitives/GString.h"

// A class of system windows: the library's own private class, or one of the
// system's predefined classes (a constant whose high 16 bits are all ones).
class GWindowClass : public GObject
{
public:
  static const GWindowClass GENERIC;
  static const GWindowClass MLE;
  static const GWindowClass SPINBUTTON;
  static const GWindowClass LISTBOX;
  static const GWindowClass ENTRYFIELD;
  static const GWindowClass BUTTON;
  static const GWindowClass SCROLLBAR;
  static const GWindowClass MENU;
  static const GWindowClass NOTEBOOK;

private:
  GString name;
  bool predefined;
  // The constant, or the characters of name for a private class.
  PCSZ classID;
  mutable bool registered = false;

public:
  // A private class by its name.
  explicit GWindowClass(const GString& name);
  // A predefined class by its constant.
  explicit GWindowClass(PCSZ predefinedClass);
  virtual ~GWindowClass() override;
  GWindowClass(const GWindowClass&) = delete;
  GWindowClass& operator=(const GWindowClass&) = delete;

  const GString& getName() const { return name; }
  bool isPredefined() const { return predefined; }
  PCSZ getClassID() const { return classID; }

  // Registers a private class with the shared window procedure, once. The
  // classes are built before main, when no anchor block exists yet, so the
  // registration waits for the first window of the class.
  void ensureRegistered(HAB hab) const;

  // The symbolic name of a predefined class constant, "" for an unknown one.
  static GString GetPredefinedClassName(ULONG constant);
  static bool IsPredefinedConstant(uintptr_t value) { return value <= 0xFFFFFFFFu && (value >> 16) == 0xFFFF; }
};

#endif
