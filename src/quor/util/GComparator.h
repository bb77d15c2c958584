#ifndef GCOMPARATOR_H
#define GCOMPARATOR_H

class GObject;

// The ordering interface of the sorting containers. It has no base of its own so
// that a GObject subclass can take it as a second base without a diamond.
class GComparator
{
public:
  virtual ~GComparator() = default;

  // Below, equal to or above 0 as obj1 sorts before, with or after obj2.
  virtual int compare2Objects(const GObject& obj1, const GObject& obj2) const = 0;

protected:
  GComparator() = default;
  GComparator(const GComparator&) = default;
  GComparator& operator=(const GComparator&) = default;
};

#endif
