#pragma once

#include "catalogue/Catalogue.h"

#include <optional>

namespace vialwright {

// The columns of the type grid: names, then weights. Row 0 holds the titles, row r type r - 1.
inline constexpr int NameCol = 0;
inline constexpr int WeightCol = 1;

// A cell of the type grid that must be rewritten: (column, row) as the grid counts them,
// the new text in catalogue bytes.
struct CellWrite
{
    int col = 0;
    int row = 0;
    Text text;

    friend bool operator==(const CellWrite&, const CellWrite&) = default;
};

// What the type grid must do after one edit. The catalogue has already been changed.
struct TypeEditResult
{
    // A cell to rewrite: a name or weight shown again, a refused text emptied, or the other
    // cell of an appended row.
    std::optional<CellWrite> write;
    // The cell's text was stored as a type's name.
    bool nameStored = false;
    // A type was appended: the grid needs one more row as its new spare row.
    bool addRow = false;
    // The integer conversion refused this text; nothing of the edit was stored.
    std::optional<Text> conversionError;
    // The spare row was typed into while the list holds ListCapacity types: nothing appended.
    bool listFull = false;
};

inline constexpr char UnnamedType[] = "(Unnamed)";

// Applies an edit of the type grid to list 4, Weights and the type count. In list edit mode
// the row after the last type is the spare row, which appends a type. `text` is what cell
// (col, row) holds now. During the grid's own filling (Populating) nothing changes.
[[nodiscard]] TypeEditResult ApplyTypeEdit(Catalogue& catalogue, bool listEdit, int col, int row,
                                           const Text& text);

} // namespace vialwright
