#pragma once
// Which of a round's boxes or flashes are green and which red, in order, for
// the colour-counting levels. A fresh round draws every colour with an even
// chance; the failed round played again keeps the numbers of each colour and
// shuffles their order.
//
//   colours.drawNew(count);          // a fresh round
//   colours.shuffleColors(count);    // the same round again
//   colours.isGreen(i);  colours.greens(count);
#include <cstddef>
#include <vector>

class ColourOrder {
  public:
    explicit ColourOrder(int capacity) : m_green(static_cast<size_t>(capacity), 0) {}

    // arc4random() mod 2 for each of the first `count`.
    void drawNew(int count);
    // A Fisher–Yates shuffle of the first `count`: as many of each colour.
    void shuffleColors(int count);

    bool isGreen(int index) const;
    int greens(int count) const;

  private:
    // 1 green, 0 red.
    std::vector<int> m_green;
};
