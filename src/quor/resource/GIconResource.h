#ifndef GICONRESOURCE_H
#define GICONRESOURCE_H

#include "quor/resource/GAbstractResource.h"
#include "quor/util/GVector.h"

// The raw image of an icon of the resource script: size, colour mode, palette
// and one value per pixel, row by row from the top; -1 is a transparent pixel.
// In mode 0 each pixel is a 0xRRGGBB colour, in modes 4 and 8 a palette index.
class GIconResource : public GAbstractResource
{
public:
  // Icons are small; a larger size is an error rather than a huge allocation.
  static constexpr int MaxSize = 1024;

private:
  int width = 0;
  int height = 0;
  int colorBits = 0;
  GVector<int> palette;
  GVector<int> pixels;

public:
  explicit GIconResource(const GString& id);
  virtual ~GIconResource() override;

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  int getColorBits() const { return colorBits; }
  const GVector<int>& getPalette() const { return palette; }
  const GVector<int>& getPixels() const { return pixels; }

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  // The colour of six hexadecimal digits (red, green, blue), or -1.
  static int ParseRGB(const GString& text);
  static const GVector<int>& GetDefaultPalette16();
  static const GVector<int>& GetDefaultPalette256();

private:
  void readPalette(GRcTokenizer& tokenizer);
  void readPixels(GRcTokenizer& tokenizer);
};

#endif
