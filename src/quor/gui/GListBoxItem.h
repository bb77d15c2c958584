#ifndef GLISTBOXITEM_H
#define GLISTBOXITEM_H

#include "quor/primitives/GString.h"

class GIcon;

// One row of a list: its text, an icon from the shared icon cache (not owned)
// and the caller's data.
class GListBoxItem : public GObject
{
private:
  GString text;
  const GIcon* icon;
  GObject* userData = nullptr;
  bool autoDeleteUserData = false;

public:
  explicit GListBoxItem(const GString& text, const GIcon* icon = nullptr);
  virtual ~GListBoxItem() override;
  GListBoxItem(const GListBoxItem&) = delete;
  GListBoxItem& operator=(const GListBoxItem&) = delete;

  virtual GString toString() const override { return text; }
  const GString& getText() const { return text; }
  void setText(const GString& text) { this->text = text; }
  const GIcon* getIcon() const { return icon; }
  void setIcon(const GIcon* icon) { this->icon = icon; }
  GObject* getUserData() const { return userData; }
  // Replaces both; data that the item owned is deleted.
  void setUserData(GObject* data, bool autoDelete);
};

#endif
