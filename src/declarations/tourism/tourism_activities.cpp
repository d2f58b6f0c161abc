/*
 * Reads two tab-separated activity tables, each on first use, and keeps them until the program
 * ends, so the references handed out stay valid. Rates are found through an activity's place in
 * its list.
 */
#include "declarations/tourism/tourism_activities.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

// texts[i] and rates[i] belong to the same activity; without rates the second list stays empty.
struct Activities {
    QStringList texts;
    QList<Decimal> rates;
};

Activities Read(const QString& path, bool withRates)
{
    Activities activities;
    for (const QString& line : ReadTextFile(path).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList values = line.split('\t');
        activities.texts << values[0];
        if (withRates) {
            // value(1) gives an empty text for a line without a tab, where values[1] would be out
            // of range.
            const std::optional<Decimal> rate = Decimal::Parse(values.value(1));
            if (!rate)
                throw Exception(QString("The activity file %1: \"%2\" has no rate.").arg(path, values[0]));
            activities.rates << *rate;
        }
    }
    return activities;
}

const Activities& First()
{
    static const Activities activities = Read(":/declarations/tourism/activities.tsv", true);
    return activities;
}

} // namespace

const QStringList& TurizmFaaliyetleri()
{
    return First().texts;
}

const QStringList& IndirimliTurizmFaaliyetleri()
{
    static const QStringList texts = Read(":/declarations/tourism/reduced_activities.tsv", false).texts;
    return texts;
}

Decimal TurizmPayOrani(const QString& faaliyet)
{
    const int code = FaaliyetKodu(First().texts, faaliyet.trimmed());
    // Codes count from 1 and the list from 0: code 3 takes rates[2].
    return code > 0 ? First().rates[code - 1] : Decimal();
}

Decimal HesaplananTurizmPayi(Decimal vud, Decimal kira, Decimal oran, bool indirimli)
{
    // The doubled divisor does the halving: 10000 at 0.5 gives 25 when reduced, 50 otherwise.
    return Decimal::MulDiv(vud + kira, oran, indirimli ? 200 : 100);
}

int FaaliyetKodu(const QStringList& items, const QString& text)
{
    for (int index = 0; index < items.size(); ++index) {
        if (TurkishSameText(items[index], text))
            return index + 1;
    }
    return 0;
}

} // namespace tavelmor
