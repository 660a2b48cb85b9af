#pragma once
// The clock's picture set: twelve pictures of 12 × 17 pixels, 0-9 the digits, 10 the colon,
// 11 an unlit digit (not shown by the clock). Each comes out drawn on black, so whatever the
// drawing leaves empty shows black.
#include <QPixmap>

namespace app {

inline constexpr int clockColonPicture = 10;
inline constexpr int clockPictureCount = 12;

// n outside 0..11 gives a null pixmap.
QPixmap clockPicture(int n);

} // namespace app
