#ifndef VORNDYNAFILESEARCH_H
#define VORNDYNAFILESEARCH_H

#include "quor/gui/GMultiLineEditor.h"

class VornFilePanelHeader;

// The one-line entry of a panel's dynamic search. It lies over its header
// while the search runs and moves the panel's cursor to the first item whose
// name begins with its text; hidden, it never keeps the focus.
class VornDynaFileSearch : public GMultiLineEditor
{
public:
  static constexpr int TextLimit = 128;

  VornFilePanelHeader& header;

  explicit VornDynaFileSearch(VornFilePanelHeader& header);
  virtual ~VornDynaFileSearch() override;

  // Lets the main window put the focus where it belongs.
  static void EnsureMainWindowFocus();

  // The text changed: search from the current item on.
  virtual void fireValueChangeListeners() override;

protected:
  virtual void onFocusKill() override;
  virtual void onFocusSet() override;
  virtual bool onKeyDown(const GKeyMessage& key) override;
  virtual bool onUserMessage(GUserMessage& msg) override;
};

#endif
