#ifndef VORNCMDHISTORY_H
#define VORNCMDHISTORY_H

#include <functional>

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

class GAbstractTextField;
class GSectionBag;

// A bounded list of texts, oldest first, without two that differ only in
// case, with a browse position for stepping through it from the keyboard
// and a dialog in which the user picks, removes and reorders entries.
class VornDlgAbstractCmdHistory : public GDialogMessageHandler
{
private:
  GArray<GString> items;
  int capacity;
  // 0: not browsing; k: the k-th newest entry.
  int browsePos = 0;
  GString title;

public:
  VornDlgAbstractCmdHistory(int capacity, const GString& title);
  virtual ~VornDlgAbstractCmdHistory();

  // Removes older equal entries (ignoring case) and, when full, the oldest;
  // the text becomes the newest entry. Returns its index.
  int add(const GString& text);
  int getCount() const { return items.getCount(); }
  int getCapacity() const { return capacity; }
  // Throws GArrayIndexOutOfBoundsException for a bad index.
  const GString& getItem(int index) const { return items.get(index); }
  void removeAll();
  const GString& getTitle() const { return title; }
  int getBrowsePos() const { return browsePos; }
  void setBrowsePos(int pos) { browsePos = pos; }

  // One step towards older entries, and towards newer ones; stepping down
  // past the newest retrieves nothing (index -1).
  void retrievePrev();
  void retrieveNext();

  // The dialog over the main window; true when an entry was retrieved.
  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  // An index outside the list gives false.
  virtual bool retrieve(int index) = 0;

  // Keys "0001" upwards, up to the first number missing.
  void queryProfile(const GSectionBag& ini, const GString& section);
  void writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const;
};

// The commands that were run; retrieving one puts it into the command line.
class CommandHistory : public VornDlgAbstractCmdHistory
{
private:
  GAbstractTextField& entry;

public:
  CommandHistory(GAbstractTextField& entry, int capacity);
  virtual ~CommandHistory() override;
  // Out of range, the command line is emptied.
  virtual bool retrieve(int index) override;
};

// The directories that were visited; retrieving one makes the current panel
// go there.
class DirectoryHistory : public VornDlgAbstractCmdHistory
{
public:
  // Activates the directory in the current panel; false when it could not.
  using Activator = std::function<bool(const GString& dir)>;

private:
  Activator activate;

public:
  DirectoryHistory(Activator activate, int capacity);
  virtual ~DirectoryHistory() override;
  virtual bool retrieve(int index) override;
};

#endif
