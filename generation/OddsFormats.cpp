#include "generation/OddsFormats.h"

#include "generation/FieldEscapes.h"
#include "generation/PotionFields.h"
#include "generation/TextColumns.h"

#include <algorithm>

namespace vialwright {

namespace {

// The bar of a certain type spans BarCells cells, drawn in eighths of a cell.
constexpr int BarCells = 20;
constexpr char16_t FullBlock = u'\u2588';
// U+2589 is seven eighths of a cell, down to U+258F, one eighth.
constexpr char16_t SevenEighths = u'\u2589';

// Bytes gathered before they go to the sink, and the most a long name adds at a time.
constexpr qsizetype PieceBytes = qsizetype(64) << 10;

// Rounds draws * scale / DrawValues to the nearest whole, halves up; exact in 64 bits for
// scales up to 2^32.
quint64 Scaled(quint64 draws, quint64 scale)
{
    return (draws * scale + DrawValues / 2) / DrawValues;
}

QByteArray Bar(quint64 draws)
{
    const quint64 eighths = Scaled(draws, BarCells * 8);
    QString bar(qsizetype(eighths / 8), QChar(FullBlock));
    if (eighths % 8 != 0)
        bar += QChar(char16_t(SevenEighths + (7 - eighths % 8)));
    return bar.toUtf8();
}

QByteArray Padding(qsizetype width, qsizetype used)
{
    return QByteArray(std::max<qsizetype>(0, width - used), ' ');
}

// Gathers the bytes into pieces for the sink, and keeps the first refusal.
class OddsWriter
{
public:
    explicit OddsWriter(const OddsSink& sink) : m_sink(sink) {}

    void add(QByteArrayView bytes)
    {
        m_piece += bytes;
        if (m_piece.size() >= PieceBytes)
            flush();
    }

    // A name as one field of the format. On a row of the text table a line break would break
    // the row, so it shows as a space there, as the table's way of writing one; every other
    // byte goes out as it is, as in every format a pipe takes (a terminal gets them through
    // its filter).
    void addName(ReportFormat format, QByteArrayView utf8)
    {
        FieldParts parts;
        parts.start(LongField(format, utf8));
        for (bool done = false; !done;) {
            const qsizetype from = m_piece.size();
            done = parts.append(m_piece, PieceBytes);
            if (format == ReportFormat::Text) {
                // UTF-8 holds a line feed byte only as that character itself.
                std::replace(m_piece.begin() + from, m_piece.end(), '\n', ' ');
            }
            if (m_piece.size() >= PieceBytes)
                flush();
        }
    }

    [[nodiscard]] bool finish()
    {
        flush();
        return m_good;
    }

private:
    void flush()
    {
        if (m_good && !m_piece.isEmpty())
            m_good = m_sink(m_piece);
        m_piece.resize(0);
    }

    const OddsSink& m_sink;
    QByteArray m_piece;
    bool m_good = true;
};

bool TextTable(const Catalogue& catalogue, const Odds& odds, OddsWriter& out)
{
    const auto& names = catalogue.Lists[TypeList];
    const qsizetype types = odds.typeDraws.size();
    // A name's width is the columns its characters take, not its bytes.
    const auto& [name, weight, chance] = OddsColumns;
    qsizetype nameWidth = qsizetype(NoTypeName.size());
    qsizetype weightWidth = qsizetype(weight.title.size());
    QList<qsizetype> nameColumns(types);
    for (qsizetype i = 0; i < types; ++i) {
        nameColumns[i] = TextColumns(names[i], OddsNameColumn);
        nameWidth = std::max(nameWidth, std::min(OddsNameColumn, nameColumns[i]));
        weightWidth = std::max(weightWidth, QByteArray::number(catalogue.Weights[i]).size());
    }
    weightWidth = std::max(weightWidth, QByteArray::number(odds.totalWeight).size());
    qsizetype chanceWidth = qsizetype(chance.title.size());
    for (qsizetype i = 0; i <= types; ++i) {
        chanceWidth = std::max(chanceWidth,
                               PercentText(i < types ? odds.typeDraws[i] : odds.noneDraws).size());
    }

    // A row as the columns set it, without the spaces it would end on.
    const auto rest = [&](qsizetype nameUsed, const QByteArray& weight, const QByteArray& chance,
                          const QByteArray& bar) {
        QByteArray line = Padding(nameWidth, nameUsed) + "  " +
                          Padding(weightWidth, weight.size()) + weight + "  " +
                          Padding(chanceWidth, chance.size()) + chance + "  " + bar;
        while (line.endsWith(' '))
            line.chop(1);
        out.add(line);
        out.add("\n");
    };
    out.add(name.title);
    rest(qsizetype(name.title.size()), NameBytes(weight.title), NameBytes(chance.title), {});
    for (qsizetype i = 0; i < types; ++i) {
        const quint64 draws = odds.typeDraws[i];
        out.addName(ReportFormat::Text, QByteArrayView(names[i]));
        rest(nameColumns[i], QByteArray::number(catalogue.Weights[i]), PercentText(draws).toUtf8(),
             Bar(draws));
    }
    out.add(NoTypeName);
    rest(qsizetype(NoTypeName.size()), {}, PercentText(odds.noneDraws).toUtf8(),
         Bar(odds.noneDraws));
    out.add("Total");
    rest(5, QByteArray::number(odds.totalWeight), {}, {});
    return out.finish();
}

// JSON Lines takes the same document on one line.
bool JsonOdds(const Catalogue& catalogue, const Odds& odds, bool oneLine, OddsWriter& out)
{
    const char* lineBreak = oneLine ? "" : "\n";
    const auto& [name, weight, chance] = OddsColumns;
    out.add("{\"total\": " + QByteArray::number(odds.totalWeight) + ", \"types\": [");
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i) {
        out.add(i == 0 ? lineBreak : oneLine ? ", " : ",\n");
        out.add("{\"" + NameBytes(name.key) + "\": \"");
        out.addName(ReportFormat::Json, QByteArrayView(catalogue.Lists[TypeList][i]));
        out.add("\", \"" + NameBytes(weight.key) +
                "\": " + QByteArray::number(catalogue.Weights[i]) + ", \"" + NameBytes(chance.key) +
                "\": " + JsonNumber(Chance(odds.typeDraws[i])) + '}');
    }
    out.add(lineBreak);
    out.add("], \"none\": " + JsonNumber(Chance(odds.noneDraws)) + "}\n");
    return out.finish();
}

bool TableOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format, OddsWriter& out)
{
    QByteArray before;
    QByteArray between;
    QByteArray after;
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
    const auto rest = [&](const QByteArray& weight, quint64 draws) {
        out.add(between + weight + between + JsonNumber(Chance(draws)) + after);
    };
    QByteArray titles = before;
    for (const OddsColumn& column : OddsColumns)
        titles += (titles.size() > before.size() ? between : QByteArray()) + NameBytes(column.key);
    out.add(titles + after);
    if (format == ReportFormat::Markdown)
        out.add("| --- | ---: | ---: |\n");
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i) {
        out.add(before);
        out.addName(format, QByteArrayView(catalogue.Lists[TypeList][i]));
        rest(QByteArray::number(catalogue.Weights[i]), odds.typeDraws[i]);
    }
    out.add(before + NameBytes(NoTypeName));
    rest({}, odds.noneDraws);
    return out.finish();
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

bool WriteOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format,
               const OddsSink& sink)
{
    OddsWriter out(sink);
    switch (format) {
    case ReportFormat::Text:
        return TextTable(catalogue, odds, out);
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        return JsonOdds(catalogue, odds, format == ReportFormat::Jsonl, out);
    case ReportFormat::Tsv:
    case ReportFormat::Csv:
    case ReportFormat::Markdown:
        return TableOdds(catalogue, odds, format, out);
    }
    Q_UNREACHABLE();
    return false;
}

QByteArray FormatOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format)
{
    QByteArray all;
    (void)WriteOdds(catalogue, odds, format, [&all](QByteArrayView part) {
        all += part;
        return true;
    });
    return all;
}

} // namespace vialwright
