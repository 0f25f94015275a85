// Tiles pictures (a journey's screenshots) into one PNG, each shrunk to the same width.
//   contact-sheet OUT.png COLUMNS WIDTH IN.png...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"

using namespace engine;

namespace {

constexpr int kGap = 4;
constexpr uint8_t kBackground[4] = {40, 40, 48, 255};

int usage() {
  std::fprintf(stderr, "usage: contact-sheet OUT.png COLUMNS WIDTH IN.png...\n");
  return 2;
}

bool parseCount(const char* text, int lowest, int highest, int& value) {
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < lowest || parsed > highest) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Averages the source pixels each target pixel covers (pictures only ever shrink here).
void shrinkInto(const Image& from, Image& sheet, int left, int top, int width, int height) {
  for (int y = 0; y < height; ++y) {
    int y0 = y * from.height() / height, y1 = std::max(y0 + 1, (y + 1) * from.height() / height);
    for (int x = 0; x < width; ++x) {
      int x0 = x * from.width() / width, x1 = std::max(x0 + 1, (x + 1) * from.width() / width);
      unsigned sum[4] = {};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += from.data()[(static_cast<size_t>(sy) * from.width() + sx) * 4 + c];
      unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      uint8_t* to = sheet.data() + (static_cast<size_t>(top + y) * sheet.width() + left + x) * 4;
      for (int c = 0; c < 4; ++c) to[c] = static_cast<uint8_t>(sum[c] / count);
      to[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int columns = 0, width = 0;
  if (argc < 5 || !parseCount(argv[2], 1, 64, columns) || !parseCount(argv[3], 8, 4096, width)) return usage();
  // The process ends right after: the pictures are never released.
  std::vector<Image*> pictures;
  for (int i = 4; i < argc; ++i) {
    Image* picture = Image::decodeFile(argv[i]);
    if (!picture) return 1;  // the decoder said which and why
    pictures.push_back(picture);
  }
  // Every tile has the first picture's shape.
  int height = std::max(1, width * pictures[0]->height() / pictures[0]->width());
  int count = static_cast<int>(pictures.size());
  columns = std::min(columns, count);
  int rows = (count + columns - 1) / columns;
  Image* sheet = Image::create(columns * (width + kGap) + kGap, rows * (height + kGap) + kGap);
  if (!sheet) {
    std::fprintf(stderr, "contact-sheet: a sheet of %d x %d tiles is too large\n", columns, rows);
    return 1;
  }
  for (size_t i = 0; i < sheet->byteSize(); ++i) sheet->data()[i] = kBackground[i % 4];
  for (int i = 0; i < count; ++i)
    shrinkInto(*pictures[i], *sheet, kGap + i % columns * (width + kGap), kGap + i / columns * (height + kGap), width,
               height);
  return sheet->saveToFile(argv[1]) ? 0 : 1;
}
