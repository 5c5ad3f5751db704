#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Random.h"

#include <QByteArrayList>
#include <QList>

#include <limits>

namespace vialwright::test {

inline constexpr qint32 MaxInt = std::numeric_limits<qint32>::max();
inline constexpr qint32 MinInt = std::numeric_limits<qint32>::min();

inline bool SameState(const RandomState& a, const RandomState& b)
{
    return a.low == b.low && a.high == b.high;
}

// A catalogue as the loader would leave it: the given entries in use, the rest empty.
struct CatalogueLists
{
    QByteArrayList types;
    QList<qint32> weights;
    QByteArrayList colors;
    QByteArrayList odors;
    QByteArrayList appearances;
    QByteArrayList translucencies;
};

inline Catalogue MakeCatalogue(const CatalogueLists& lists)
{
    Catalogue catalogue;
    const auto fill = [&](int list, const QByteArrayList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            catalogue.Lists[list][i] = texts[i];
        catalogue.Counts[list] = qint32(texts.size());
    };
    fill(ColorList, lists.colors);
    fill(OdorList, lists.odors);
    fill(AppearanceList, lists.appearances);
    fill(TranslucencyList, lists.translucencies);
    fill(TypeList, lists.types);
    for (qsizetype i = 0; i < lists.weights.size(); ++i)
        catalogue.Weights[i] = lists.weights[i];
    return catalogue;
}

// Names "prefix0", "prefix1", ... for lists whose words do not matter.
inline QByteArrayList Numbered(const char* prefix, int count)
{
    QByteArrayList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QByteArray(prefix) + QByteArray::number(i));
    return texts;
}

// Types "type0", "type1", ... with these weights, and empty attribute lists.
inline Catalogue TypesOnly(const QList<qint32>& weights)
{
    return MakeCatalogue({Numbered("type", int(weights.size())), weights, {}, {}, {}, {}});
}

} // namespace vialwright::test
