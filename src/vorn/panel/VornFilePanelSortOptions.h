#ifndef VORNFILEPANELSORTOPTIONS_H
#define VORNFILEPANELSORTOPTIONS_H

#include "vorn/app/VornAbstractOptions.h"

// The four sort keys of a panel and their directions, key 0 first.
class VornFilePanelSortOptions : public VornAbstractOptions
{
public:
  enum SORT_WHAT : unsigned char {
    SORT_UNSORTED = 0,
    SORT_BY_TYPE = 1,
    SORT_BY_NAME = 2,
    SORT_BY_EXTENSION = 3,
    SORT_BY_DATE = 4,
    SORT_BY_TIME = 5,
    SORT_BY_SIZE = 6,
    SORT_NONE = 7
  };
  // SORT_TOGGLE is only ever an argument of the panel's sortBy; a stored
  // direction is always ascending or descending.
  enum SORT_HOW : unsigned char { SORT_ASCENDING = 0, SORT_DESCENDING = 1, SORT_TOGGLE = 2 };

  static constexpr int KEY_COUNT = 4;

  SORT_WHAT what[KEY_COUNT];
  SORT_HOW how[KEY_COUNT];

  VornFilePanelSortOptions();
  VornFilePanelSortOptions(const VornFilePanelSortOptions& src) = default;
  virtual ~VornFilePanelSortOptions() override;

  VornFilePanelSortOptions& operator=(const VornFilePanelSortOptions& src) = default;

  virtual void setDefaults() override;
};

#endif
