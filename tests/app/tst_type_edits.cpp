// The edit rules of the potion type grid, without a grid: every rule for every kind of cell.

#include "app/TypeEdits.h"

#include <QByteArrayList>
#include <QList>
#include <QTest>

#include <optional>

using namespace vialwright;

namespace {

// Which starting list an edit is tried on. The list's length decides what a row means: with the
// two types of Two, rows 1 and 2 hold types and row 3 is the spare row of list edit mode.
enum class Types
{
    Two,
    None,
    AllButOne,
    Full
};

// One edit as handed to ApplyTypeEdit. Column 0 is the name and column 1 the weight; row 0 holds
// the titles, so the type at index k sits in row k + 1. The table below fills the fields by
// position, so their order matters, and populating comes last so that most rows can leave it out.
struct Edit
{
    Types types = Types::Two;
    bool listEdit = false;
    int col = 0;
    int row = 0;
    QByteArray text;
    bool populating = false;
};

// What the catalogue and the grid look like afterwards; names and weights in full.
struct Outcome
{
    QByteArrayList names;
    QList<qint32> weights;
    // Unset when no cell has to be rewritten; otherwise the cell and the text it must show.
    std::optional<CellWrite> write;
    bool addRow = false;
    // The refused text itself, as typed.
    std::optional<QByteArray> conversionError;
    bool listFull = false;
    // Set when typed text became a name, even one equal to the old name, but not when "(Unnamed)"
    // is filled in.
    bool nameStored = false;
};

// Each name carries its index, so an entry stored at the wrong place shows up in the comparison.
QByteArrayList FullNames()
{
    QByteArrayList names;
    for (int i = 0; i < ListCapacity; ++i)
        names.append("type" + QByteArray::number(i));
    return names;
}

QList<qint32> FullWeights()
{
    QList<qint32> weights;
    for (int i = 0; i < ListCapacity; ++i)
        weights.append(i);
    return weights;
}

QByteArrayList NamesOf(Types types)
{
    switch (types) {
    case Types::Two:
        return {"Red", "Blue"};
    case Types::None:
        return {};
    case Types::AllButOne:
        return FullNames().first(ListCapacity - 1);
    case Types::Full:
        return FullNames();
    }
    // The switch handles each enumerator, so this is reached only by a value outside the enum.
    return {};
}

// Must give as many entries as NamesOf for the same value, because MakeCatalogue indexes both
// lists with one counter. The -3 lets a row check that a restored weight keeps its sign.
QList<qint32> WeightsOf(Types types)
{
    switch (types) {
    case Types::Two:
        return {5, -3};
    case Types::None:
        return {};
    case Types::AllButOne:
        return FullWeights().first(ListCapacity - 1);
    case Types::Full:
        return FullWeights();
    }
    return {};
}

Catalogue MakeCatalogue(Types types)
{
    Catalogue catalogue;
    const QByteArrayList names = NamesOf(types);
    const QList<qint32> weights = WeightsOf(types);
    for (qsizetype i = 0; i < names.size(); ++i) {
        catalogue.Lists[TypeList][i] = names[i];
        catalogue.Weights[i] = weights[i];
    }
    catalogue.Counts[TypeList] = qint32(names.size());
    return catalogue;
}

// The outcome that changes nothing, for a start.
Outcome Unchanged(Types types)
{
    return {NamesOf(types), WeightsOf(types), {}, false, {}, false, false};
}

// The catalogue stays as it was and the cell gets the given text: "Rex" typed over "Red" in normal
// mode expects "Red" written back to column 0, row 1.
Outcome Rewrites(Types types, int col, int row, const QByteArray& text)
{
    Outcome outcome = Unchanged(types);
    outcome.write = CellWrite{col, row, text};
    return outcome;
}

// Here k is the index in the list, not the grid row: an edit in row 2 expects k = 1. No cell write
// is expected, since the typed text stands.
Outcome Renames(int k, const QByteArray& name)
{
    Outcome outcome = Unchanged(Types::Two);
    outcome.names[k] = name;
    outcome.nameStored = true;
    return outcome;
}

Outcome Weighs(int k, qint32 weight)
{
    Outcome outcome = Unchanged(Types::Two);
    outcome.weights[k] = weight;
    return outcome;
}

// Expects the error alone: no cell write, and the stored weight unchanged.
Outcome Refuses(Types types, const QByteArray& text)
{
    Outcome outcome = Unchanged(types);
    outcome.conversionError = text;
    return outcome;
}

Outcome AppendsNamed(Types types, const QByteArray& name)
{
    Outcome outcome = Unchanged(types);
    // Taken before the append, while the size is still the old one: two types give row 3, the
    // spare row just typed in.
    const int row = int(outcome.names.size()) + 1;
    outcome.names.append(name);
    outcome.weights.append(1);
    // The name cell already holds what was typed, so only the other column is written, with the
    // default weight 1.
    outcome.write = CellWrite{1, row, "1"};
    outcome.addRow = true;
    outcome.nameStored = true;
    return outcome;
}

// The mirror of AppendsNamed: the weight was typed, so the name cell is the one written.
// nameStored stays false although the list gains a name.
Outcome AppendsUnnamed(Types types, qint32 weight)
{
    Outcome outcome = Unchanged(types);
    const int row = int(outcome.names.size()) + 1;
    outcome.names.append("(Unnamed)");
    outcome.weights.append(weight);
    outcome.write = CellWrite{0, row, "(Unnamed)"};
    outcome.addRow = true;
    return outcome;
}

Outcome FullListRefuses(int col)
{
    Outcome outcome = Rewrites(Types::Full, col, ListCapacity + 1, QByteArray());
    outcome.listFull = true;
    return outcome;
}

} // namespace

// Both types travel through the test's data table, which needs them known to Qt's meta type
// system; the macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Outcome)

class TypeEditsTest : public QObject
{
    Q_OBJECT

private slots:
    void appliesTheRules_data();
    void appliesTheRules();
};

void TypeEditsTest::appliesTheRules_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Outcome>("expected");

    constexpr bool Normal = false;
    constexpr bool ListEdit = true;
    const auto T = Types::Two;
    const auto add = [](const char* name, Edit edit, Outcome outcome) {
        QTest::newRow(name) << edit << outcome;
    };

    // Rows that are not types, and the grid's own filling.
    add("title row, normal", {T, Normal, 1, 0, "7"}, Unchanged(T));
    add("title row, list edit", {T, ListEdit, 0, 0, "Name?"}, Unchanged(T));
    add("row above the titles", {T, ListEdit, 0, -1, "x"}, Unchanged(T));
    add("during the fill, weight", {T, Normal, 1, 1, "9", true}, Unchanged(T));
    // Without the populating flag this would append a type, as "spare row, name" does.
    add("during the fill, spare row", {T, ListEdit, 0, 3, "New", true}, Unchanged(T));
    add("no such column", {T, ListEdit, 2, 1, "9"}, Unchanged(T));

    // Normal mode: names are not edited, rows past the types are emptied.
    add("normal, past the types, weight", {T, Normal, 1, 3, "5"}, Rewrites(T, 1, 3, ""));
    add("normal, past the types, name", {T, Normal, 0, 3, "x"}, Rewrites(T, 0, 3, ""));
    add("normal, name typed over", {T, Normal, 0, 1, "Rex"}, Rewrites(T, 0, 1, "Red"));
    add("normal, name emptied", {T, Normal, 0, 2, ""}, Rewrites(T, 0, 2, "Blue"));

    // Names of existing types, in list edit mode.
    add("rename", {T, ListEdit, 0, 2, "Green"}, Renames(1, "Green"));
    // Only empty text is ignored; spaces count as a name and are not trimmed.
    add("rename to spaces", {T, ListEdit, 0, 1, "  "}, Renames(0, "  "));
    add("rename to the same", {T, ListEdit, 0, 1, "Red"}, Renames(0, "Red"));
    add("name emptied", {T, ListEdit, 0, 1, ""}, Unchanged(T));

    // Weights of existing types, in either mode.
    add("weight", {T, Normal, 1, 1, "42"}, Weighs(0, 42));
    add("weight in list edit", {T, ListEdit, 1, 2, "8"}, Weighs(1, 8));
    add("weight zero", {T, Normal, 1, 1, "0"}, Weighs(0, 0));
    add("weight with leading zeros", {T, Normal, 1, 1, "007"}, Weighs(0, 7));
    add("negative weight", {T, Normal, 1, 1, "-12"}, Weighs(0, -12));
    // Written as a subtraction because 2147483648 does not fit an int literal, and the minus sign
    // would apply only after it was read.
    add("lowest weight", {T, Normal, 1, 2, "-2147483648"}, Weighs(1, -2147483647 - 1));
    add("highest weight", {T, Normal, 1, 2, "2147483647"}, Weighs(1, 2147483647));
    add("weight emptied", {T, Normal, 1, 1, ""}, Unchanged(T));
    add("weight emptied in list edit", {T, ListEdit, 1, 1, ""}, Unchanged(T));
    // Text of digits and minus signs that gives no 32-bit number is reported as a conversion
    // error. Any other character, even a plus sign, instead brings the stored weight back: "12a"
    // turns into "5".
    add("lone minus", {T, Normal, 1, 1, "-"}, Refuses(T, "-"));
    add("minus after digits", {T, Normal, 1, 1, "12-"}, Refuses(T, "12-"));
    add("two minus signs", {T, ListEdit, 1, 2, "--4"}, Refuses(T, "--4"));
    add("above the range", {T, Normal, 1, 1, "2147483648"}, Refuses(T, "2147483648"));
    add("below the range", {T, Normal, 1, 1, "-2147483649"}, Refuses(T, "-2147483649"));
    add("letter", {T, Normal, 1, 1, "a"}, Rewrites(T, 1, 1, "5"));
    add("digits then a letter", {T, Normal, 1, 1, "12a"}, Rewrites(T, 1, 1, "5"));
    add("letter, negative stored", {T, ListEdit, 1, 2, "x"}, Rewrites(T, 1, 2, "-3"));
    add("plus sign", {T, Normal, 1, 1, "+5"}, Rewrites(T, 1, 1, "5"));
    add("inner space", {T, Normal, 1, 1, "1 2"}, Rewrites(T, 1, 1, "5"));

    // The spare row, in list edit mode.
    add("spare row, name", {T, ListEdit, 0, 3, "N"}, AppendsNamed(T, "N"));
    add("spare row, name of spaces", {T, ListEdit, 0, 3, " "}, AppendsNamed(T, " "));
    add("spare row, weight", {T, ListEdit, 1, 3, "9"}, AppendsUnnamed(T, 9));
    add("spare row, negative weight", {T, ListEdit, 1, 3, "-9"}, AppendsUnnamed(T, -9));
    add("spare row, lone minus", {T, ListEdit, 1, 3, "-"}, Refuses(T, "-"));
    add("spare row, weight out of range", {T, ListEdit, 1, 3, "99999999999"},
        Refuses(T, "99999999999"));
    // No weight is stored for this row yet, so the cell is emptied instead of restored.
    add("spare row, letter in weight", {T, ListEdit, 1, 3, "x"}, Rewrites(T, 1, 3, ""));
    add("spare row, name emptied", {T, ListEdit, 0, 3, ""}, Unchanged(T));
    add("spare row, weight emptied", {T, ListEdit, 1, 3, ""}, Unchanged(T));
    add("below the spare row", {T, ListEdit, 0, 5, "x"}, Rewrites(T, 0, 5, ""));

    // No types loaded.
    const auto None = Types::None;
    add("no types, first name", {None, ListEdit, 0, 1, "First"}, AppendsNamed(None, "First"));
    add("no types, first weight", {None, ListEdit, 1, 1, "3"}, AppendsUnnamed(None, 3));
    add("no types, normal row 1", {None, Normal, 1, 1, "3"}, Rewrites(None, 1, 1, ""));
    add("no types, title row", {None, Normal, 1, 0, "3"}, Unchanged(None));

    // The spare row after 99 types still takes the 100th.
    const auto AllButOne = Types::AllButOne;
    add("99 types, 100th by name", {AllButOne, ListEdit, 0, 100, "Last"},
        AppendsNamed(AllButOne, "Last"));
    add("99 types, 100th by weight", {AllButOne, ListEdit, 1, 100, "7"},
        AppendsUnnamed(AllButOne, 7));

    // A full list takes no 101st type; its types stay editable.
    const auto Full = Types::Full;
    add("full list, name", {Full, ListEdit, 0, 101, "X"}, FullListRefuses(0));
    add("full list, weight", {Full, ListEdit, 1, 101, "5"}, FullListRefuses(1));
    // The full list is reported before the text is judged, so a lone minus gives no conversion
    // error here. Emptied text is ignored even earlier.
    add("full list, lone minus", {Full, ListEdit, 1, 101, "-"}, FullListRefuses(1));
    add("full list, letter in weight", {Full, ListEdit, 1, 101, "x"}, FullListRefuses(1));
    add("full list, emptied", {Full, ListEdit, 0, 101, ""}, Unchanged(Full));
    // Renames and Weighs start from two types, so the outcomes for the full list are built by
    // hand; row 100 is index 99.
    Outcome lastRenamed = Unchanged(Full);
    lastRenamed.names[99] = "Last";
    lastRenamed.nameStored = true;
    add("full list, rename the last", {Full, ListEdit, 0, 100, "Last"}, lastRenamed);
    Outcome lastWeighed = Unchanged(Full);
    lastWeighed.weights[99] = 1000;
    add("full list, weight of the last", {Full, Normal, 1, 100, "1000"}, lastWeighed);
}

// Runs one edit on a fresh catalogue, then compares both the catalogue and the returned result, so
// an unwanted side effect fails as well as a missing one.
void TypeEditsTest::appliesTheRules()
{
    QFETCH(Edit, edit);
    QFETCH(Outcome, expected);

    Catalogue catalogue = MakeCatalogue(edit.types);
    catalogue.Populating = edit.populating;
    const TypeEditResult result =
        ApplyTypeEdit(catalogue, edit.listEdit, edit.col, edit.row, edit.text);

    QByteArrayList names;
    QList<qint32> weights;
    // Reads only as far as the count, so a type stored without raising it would be missing here.
    for (int i = 0; i < catalogue.Counts[TypeList]; ++i) {
        names.append(catalogue.Lists[TypeList][i]);
        weights.append(catalogue.Weights[i]);
    }
    QCOMPARE(names, expected.names);
    QCOMPARE(weights, expected.weights);
    // Has to come first: QCOMPARE leaves the function on a mismatch, so result.write is known to
    // hold a value when it is dereferenced below.
    QCOMPARE(result.write.has_value(), expected.write.has_value());
    if (expected.write) {
        QCOMPARE(result.write->col, expected.write->col);
        QCOMPARE(result.write->row, expected.write->row);
        QCOMPARE(result.write->text, expected.write->text);
    }
    QCOMPARE(result.addRow, expected.addRow);
    QCOMPARE(result.conversionError.value_or("(none)"),
             expected.conversionError.value_or("(none)"));
    QCOMPARE(result.listFull, expected.listFull);
    QCOMPARE(result.nameStored, expected.nameStored);
    // An edit must leave the flag as it found it.
    QCOMPARE(catalogue.Populating, edit.populating);
}

// The rules need no application object, so none is created.
QTEST_APPLESS_MAIN(TypeEditsTest)
#include "tst_type_edits.moc"
