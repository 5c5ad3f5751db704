#include "OddsFormats.h"

#include "Ansi.h"
#include "FieldEscapes.h"

#include <algorithm>

namespace vialwright {

namespace {

constexpr char NoType[] = "(no type)";

// The bar of a certain type spans BarCells cells, drawn in eighths of a cell.
constexpr int BarCells = 20;
constexpr char16_t FullBlock = u'\u2588';
// U+2589 is seven eighths of a cell, down to U+258F, one eighth.
constexpr char16_t SevenEighths = u'\u2589';

// Rounds draws * scale / DrawValues to the nearest whole, halves up; exact in 64 bits for
// scales up to 2^32.
quint64 Scaled(quint64 draws, quint64 scale)
{
    return (draws * scale + DrawValues / 2) / DrawValues;
}

QString Bar(quint64 draws)
{
    const quint64 eighths = Scaled(draws, BarCells * 8);
    QString bar(qsizetype(eighths / 8), QChar(FullBlock));
    if (eighths % 8 != 0)
        bar += QChar(char16_t(SevenEighths + (7 - eighths % 8)));
    return bar;
}

// A type's name on one row of the table: a line break in it shows as a space.
QString TableName(const Text& name)
{
    QString text = DecodeAnsi(name);
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text;
}

QByteArray TextTable(const Catalogue& catalogue, const Odds& odds)
{
    struct Row
    {
        QString name;
        QString weight;
        QString chance;
        QString bar;
    };
    QList<Row> rows;
    rows.append({QStringLiteral("Type"), QStringLiteral("Weight"), QStringLiteral("Chance"), {}});
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i) {
        const quint64 draws = odds.typeDraws[i];
        rows.append({TableName(catalogue.Lists[TypeList][i]), QString::number(catalogue.Weights[i]),
                     PercentText(draws), Bar(draws)});
    }
    rows.append(
        {QString::fromLatin1(NoType), {}, PercentText(odds.noneDraws), Bar(odds.noneDraws)});
    rows.append({QStringLiteral("Total"), QString::number(odds.total), {}, {}});

    qsizetype nameWidth = 0;
    qsizetype weightWidth = 0;
    qsizetype chanceWidth = 0;
    for (const Row& row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
        weightWidth = std::max(weightWidth, row.weight.size());
        chanceWidth = std::max(chanceWidth, row.chance.size());
    }
    QString table;
    for (const Row& row : rows) {
        QString line = row.name.leftJustified(nameWidth) + QLatin1String("  ") +
                       row.weight.rightJustified(weightWidth) + QLatin1String("  ") +
                       row.chance.rightJustified(chanceWidth) + QLatin1String("  ") + row.bar;
        while (line.endsWith(u' '))
            line.chop(1);
        table += line + u'\n';
    }
    return table.toUtf8();
}

// JSON Lines takes the same document on one line.
QByteArray JsonOdds(const Catalogue& catalogue, const Odds& odds, bool oneLine)
{
    const char* lineBreak = oneLine ? "" : "\n";
    QByteArray json = "{\"total\": " + QByteArray::number(odds.total) + ", \"types\": [";
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i) {
        json += i == 0 ? lineBreak : oneLine ? ", " : ",\n";
        json += "{\"name\": \"" +
                EscapedField(ReportFormat::Json, QByteArrayView(catalogue.Lists[TypeList][i])) +
                "\", \"weight\": " + QByteArray::number(catalogue.Weights[i]) +
                ", \"chance\": " + JsonNumber(Chance(odds.typeDraws[i])) + '}';
    }
    json += lineBreak;
    json += "], \"none\": " + JsonNumber(Chance(odds.noneDraws)) + "}\n";
    return json;
}

QByteArray TableOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format)
{
    QByteArray before;
    QByteArray between;
    QByteArray after;
    QByteArray table;
    switch (format) {
    case ReportFormat::Csv:
        between = ",";
        after = "\r\n";
        break;
    case ReportFormat::Tsv:
        between = "\t";
        after = "\n";
        break;
    default:
        before = "| ";
        between = " | ";
        after = " |\n";
        break;
    }
    const auto row = [&](const QByteArray& name, const QByteArray& weight, quint64 draws) {
        table += before + name + between + weight + between + JsonNumber(Chance(draws)) + after;
    };
    table += before + "name" + between + "weight" + between + "chance" + after;
    if (format == ReportFormat::Markdown)
        table += "| --- | ---: | ---: |\n";
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i) {
        row(EscapedField(format, QByteArrayView(catalogue.Lists[TypeList][i])),
            QByteArray::number(catalogue.Weights[i]), odds.typeDraws[i]);
    }
    row(NoType, {}, odds.noneDraws);
    return table;
}

} // namespace

QString PercentText(quint64 draws)
{
    const quint64 hundredths = Scaled(draws, 10000);
    if (hundredths == 0 && draws > 0)
        return QStringLiteral("<0.01%");
    if (hundredths == 10000 && draws < DrawValues)
        return QStringLiteral(">99.99%");
    return QStringLiteral("%1.%2%")
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QByteArray FormatOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Text:
        return TextTable(catalogue, odds);
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        return JsonOdds(catalogue, odds, format == ReportFormat::Jsonl);
    case ReportFormat::Tsv:
    case ReportFormat::Csv:
    case ReportFormat::Markdown:
        return TableOdds(catalogue, odds, format);
    }
    return {};
}

} // namespace vialwright
