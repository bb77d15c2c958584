#ifndef GDATE_H
#define GDATE_H

#include "os2.h"
#include "quor/primitives/GString.h"

class GLocaleData;

// A calendar date. The fields are not range-checked: any value can be stored,
// and 0 in every field is the cleared state (which prints as the empty text).
class GDate : public GObject
{
private:
  int year;   // the full year, such as 2005
  int month;  // 1 to 12
  int day;    // 1 to 31

public:
  GDate(int year, int month, int day);
  GDate(const GDate& src);
  explicit GDate(FDATE fdate);
  virtual ~GDate() override;

  GDate& operator=(const GDate& src);
  virtual GObject& operator=(const GObject& src) override;

  bool operator==(const GDate& date) const;
  bool operator!=(const GDate& date) const { return !(*this == date); }
  bool operator<(const GDate& date) const;
  bool operator>(const GDate& date) const;

  int getYear() const { return year; }
  int getMonth() const { return month; }
  int getDay() const { return day; }
  void setYear(int year) { this->year = year; }
  void setMonth(int month) { this->month = month; }
  void setDay(int day) { this->day = day; }
  void set(int year, int month, int day);
  void clear();

  void setFromFDATE(FDATE fdate);
  // Years outside 1980 to 2107 do not fit: only the low 7 bits of the year
  // minus 1980 are kept.
  FDATE toFDATE() const;

  // In the national date format of the given locale data, or of the shared one.
  GString toString(const GLocaleData* locale) const;
  virtual GString toString() const override;
};

#endif
