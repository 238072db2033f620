/*
 * Builds a rectangular table from rows that may differ in length, stored row after row in one flat
 * vector.
 */
#include "state/CarUpdateData.h"

#include <algorithm>

UpdateTable::UpdateTable(std::initializer_list<std::initializer_list<float>> rowValues) {
    rows_ = rowValues.size();
    for (const auto& row : rowValues) cols_ = std::max(cols_, row.size());
    // The widest row sets the width, so a shorter one keeps zeros at its end.
    values_.assign(rows_ * cols_, 0.0f);
    std::size_t r = 0;
    for (const auto& row : rowValues) {
        std::copy(row.begin(), row.end(), values_.begin() + std::ptrdiff_t(r * cols_));
        ++r;
    }
}
