#ifndef GTIMESTAMP_H
#define GTIMESTAMP_H

#include "os2.h"
#include "quor/util/GDate.h"
#include "quor/util/GTime.h"

// A date and a time of day: the time stamps of files, log records and
// directory listings.
class GTimeStamp : public GObject
{
private:
  GDate date;
  GTime time;

public:
  // The current local date and time, read in one call so that both parts
  // belong to the same instant; milliseconds are multiples of 10.
  GTimeStamp();
  GTimeStamp(FDATE fdate, FTIME ftime);
  GTimeStamp(const GDate& date, const GTime& time);
  GTimeStamp(const GTimeStamp& src);
  virtual ~GTimeStamp() override;

  GTimeStamp& operator=(const GTimeStamp& src);
  virtual GObject& operator=(const GObject& src) override;

  bool operator==(const GTimeStamp& stamp) const;
  bool operator!=(const GTimeStamp& stamp) const { return !(*this == stamp); }
  // The dates decide when they differ, else the times.
  bool operator<(const GTimeStamp& stamp) const;
  bool operator>(const GTimeStamp& stamp) const;

  const GDate& getDate() const { return date; }
  const GTime& getTime() const { return time; }
  GDate& getDate() { return date; }
  GTime& getTime() { return time; }

  int getYear() const { return date.getYear(); }
  int getMonth() const { return date.getMonth(); }
  int getDay() const { return date.getDay(); }
  int getHours() const { return time.getHours(); }
  int getMinutes() const { return time.getMinutes(); }
  int getSeconds() const { return time.getSeconds(); }
  int getMillis() const { return time.getMillis(); }
  void setYear(int year) { date.setYear(year); }
  void setMonth(int month) { date.setMonth(month); }
  void setDay(int day) { date.setDay(day); }
  void setHours(int hours) { time.setHours(hours); }
  void setMinutes(int minutes) { time.setMinutes(minutes); }
  void setSeconds(int seconds) { time.setSeconds(seconds); }
  void setTime(int hours, int minutes, int seconds, int millis);
  void setFromFileDateTime(FDATE fdate, FTIME ftime);
  void clear();

  GString getDateString(const GLocaleData* locale = nullptr) const;
  GString getTimeString(bool withSeconds, const GLocaleData* locale = nullptr) const;
  // The date text, one blank, then the time text.
  GString toString(bool withSeconds, const GLocaleData* locale = nullptr) const;
  virtual GString toString() const override;
};

#endif
