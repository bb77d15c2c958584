#ifndef GSPINNER_H
#define GSPINNER_H

#include "quor/gui/GTextEntry.h"
#include "quor/util/GArray.h"

// The spin field over the system spin button: an integer between a lower and
// an upper limit, or a choice among texts whose values run from the lower
// limit upwards.
class GSpinner : public GWindow
{
public:
  class Peer : public GWindow
  {
  public:
    GSpinner& owner;
    Peer(GSpinner& owner, GTextEntry::ADJUST adjust);
    virtual ~Peer() override;
  };

private:
  Peer peer;
  int minimum;
  int maximum;
  GArray<GString> valueTexts;

public:
  // The texts replace the numbers only when there is one for each value.
  GSpinner(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
           int winOptions = 0, GTextEntry::ADJUST adjust = GTextEntry::RIGHT, int minimum = 0, int maximum = 100,
           const GArray<GString>& valueTexts = GArray<GString>());
  virtual ~GSpinner() override;

  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual bool isEmpty() const override { return false; }

  // The lower limit minus 1 when the system does not answer.
  int getCurrentValue() const;
  // A value outside the limits changes nothing.
  void setCurrentValue(int value, bool notify = true);
  int getMinValue() const { return minimum; }
  int getMaxValue() const { return maximum; }
  void setMinValue(int value);
  void setMaxValue(int value);
  // One up, from the upper limit round to the lower; returns the value set.
  int stepUp();
  // One down, from the lower limit round to the upper.
  int stepDown();
  bool hasValueTexts() const { return valueTexts.getCount() > 0; }
  GWindow& getPeer() const { return const_cast<Peer&>(peer); }

protected:
  virtual bool onControl(int ctrlID, int notifyID, MPARAM param) override;
  virtual bool onKeyDown(const GKeyMessage& key) override;
};

#endif
