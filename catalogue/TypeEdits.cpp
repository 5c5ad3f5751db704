#include "catalogue/TypeEdits.h"

#include "catalogue/Functions.h"

#include <algorithm>

namespace vialwright {

namespace {

constexpr int NameCol = 0;
constexpr int WeightCol = 1;

[[nodiscard]] TypeEditResult Rewrite(int col, int row, Text text)
{
    TypeEditResult result;
    result.write = CellWrite{col, row, std::move(text)};
    return result;
}

[[nodiscard]] TypeEditResult Refused(const Text& text)
{
    TypeEditResult result;
    result.conversionError = text;
    return result;
}

// An existing type k: a name is stored as typed; a weight is stored when it is a number, else
// the stored weight shows again. An empty cell changes nothing.
[[nodiscard]] TypeEditResult EditType(Catalogue& catalogue, int k, int col, int row,
                                      const Text& text)
{
    if (text.isEmpty())
        return {};
    TypeEditResult result;
    if (col == NameCol) {
        catalogue.Lists[TypeList][k] = text;
        result.nameStored = true;
        return result;
    }
    if (!IsNumber(text))
        return Rewrite(WeightCol, row, IntegerToText(catalogue.Weights[k]));
    const std::optional<qint32> weight = TextToInteger(text);
    if (!weight)
        return Refused(text);
    catalogue.Weights[k] = *weight;
    return result;
}

// The spare row: the first text typed into it appends a type at index k.
[[nodiscard]] TypeEditResult AppendType(Catalogue& catalogue, int k, int col, int row,
                                        const Text& text)
{
    if (text.isEmpty())
        return {};
    if (k >= ListCapacity) {
        TypeEditResult result = Rewrite(col, row, Text());
        result.listFull = true;
        return result;
    }
    TypeEditResult result;
    if (col == NameCol) {
        catalogue.Lists[TypeList][k] = text;
        catalogue.Weights[k] = 1;
        result.nameStored = true;
        result.write = CellWrite{WeightCol, row, IntegerToText(1)};
    } else {
        if (!IsNumber(text))
            return Rewrite(WeightCol, row, Text());
        const std::optional<qint32> weight = TextToInteger(text);
        if (!weight)
            return Refused(text);
        catalogue.Weights[k] = *weight;
        catalogue.Lists[TypeList][k] = Text(UnnamedType);
        result.write = CellWrite{NameCol, row, Text(UnnamedType)};
    }
    ++catalogue.Counts[TypeList];
    result.addRow = true;
    return result;
}

} // namespace

TypeEditResult ApplyTypeEdit(Catalogue& catalogue, bool listEdit, int col, int row,
                             const Text& text)
{
    if (row <= 0 || catalogue.Populating || (col != NameCol && col != WeightCol))
        return {};
    // The count never passes ListCapacity; bounding it again keeps every index in the arrays.
    const int count = std::clamp(catalogue.Counts[TypeList], 0, ListCapacity);
    const int k = row - 1;

    if (!listEdit) {
        if (k >= count)
            return Rewrite(col, row, Text());
        if (col == NameCol)
            return Rewrite(NameCol, row, catalogue.Lists[TypeList][k]);
    }
    if (k < count)
        return EditType(catalogue, k, col, row, text);
    if (k == count)
        return AppendType(catalogue, k, col, row, text);
    // Below the spare row no type can be added without leaving a gap in the list.
    return Rewrite(col, row, Text());
}

} // namespace vialwright
