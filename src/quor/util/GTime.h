#ifndef GTIME_H
#define GTIME_H

#include "os2.h"
#include "quor/primitives/GString.h"

class GLocaleData;

// A time of day with milliseconds. The fields are not range-checked; 0 in
// every field is the cleared state.
class GTime : public GObject
{
private:
  int hours;  // 0 to 23
  int minutes;
  int seconds;
  int millis;  // 0 to 999

public:
  // The current local time of day; the clock gives hundredths, so the
  // milliseconds are multiples of 10.
  GTime();
  GTime(int hours, int minutes, int seconds, int millis = 0);
  GTime(const GTime& src);
  explicit GTime(FTIME ftime);
  virtual ~GTime() override;

  GTime& operator=(const GTime& src);
  virtual GObject& operator=(const GObject& src) override;

  bool operator==(const GTime& time) const;
  bool operator!=(const GTime& time) const { return !(*this == time); }
  bool operator<(const GTime& time) const;
  bool operator>(const GTime& time) const;

  int getHours() const { return hours; }
  int getMinutes() const { return minutes; }
  int getSeconds() const { return seconds; }
  int getMillis() const { return millis; }
  void setHours(int hours) { this->hours = hours; }
  void setMinutes(int minutes) { this->minutes = minutes; }
  void setSeconds(int seconds) { this->seconds = seconds; }
  void setMillis(int millis) { this->millis = millis; }
  void set(int hours, int minutes, int seconds, int millis);
  void clear();

  // FTIME keeps seconds in steps of two: milliseconds and an odd second are lost.
  void setFromFTIME(FTIME ftime);
  FTIME toFTIME() const;

  // In the national time format of the given locale data, or of the shared one.
  GString toString(bool withSeconds, const GLocaleData* locale = nullptr) const;
  virtual GString toString() const override;
};

#endif
