#ifndef VORNCONSOLEMONITOR_H
#define VORNCONSOLEMONITOR_H

#include <vector>

#include "quor/gui/GWindow.h"

class GThread;
class GVArgs;

// The console monitor above the command line: the lines that commands and
// the program print, shown from the first visible line down. The first line
// of text starts line 0; a line feed starts the next line and a carriage
// return starts the current one over.
class VornConsoleMonitor : public GWindow
{
private:
  std::vector<GString> lines;
  // The last line is open: text appended goes on it.
  bool lineOpen = false;
  int firstVisibleLine = 0;

public:
  VornConsoleMonitor(GWindow& parent, const GString& constraints);
  virtual ~VornConsoleMonitor() override;

  // Main thread only; keeps the end in view and refreshes the status bar's
  // console cells.
  void appendText(const GString& text);
  // From any thread: the text, formatted with the arguments, is posted to
  // the main thread, which appends it.
  void appendTextFromThread(GThread& thread, const GString& text, const GVArgs& args);

  int getLinesCount() const { return static_cast<int>(lines.size()); }
  const GString& getLine(int index) const;
  int getFirstVisibleLine() const { return firstVisibleLine; }
  // The whole lines that fit, at least 1.
  int getVisibleLineCount() const;
  // The caret stays at the end of the text.
  int getCurrentLine() const { return lines.empty() ? 0 : getLinesCount() - 1; }
  int getLineHeight() const;

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
  virtual bool onSize(int width, int height) override;
  virtual bool onUserMessage(GUserMessage& msg) override;

private:
  void scrollToEnd();
};

#endif
