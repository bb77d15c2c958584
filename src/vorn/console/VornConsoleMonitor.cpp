#include "vorn/console/VornConsoleMonitor.h"

#include <algorithm>

#include "quor/gui/GGraphics.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GVArgs.h"

namespace {

// The user message that carries text from another thread.
const char* const AppendTextMessage = "VornConsoleMonitor.appendText";

}  // namespace

VornConsoleMonitor::VornConsoleMonitor(GWindow& parent, const GString& constraints)
    : GWindow("ConMon", constraints, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_FILL_BACKGROUND)
{}

VornConsoleMonitor::~VornConsoleMonitor() {}

const GString& VornConsoleMonitor::getLine(int index) const
{
  if (index < 0 || index >= getLinesCount())
    return GString::Empty;
  return lines[static_cast<size_t>(index)];
}

int VornConsoleMonitor::getLineHeight() const
{
  return std::max(1, getFontHeight());
}

int VornConsoleMonitor::getVisibleLineCount() const
{
  return std::max(1, getWindowSize().height / getLineHeight());
}

void VornConsoleMonitor::appendText(const GString& text)
{
  for (int i = 0, n = text.length(); i < n; i++) {
    char c = text[i];
    if (c == '\n') {
      if (!lineOpen)
        lines.emplace_back();
      lineOpen = false;
    } else if (c == '\r') {
      if (lineOpen)
        lines.back().clear();
    } else {
      if (!lineOpen) {
        lines.emplace_back();
        lineOpen = true;
      }
      lines.back() += c;
    }
  }
  scrollToEnd();
  invalidateAll(false);
}

void VornConsoleMonitor::appendTextFromThread(GThread& /*thread*/, const GString& text, const GVArgs& args)
{
  // Posted, not sent: a thread that prints while the main thread waits for
  // it (a worker job behind its dialog) must not wait in turn.
  postUserMessage(AppendTextMessage, new GString(text, args), true);
}

void VornConsoleMonitor::scrollToEnd()
{
  firstVisibleLine = std::max(0, getLinesCount() - getVisibleLineCount());
}

bool VornConsoleMonitor::onSize(int width, int height)
{
  scrollToEnd();
  return GWindow::onSize(width, height);
}

bool VornConsoleMonitor::onUserMessage(GUserMessage& msg)
{
  if (msg.getParam1String() != AppendTextMessage)
    return GWindow::onUserMessage(msg);
  GObject* text = msg.getParam2();
  if (text != nullptr)
    appendText(text->toString());
  return true;
}

bool VornConsoleMonitor::onPaint(GGraphics& g, const GRectangle& rect)
{
  g.drawFilledRectangle(rect, getBackgroundColor());
  g.setColor(getForegroundColor());
  const int lineHeight = getLineHeight();
  const int height = getWindowSize().height;
  int last = std::min(getLinesCount(), firstVisibleLine + getVisibleLineCount() + 1);
  for (int i = firstVisibleLine; i < last; i++) {
    // Native y: line 0 of the view touches the top edge.
    int y = height - (i - firstVisibleLine + 1) * lineHeight;
    g.drawText(2, y, lines[static_cast<size_t>(i)]);
  }
  return true;
}
