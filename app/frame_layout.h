// What the last frame laid out, in window pixels, y down as the pointer's:
// the box each display took and each number of the code. The frame makes it
// as it draws (scene/frame.cpp); input finds what lies under the pointer in it.
#pragma once

#include "app/view_code.h"

// The desktop's column of text beside the view: the widest line, 61 columns
// of 8 pixels, and a margin of 6 on each side.
constexpr int kTextColumnWidth = 500;

struct PixelBox {
  int left, top, width, height;  // width 0: not drawn
};
inline bool boxHolds(const PixelBox& box, int x, int y) {
  return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

struct FrameLayout {
  PixelBox text;      // the exercise's and the matrices' lines over the top-left corner, or the column's top
  PixelBox code;      // the code's box over the bottom-left corner, or the column's bottom
  PixelBox eyeView;   // the eye's inset over the bottom-right third
  PixelBox clipView;  // or the inset of normalized device coordinates there
  PixelBox codeNumbers[kCodeNumbers];
};
extern FrameLayout frameLayout;

// The code's number at window pixel (x, y), -1 for none.
inline int codeNumberAt(const FrameLayout& layout, int x, int y) {
  for (int number = 0; number < kCodeNumbers; ++number)
    if (boxHolds(layout.codeNumbers[number], x, y)) return number;
  return -1;
}
