#ifndef GCONTAINERWINDOW_H
#define GCONTAINERWINDOW_H

#include "quor/gui/GWindow.h"

class GDecoratedWindow;

// The parent of a decorated window and its two scroll bars: it lays the three
// out, paints the corner between the bars and hands the bars' scroll
// messages to the decorated window.
class GContainerWindow : public GWindow
{
private:
  // Not owned: the decorated window owns this container.
  GDecoratedWindow* client = nullptr;

public:
  GContainerWindow(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle, int options);
  virtual ~GContainerWindow() override;

  GDecoratedWindow* getClient() const { return client; }
  void setClient(GDecoratedWindow* client) { this->client = client; }

  virtual void layout() override;
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
};

#endif
