#ifndef GSYSTEMYCONVERTER_H
#define GSYSTEMYCONVERTER_H

// Something whose y coordinates may run top-down while the system's run
// bottom-up: a window, or a graphics that draws for one.
class GSystemYConverter
{
public:
  virtual ~GSystemYConverter() = default;
  virtual bool isNativeYCoordinates() const = 0;
  // The system's bottom-up y and the top-down y, both ways.
  virtual int convertY(int y) const = 0;
};

#endif
