// The list converter's text files, without a process: the bytes a list becomes, and a text read
// back into the entries and weights the list file will load, or refused with the line and
// column of the first problem and the list left empty.
#include "lists/ListsText.h"

#include <QTest>

using namespace vialwright;

namespace {

// Pairs names and weights by position: entry i gets weight i. The loop runs over the names alone,
// so weights must be at least as long as names.
Catalogue Types(const QList<QByteArray>& names, const QList<qint32>& weights)
{
    Catalogue catalogue;
    for (qsizetype i = 0; i < names.size(); ++i) {
        catalogue.Lists[TypeList][i] = names[i];
        catalogue.Weights[i] = weights[i];
    }
    // Entries and Weights read no further than this count, so it has to equal the number of slots
    // just filled.
    catalogue.Counts[TypeList] = qint32(names.size());
    return catalogue;
}

// Copies only the slots below the list's count. Anything left behind the count stays out of sight
// here, so refusalEmptiesTheList looks at the slots themselves.
QList<QByteArray> Entries(const Catalogue& catalogue, int list)
{
    QList<QByteArray> entries;
    for (qint32 i = 0; i < catalogue.Counts[list]; ++i)
        entries.append(catalogue.Lists[list][i]);
    return entries;
}

// The weights belong to the potion types alone, so that list's count bounds them too.
QList<qint32> Weights(const Catalogue& catalogue)
{
    return QList<qint32>(catalogue.Weights.begin(),
                         catalogue.Weights.begin() + catalogue.Counts[TypeList]);
}

} // namespace

class ListsTextTest : public QObject
{
    Q_OBJECT

private slots:
    void textOfAList();
    void typesRead_data();
    void typesRead();
    void roundTrip();
    void fullList_data();
    void fullList();
    void refusalEmptiesTheList();
};

void ListsTextTest::textOfAList()
{
    Catalogue catalogue;
    catalogue.Lists[ColorList][0] = "deep red";
    catalogue.Lists[ColorList][1] = "";
    catalogue.Lists[ColorList][2] = "two\nlines";
    catalogue.Lists[ColorList][3] = "€uro";
    catalogue.Counts[ColorList] = 4;
    // A colour has no weight to hold its line, so an empty one is written as a lone bar, and a
    // line break inside an entry becomes a bar as well: "two\nlines" gives "two|lines". The euro
    // sign is expected as its three UTF-8 bytes.
    QCOMPARE(ListTextBytes(catalogue, ColorList),
             QByteArray("deep red\n|\ntwo|lines\n\xE2\x82\xACuro\n"));
    // An empty name stays empty: its tab and weight hold the line.
    QCOMPARE(ListTextBytes(Types({"Sleep", ""}, {10, -3}), TypeList),
             QByteArray("Sleep\t10\n\t-3\n"));
}

void ListsTextTest::typesRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<qint32>>("weights");

    // As Windows editors save it.
    QTest::newRow("CR LF line ends")
        << QByteArray("Healing\t5\r\nSmall Healing\t-3\r\n")
        << QList<QByteArray>{"Healing", "Small Healing"} << QList<qint32>{5, -3};
    QTest::newRow("LF, no end at the last line")
        << QByteArray("Healing\t5\nSmall Healing\t-3")
        << QList<QByteArray>{"Healing", "Small Healing"} << QList<qint32>{5, -3};
    // The spaces around a name go too: "  Sleep " is read as "Sleep". Neither the mark nor the
    // blank lines may count as entries, so two names remain.
    QTest::newRow("byte-order mark, blank lines, spaces around the weight")
        << QByteArray("\xEF\xBB\xBF\r\nHealing\t 5 \r\n\r\n  Sleep \t-3\r\n")
        << QList<QByteArray>{"Healing", "Sleep"} << QList<qint32>{5, -3};
}

void ListsTextTest::typesRead()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<qint32>, weights);

    Catalogue catalogue;
    const Expected<void, TextProblem> read = ReadListText(text, TypeList, catalogue);
    QVERIFY2(read, qPrintable(read.error().problem));
    QCOMPARE(Entries(catalogue, TypeList), names);
    QCOMPARE(Weights(catalogue), weights);
}

void ListsTextTest::roundTrip()
{
    Catalogue written;
    // Covers what the text form has to rewrite, an empty entry and a line break, and characters of
    // two, three and four UTF-8 bytes. The bytes C2 81 are the control character U+0081.
    const QList<QByteArray> colors = {"red", "", "two\nlines", "café €", "Œ\xC2\x81", "Łódź 🧪"};
    for (qsizetype i = 0; i < colors.size(); ++i)
        written.Lists[ColorList][i] = colors[i];
    written.Counts[ColorList] = qint32(colors.size());

    Catalogue read;
    QVERIFY(ReadListText(ListTextBytes(written, ColorList), ColorList, read));
    QCOMPARE(Entries(read, ColorList), colors);

    // The largest and smallest qint32. The smallest is written as a subtraction because 2147483648
    // does not fit an int, so negating that literal would give a wider type that the braces refuse
    // to narrow.
    const Catalogue types = Types({"Healing", "", "Sleep"}, {2147483647, 0, -2147483647 - 1});
    Catalogue typesRead;
    QVERIFY(ReadListText(ListTextBytes(types, TypeList), TypeList, typesRead));
    QCOMPARE(Entries(typesRead, TypeList), Entries(types, TypeList));
    QCOMPARE(Weights(typesRead), Weights(types));
}

void ListsTextTest::fullList_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("problem");

    QTest::newRow("entries") << int(OdorList) << QByteArray("sweet\n")
                             << "the list holds at most 100 entries, and this line would be one "
                                "more";
    QTest::newRow("potion types") << int(TypeList) << QByteArray("Sleep\t1\n")
                                  << "the list holds at most 100 potion types, and this line "
                                     "would be one more";
}

void ListsTextTest::fullList()
{
    QFETCH(int, list);
    QFETCH(QByteArray, line);
    QFETCH(QString, problem);

    Catalogue catalogue;
    // The same line a hundred times: duplicates are kept and each one counts towards the limit.
    QVERIFY(ReadListText(line.repeated(100), list, catalogue));
    QCOMPARE(catalogue.Counts[list], 100);

    Catalogue over;
    const Expected<void, TextProblem> read = ReadListText(line.repeated(101), list, over);
    QVERIFY(!read);
    // The line as a whole is one too many, so the problem is placed at its first column.
    QCOMPARE(read.error().line, 101);
    QCOMPARE(read.error().column, 1);
    QCOMPARE(read.error().problem, problem);
}

// What was read before the refused line does not stay, weights included.
void ListsTextTest::refusalEmptiesTheList()
{
    Catalogue catalogue;
    const Expected<void, TextProblem> read =
        ReadListText("Healing\t5\nSleep\t7\nWrong\t5x\n", TypeList, catalogue);
    QVERIFY(!read);
    QCOMPARE(read.error().line, 3);
    // "Wrong" fills columns 1 to 5 and the tab is column 6, so column 7 is where the weight "5x"
    // starts, not the stray x at column 8.
    QCOMPARE(read.error().column, 7);
    QCOMPARE(catalogue.Counts[TypeList], 0);
    // Read from the slots directly, since a count of 0 would hide leftovers from Entries and
    // Weights. Healing and its 5 stood in slot 0, and Sleep's 7 was the second weight.
    QCOMPARE(catalogue.Lists[TypeList][0], QByteArray());
    QCOMPARE(catalogue.Weights[0], 0);
    QCOMPARE(catalogue.Weights[1], 0);
}

QTEST_GUILESS_MAIN(ListsTextTest)
#include "tst_lists_text.moc"
