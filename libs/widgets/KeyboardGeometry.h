#pragma once

// Where each key of the on-screen keyboard lies: 52 white keys of 10
// pixels from x = 0 (note 21) to x = 519 (note 108), black keys 7 pixels
// wide in rows 2 to 21. Plain arithmetic, shared by the keyboard widget's
// hit test and the drawing of its picture, so the two cannot disagree.

namespace KeyboardGeometry {

// Rectangles by their corners, both inclusive.
struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

struct Key {
    bool valid = false;
    bool black = false;
    Box first;  // a black key, or the lower part of a white key
    Box second; // the upper part of a white key, between the black keys
};

constexpr int kFirstNote = 21;
constexpr int kLastNote = 108;

constexpr Key key(int n)
{
    // Per pitch class: black, and the pixels left and right of the white
    // key boundary that a black key takes (or that a white key gives up).
    constexpr bool black[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    constexpr int left[12] = {0, 5, 2, 3, 4, 0, 5, 2, 4, 3, 3, 4};
    constexpr int right[12] = {4, 2, 3, 4, 0, 4, 2, 4, 3, 3, 4, 0};
    Key k;
    if (n < kFirstNote || n > kLastNote)
        return k;
    const int p = n % 12;
    const int X = (n / 12) * 70 - 120;
    const int w = p > 4 ? (p + 1) / 2 : p / 2;
    const int L = n == kFirstNote ? 0 : left[p];
    const int R = n == kLastNote ? 0 : right[p];
    k.valid = true;
    k.black = black[p];
    if (k.black) {
        const int x1 = X + 10 * w + 10 - L;
        k.first = {x1, 2, x1 + R + L - 1, 21};
    } else {
        k.first = {X + 10 * w, 22, X + 10 * w + 9, 33};
        k.second = {X + 10 * w + L, 2, X + 10 * w + 9 - R, 21};
    }
    return k;
}

} // namespace KeyboardGeometry
