#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// What a library file shorter than a whole library did not give: each bank
// it cut short, with the first voice it did not hold whole (0: none of the
// bank). Empty after an open of a whole file, a foreign file or a failure.
struct LibraryShortfall {
    qint64 fileBytes = 0;
    qint64 libraryBytes = 0;
    std::vector<std::pair<int, int>> banks;
    bool isShort() const { return !banks.empty(); }
};
