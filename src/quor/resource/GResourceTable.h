#ifndef GRESOURCETABLE_H
#define GRESOURCETABLE_H

#include "quor/primitives/GString.h"
#include "quor/util/GKeyBag.h"

class GTextResource;
class GIconResource;
class GMenuResource;
class GToolbarResource;
class GDialogResource;
class GAccelResource;

// The preferences of text resolution. Only the lowest set preference bit
// counts; LT_CUT_TO_MAXLEN combines with any of them.
enum LoadTextFlags : int {
  LT_PREFER_TEXT = 0x01,
  LT_PREFER_HINT = 0x02,
  LT_PREFER_ALT1 = 0x04,
  LT_PREFER_ALT2 = 0x08,
  LT_PREFER_ALT3 = 0x10,
  LT_PREFER_ALTS = 0x20,
  LT_CUT_TO_MAXLEN = 0x40
};

// Every resource of the compiled script, one bag per kind, keyed by ID as
// written (case-sensitive). A missing ID is no error: the getters give null.
class GResourceTable : public GObject
{
public:
  // Resolution of one text ends at this nesting depth of references.
  static constexpr int MaxTextNesting = 32;
  // And after this many references in all, whatever their depth.
  static constexpr int MaxTextLookups = 4096;

private:
  // In declaration order, so that destruction runs in the reverse.
  GKeyBag<GTextResource> texts;
  GKeyBag<GIconResource> icons;
  GKeyBag<GMenuResource> menus;
  GKeyBag<GToolbarResource> toolbars;
  GKeyBag<GDialogResource> dialogs;
  GKeyBag<GAccelResource> accels;

  // The state of one outermost resolution, passed down its recursion so that
  // resolutions in different threads never share a count.
  struct Resolution {
    int maxLen;
    int depth = 0;
    int lookups = 0;
    bool exhausted = false;
  };

public:
  GResourceTable();
  virtual ~GResourceTable() override;
  GResourceTable(const GResourceTable&) = delete;
  GResourceTable& operator=(const GResourceTable&) = delete;

  GTextResource* getTextResource(const GString& id) const;
  GIconResource* getIconResource(const GString& id) const;
  GMenuResource* getMenuResource(const GString& id) const;
  GToolbarResource* getToolbarResource(const GString& id) const;
  GDialogResource* getDialogResource(const GString& id) const;
  GAccelResource* getAccelResource(const GString& id) const;

  GKeyBag<GTextResource>& getTextResources() { return texts; }
  GKeyBag<GIconResource>& getIconResources() { return icons; }
  GKeyBag<GMenuResource>& getMenuResources() { return menus; }
  GKeyBag<GToolbarResource>& getToolbarResources() { return toolbars; }
  GKeyBag<GDialogResource>& getDialogResources() { return dialogs; }
  GKeyBag<GAccelResource>& getAccelResources() { return accels; }
  const GKeyBag<GTextResource>& getTextResources() const { return texts; }
  const GKeyBag<GIconResource>& getIconResources() const { return icons; }
  const GKeyBag<GMenuResource>& getMenuResources() const { return menus; }
  const GKeyBag<GToolbarResource>& getToolbarResources() const { return toolbars; }
  const GKeyBag<GDialogResource>& getDialogResources() const { return dialogs; }
  const GKeyBag<GAccelResource>& getAccelResources() const { return accels; }

  // Longer than one character, "%" first and no "%" second.
  static bool IsTextReference(const GString& text);

  // The text with its "%Key" references resolved to the alternative that the
  // flags prefer and that fits maxLen (0 or less: no limit). Never fails: an
  // unknown key comes back as it is.
  GString loadText(const char* text, int flags = LT_PREFER_TEXT, int maxLen = 0) const;

  // The candidate that fits maxLen best; s0 is the first choice even when
  // empty, and empty strings among the others are skipped.
  static const GString& GetBestMatch(int maxLen, const GString& s0, const GString& s1, const GString& s2,
                                     const GString& s3, const GString& s4, const GString& s5, const GString& s6,
                                     const GString& s7, const GString& s8, const GString& s9, const GString& s10);

private:
  GString resolve(const GString& text, int flags, Resolution& state) const;
  GString resolveFound(const GTextResource& res, int flags, Resolution& state) const;
  static const GString& BestOf(int maxLen, const GString* const* candidates, int count);
};

#endif
