#ifndef GVARGS_H
#define GVARGS_H

#include "quor/exceptions/GException.h"
#include "quor/util/GArray.h"

// A list of boxed arguments for the library's format language. Formatting
// never throws: bad references and directives turn into visible texts.
class GVArgs : public GObject
{
public:
  class UndefinedArgumentException : public GException
  {
  public:
    explicit UndefinedArgumentException(int index);  // 0-based; the message says index + 1
  };

  // One argument; owns its boxed value (which may be null: "[null]").
  class Arg : public GObject
  {
  public:
    GObject* value;
    explicit Arg(GObject* value) : value(value) {}
    virtual ~Arg() override;
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
  };

  // One parsed %-directive.
  class Tag : public GObject
  {
  public:
    int width = 0;
    int precision = -1;
    bool zeroFlag = false;
    bool plusFlag = false;
    bool alternateFlag = false;
    bool spaceFlag = false;
    bool leftFlag = false;
    char conversion = ' ';
    int consumed = 0;
  };

  static const GString ErrorText;  // "[error]"
  static const GString NullText;   // "[null]"

  // Widths and precisions larger than this act as this, so that no format
  // text can ask for a huge result or overflow an int.
  static constexpr int MaxFieldWidth = 4096;

private:
  GArray<Arg> args;

public:
  GVArgs();
  GVArgs(const GVArgs&) = delete;
  GVArgs& operator=(const GVArgs&) = delete;
  GVArgs(const GString& value);
  GVArgs(const char* value);
  GVArgs(char value);
  GVArgs(bool value);
  GVArgs(int value);
  GVArgs(unsigned short value);
  GVArgs(unsigned long long value);
  GVArgs(double value);
  // Further types, so that an unsigned or a 64-bit value (std::int64_t and
  // std::uint64_t are long and unsigned long here) finds its own box rather
  // than an ambiguous conversion.
  GVArgs(unsigned int value);
  GVArgs(long value);
  GVArgs(unsigned long value);
  GVArgs(long long value);
  virtual ~GVArgs() override;

  GVArgs& add(const GString& value);
  GVArgs& add(const char* value);  // a null pointer is an absent value
  GVArgs& add(char value);
  GVArgs& add(bool value);
  GVArgs& add(int value);
  GVArgs& add(unsigned int value);
  GVArgs& add(unsigned short value);
  GVArgs& add(unsigned long long value);
  GVArgs& add(float value);
  GVArgs& add(double value);
  GVArgs& add(long value);           // boxed as GLong
  GVArgs& add(unsigned long value);  // boxed as GULong
  GVArgs& add(long long value);      // boxed as GLong

  // Takes ownership of an already boxed value (null prints "[null]").
  GVArgs& addObject(GObject* value);

  GObject* get(int index) const;  // throws UndefinedArgumentException
  int num() const;

  // Appends the formatted text of format[0..formatLength) to target.
  static void FormatArgs(GString& target, const char* format, int formatLength, const GVArgs& args);
};

#endif
