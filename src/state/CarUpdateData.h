#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

// A rows x columns table of floats; for an upgrade kind the column is the level and each row
// one car property that the kind drives.
class UpdateTable {
public:
    UpdateTable() = default;
    UpdateTable(std::initializer_list<std::initializer_list<float>> rowValues);

    float operator()(std::size_t row, std::size_t col) const { return values_[row * cols_ + col]; }
    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }

private:
    std::size_t rows_ = 0;
    std::size_t cols_ = 0;
    std::vector<float> values_;
};

// The upgrade effects and prices of one car. updatePrices[kind][n] is the price of going from
// level n to level n + 1.
class CarUpdateData {
public:
    std::array<UpdateTable, 8> updateData;
    std::array<std::vector<int>, 8> updatePrices;
};
