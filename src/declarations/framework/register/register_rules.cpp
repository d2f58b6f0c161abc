#include "declarations/framework/register/register_rules.h"

#include "core/lib/text_helpers.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BaslangicYiliEski{3405};
constexpr Message BitisBaslangictanOnce{2936};
constexpr Message BeyannameYetkisiYok{3560};
constexpr Message BeyannameNo{3123};
constexpr Message BeyannameTipi{3127};
constexpr Message Surum{3128};
constexpr Message BaslangicYili{3129};
constexpr Message BaslangicAyi{3176};
constexpr Message BitisYili{3177};
constexpr Message BitisAyi{3178};
constexpr Message Donem{2470};
constexpr Message DonemTipi{2815};
constexpr Message VergiDairesi{1433};
} // namespace msg

constexpr int kBeyannameNoLength = 15;
/// The first year for which declarations are kept.
constexpr int kFirstYear = 2004;
/// The quarterly period kind of the families that have one.
constexpr int kUcAylik = 1;
/// The special period of provisional tax.
constexpr int kOzelDonem = 1;

bool IsProvisional(std::optional<TBeyannameTipi> tipi)
{
    return tipi == TBeyannameTipi::btGeciciVergi;
}

std::optional<TBeyannameTipi> TipiOfText(const QString& text)
{
    bool valid = false;
    const int ordinal = text.trimmed().toInt(&valid);
    return valid ? BeyannameTipiOf(ordinal) : std::nullopt;
}

} // namespace

QList<TBeyannameTipi> SupportedBeyannameTypes(bool sampleFamily)
{
    QList<TBeyannameTipi> types;
    for (const BeyannameTipiRow& row : BeyannameTipleri()) {
        if (row.yeniKayittaSunulur && (row.tipi != TBeyannameTipi::btXXX || sampleFamily))
            types << row.tipi;
    }
    return types;
}

bool EndPeriodTyped(std::optional<TBeyannameTipi> tipi, int donemTipi)
{
    return IsProvisional(tipi) && donemTipi == kOzelDonem;
}

YearMonth ComputedEndPeriod(std::optional<TBeyannameTipi> tipi, int donemTipi, YearMonth start)
{
    // An ordinary provisional-tax period is the quarter that holds its start.
    if (IsProvisional(tipi) && donemTipi != kOzelDonem && start.month >= 1 && start.month <= 12)
        return {start.year, (start.month + 2) / 3 * 3};
    const int offset = tipi && !IsProvisional(tipi) && donemTipi == kUcAylik ? 2 : 0;
    const int month = start.month + offset;
    return {start.year + (month - 1) / 12, month % 12 == 0 ? 12 : month % 12};
}

// The periods of provisional tax are the year's first three quarters: the fourth is declared with the year.
constexpr int kGeciciDonemSayisi = 3;

std::optional<MonthRange> ProvisionalPeriodMonths(std::optional<TBeyannameTipi> tipi, int donemTipi, int donem)
{
    if (!IsProvisional(tipi) || donemTipi == kOzelDonem || donem < 1 || donem > kGeciciDonemSayisi)
        return std::nullopt;
    return MonthRange{.first = 3 * donem - 2, .last = 3 * donem};
}

std::optional<int> ProvisionalFirstMonth(std::optional<TBeyannameTipi> tipi, int donemTipi, int donem,
                                         int fiscalFirstMonth)
{
    // Where the books' year starts in January they name no special period, and the month that the user chose stays.
    if (IsProvisional(tipi) && donemTipi == kOzelDonem)
        return fiscalFirstMonth > 1 && fiscalFirstMonth <= 12 ? std::optional(fiscalFirstMonth) : std::nullopt;
    if (const auto months = ProvisionalPeriodMonths(tipi, donemTipi, donem))
        return months->first;
    return std::nullopt;
}

std::optional<int> ProvisionalPeriodOf(std::optional<TBeyannameTipi> tipi, int donemTipi, int month)
{
    const int donem = (month + 2) / 3;
    if (month < 1 || !ProvisionalPeriodMonths(tipi, donemTipi, donem))
        return std::nullopt;
    return donem;
}

QString DonemTipiText(std::optional<TBeyannameTipi> tipi, const QString& value)
{
    if (!tipi)
        return {};
    const QList<DonemTipiSecenegi>& kinds = BeyannameTipiBilgisi(*tipi).donemTipleri;
    // Where a family has one kind only, that kind is what an empty value means.
    const QChar first = value.isEmpty() ? QChar(u'0' + kinds.front().value) : value.front();
    for (const DonemTipiSecenegi& kind : kinds) {
        if (first == QChar(u'0' + kind.value))
            return kind.caption.Text();
    }
    return {};
}

RegisterRowTexts RowTexts(const QString& tipi, const QString& basAy, const QString& bitAy, const QString& donem,
                          const QString& donemTipi, const QString& durum, const QString& farkliSurum)
{
    const auto number = [](const QString& text) { return text.trimmed().toInt(); };
    const auto known = TipiOfText(tipi);
    return {.tipi = known ? GetBeyannameTipiText(*known) : QString(),
            .basAy = GetAyText(number(basAy)),
            .bitAy = GetAyText(number(bitAy)),
            .donem = GetDonemText(donem),
            .donemTipi = DonemTipiText(known, donemTipi),
            .durum = durum.trimmed().isEmpty() ? QString() : GetBeyannameDurumText(number(durum), farkliSurum)};
}

std::optional<QString> BeyannameNoKey(const QString& typed)
{
    QString digits;
    for (const QChar character : typed) {
        if (character == u' ')
            continue;
        if (character < u'0' || character > u'9')
            return std::nullopt;
        digits += character;
    }
    if (digits.size() > kBeyannameNoLength)
        return std::nullopt;
    return PadLeft(digits, kBeyannameNoLength, u'0');
}

std::optional<int> TypedYear(const QString& text)
{
    const QString digits = text.trimmed();
    bool valid = false;
    const int year = digits.toInt(&valid);
    return valid && year > 0 && digits != "____" ? std::optional(year) : std::nullopt;
}

std::optional<PostRefusal> CheckBeforePost(const RegisterEntry& entry,
                                           const std::function<bool(TBeyannameTipi)>& hasRight,
                                           const std::function<bool(const QString&)>& activeOffice)
{
    if (entry.tipi && !hasRight(*entry.tipi))
        return PostRefusal{RegisterField::BeyannameTipi,
                           msg::BeyannameYetkisiYok.Format(BeyannameAdi(GetBeyannameTipiText(*entry.tipi)))};
    if (entry.vergiDaireNo.trimmed().isEmpty())
        return PostRefusal{RegisterField::VergiDaireNo};
    const QString basYil = entry.basYil.trimmed();
    if (basYil.isEmpty() || basYil == "____")
        return PostRefusal{RegisterField::BasYil};
    const int start = TypedYear(basYil).value_or(0);
    if (start < kFirstYear)
        return PostRefusal{RegisterField::BasYil, msg::BaslangicYiliEski, true};
    if (entry.bitYilEnabled) {
        const int end = TypedYear(entry.bitYil).value_or(0);
        if (end < start)
            return PostRefusal{RegisterField::BitYil, msg::BitisBaslangictanOnce, true};
        if (end == start && entry.basAyIndex > entry.bitAyIndex)
            return PostRefusal{RegisterField::BitAy, msg::BitisBaslangictanOnce, true};
    }
    if (entry.beyannameNo.trimmed().isEmpty())
        return PostRefusal{RegisterField::BeyannameNo};
    if (!activeOffice(entry.vergiDaireNo))
        return PostRefusal{RegisterField::VergiDaireNo};
    return std::nullopt;
}

std::vector<LookupColumn> DeclarationLookupColumns()
{
    return {{"BEYANNAMENO", msg::BeyannameNo},
            {"CLC_BEYANNAMETIPI", msg::BeyannameTipi},
            {"SURUM", msg::Surum},
            {"BAS_YIL", msg::BaslangicYili},
            {"CLC_BAS_AY", msg::BaslangicAyi},
            {"BIT_YIL", msg::BitisYili},
            {"CLC_BIT_AY", msg::BitisAyi},
            {"CLC_DONEM", msg::Donem},
            {"CLC_DONEMTIPI", msg::DonemTipi},
            {"CLC_VERGIDAIRESIADI", msg::VergiDairesi}};
}

} // namespace tavelmor
