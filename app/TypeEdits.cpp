#include "app/TypeEdits.h"

#include "catalogue/IntegerText.h"

#include <algorithm>

namespace vialwright {

namespace {

[[nodiscard]] TypeEditResult Rewrite(int col, int row, Text text)
{
    TypeEditResult result;
    result.write = CellWrite{col, row, std::move(text)};
    return result;
}

// A typed weight's value. A text without the form of a number is no error: the Weight cell of
// that row shows `shownInstead`; a text that the conversion refuses is one. Either way nothing
// is stored, and `refusal` says what the grid must do.
[[nodiscard]] std::optional<qint32> TakeWeight(const Text& text, int row, Text shownInstead,
                                               TypeEditResult& refusal)
{
    const TypedInteger weight = ReadTypedInteger(text);
    switch (weight.kind) {
    case TypedInteger::Kind::Value:
        return weight.value;
    case TypedInteger::Kind::Refused:
        refusal.conversionError = text;
        return std::nullopt;
    case TypedInteger::Kind::NotANumber:
        break;
    }
    refusal = Rewrite(WeightCol, row, std::move(shownInstead));
    return std::nullopt;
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
    const std::optional<qint32> weight =
        TakeWeight(text, row, IntegerToText(catalogue.Weights[k]), result);
    if (!weight)
        return result;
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
        const std::optional<qint32> weight = TakeWeight(text, row, Text(), result);
        if (!weight)
            return result;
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
