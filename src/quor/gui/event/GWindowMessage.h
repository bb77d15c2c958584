#ifndef GWINDOWMESSAGE_H
#define GWINDOWMESSAGE_H

#include "os2.h"
#include "quor/primitives/GString.h"

// One system window message: its ID and two parameters, with typed views of
// the parameters and a readable text form for traces and error reports. The
// parameters are pointer-sized, so that a message can carry a pointer.
class GWindowMessage : public GObject
{
public:
  // The Shift, Ctrl and Alt state of a mouse message.
  class InputFlags : public GObject
  {
  private:
    USHORT flags;

  public:
    explicit InputFlags(USHORT flags = 0) : flags(flags) {}
    InputFlags(const InputFlags& src) : GObject(), flags(src.flags) {}
    virtual ~InputFlags() override;
    InputFlags& operator=(const InputFlags& src)
    {
      flags = src.flags;
      return *this;
    }
    USHORT getFlags() const { return flags; }
    bool isShiftKeyDown() const { return (flags & KC_SHIFT) != 0; }
    bool isControlKeyDown() const { return (flags & KC_CTRL) != 0; }
    bool isAltKeyDown() const { return (flags & KC_ALT) != 0; }
  };

private:
  ULONG id;
  MPARAM param1;
  MPARAM param2;
  // Copied with the message and read by nobody.
  ULONG reserved = 0;

public:
  GWindowMessage(ULONG id, MPARAM param1, MPARAM param2) : id(id), param1(param1), param2(param2) {}
  GWindowMessage(const GWindowMessage& src)
      : GObject(), id(src.id), param1(src.param1), param2(src.param2), reserved(src.reserved)
  {}
  virtual ~GWindowMessage() override;
  GWindowMessage& operator=(const GWindowMessage& src)
  {
    id = src.id;
    param1 = src.param1;
    param2 = src.param2;
    reserved = src.reserved;
    return *this;
  }

  ULONG getID() const { return id; }
  MPARAM getParam1() const { return param1; }
  MPARAM getParam2() const { return param2; }
  ULONG getParam1ULong() const { return LONGFROMMP(param1); }
  ULONG getParam2ULong() const { return LONGFROMMP(param2); }
  bool getParam1Bool() const { return param1 != 0; }
  bool getParam2Bool() const { return param2 != 0; }
  SHORT getParam1LoShort() const { return static_cast<SHORT>(SHORT1FROMMP(param1)); }
  SHORT getParam1HiShort() const { return static_cast<SHORT>(SHORT2FROMMP(param1)); }
  SHORT getParam2LoShort() const { return static_cast<SHORT>(SHORT1FROMMP(param2)); }
  SHORT getParam2HiShort() const { return static_cast<SHORT>(SHORT2FROMMP(param2)); }
  USHORT getParam1LoUShort() const { return SHORT1FROMMP(param1); }
  USHORT getParam1HiUShort() const { return SHORT2FROMMP(param1); }
  USHORT getParam2LoUShort() const { return SHORT1FROMMP(param2); }
  USHORT getParam2HiUShort() const { return SHORT2FROMMP(param2); }

  // The message's name; WM_PRESPARAMCHANGED also names its parameter; an ID
  // without a name is written as "0x%X".
  virtual GString toString() const override;
};

#endif
