#ifndef VORNDLGTEXTSEARCH_H
#define VORNDLGTEXTSEARCH_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GTextViewer.h"

// The search parameters of a text viewer and the dialog "DlgTextSearch" in
// which the user edits them. Each owner keeps its own, so every viewer
// window remembers its own search text and options.
class VornDlgTextSearch : public GTextViewer::SearchParams, public GDialogMessageHandler
{
public:
  // The longest selection taken as the pattern.
  static constexpr int MaxSelectionPattern = 256;

private:
  // The viewer being searched, only while the dialog runs.
  GTextViewer* searchViewer = nullptr;
  // Set by setSearchParams: from then on no dialog and no not-found box.
  bool paramsPreset = false;

public:
  VornDlgTextSearch();
  virtual ~VornDlgTextSearch() override;

  virtual bool userEditSearchParams(GWindow& parent) override;
  virtual void onSearchStringNotFound(GWindow& parent) override;
  void setSearchParams(const GTextViewer::SearchParams& params);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  // The pattern the dialog opens with: a one-line selection of 1 to 256
  // characters without its line end, else the last search string.
  GString choosePattern(const GTextViewer* viewer) const;
};

#endif
