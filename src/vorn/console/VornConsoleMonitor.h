#ifndef VORNCONSOLEMONITOR_H
#define VORNCONSOLEMONITOR_H

#include <atomic>
#include <chrono>
#include <mutex>

#include "quor/gui/GTextViewer.h"
#include "vorn/console/VornConsoleDialogs.h"

class GThread;
class GVArgs;

// The console monitor above the command line: what commands and the program
// print. Carriage return and line feed act as on a terminal: CR starts the
// current line over, so that what follows overwrites it, and LF starts the
// next line. Every finished line ends with CR LF; the open last line holds
// the text so far.
class VornConsoleMonitor : public GTextViewer
{
public:
  static constexpr int DefaultLineLimit = 100000;

private:
  // The viewer keeps a pointer to it and uses it only once built.
  VornConMonSearch search;
  GString outputLine;
  // Byte offset in outputLine where the next character goes.
  int outputColumn = 0;
  // A CR rewound the open line: it ends with CR LF already.
  bool outputRewound = false;
  // The viewer's last line is the open line; while a text is appended,
  // finished lines go in whole and the open one follows at the end.
  bool openInViewer = true;
  // The tail of the last text that may continue in the next one: part of a
  // UTF-8 character or of an escape sequence.
  GString pending;
  int lineLimit = DefaultLineLimit;
  // Text from other threads waits here for the main thread, which one
  // posted message at a time wakes: the message queue is small, and a
  // message per text could overflow it and lose output.
  std::mutex inboxLock;
  GString inbox;
  bool wakePosted = false;
  std::chrono::steady_clock::time_point wakeTime;

public:
  VornConsoleMonitor(GWindow& parent, const GString& constraints);
  virtual ~VornConsoleMonitor() override;

  // Main thread only.
  void appendText(const GString& text);
  // From any thread: the text, formatted with the arguments, goes to the
  // main thread, which appends it. Texts arrive whole and in order.
  void appendTextFromThread(GThread& thread, const GString& text, const GVArgs& args);

  // The text of a line without its line end; "" outside the lines.
  GString getLine(int index) const;
  int getOutputColumn() const { return outputColumn; }
  int getLineLimit() const { return lineLimit; }
  // The oldest lines go when there are more; at least 2.
  void setLineLimit(int limit);

  virtual int getUserSelectedLineNumber() override;
  virtual void onCaretPosChanged() override;
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override;
  virtual bool onKeyDown(const GKeyMessage& key) override;

protected:
  virtual bool onInitMenu() override;
  virtual bool onUserMessage(GUserMessage& msg) override;

private:
  // The text without escape sequences, with an incomplete tail kept back:
  // the text itself when it needs no change, else out.
  const GString& takeDisplayText(const GString& text, GString& out);
  void putText(const char* s, int len);
  void writeChars(const char* s, int len);
  void storeOpenLine();
  void newLine();
  void dropOldLines();
  void refreshCells();
  void takeInbox();
};

#endif
