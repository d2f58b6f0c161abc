#include "declarations/framework/preparer_fields.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message VergiKimlikNumarasiTCKimlik{9972};
constexpr Message VergiKimlikNumarasi{9973};
constexpr Message SoyadiUnvan{9974};
constexpr Message AdiUnvaninDevami{3622};
constexpr Message TicaretSicilNo{3623};
constexpr Message EPostaAdresi{3624};
constexpr Message IrtibatTelefonNo{3625};
} // namespace msg

} // namespace

QList<FieldRow> PreparerFieldRows(const QString& section)
{
    const auto row = [&](const char* control, ValueKind kind, Message caption, int maxLength = 0) {
        return FieldRow{.control = control,
                        .kind = kind,
                        .caption = caption,
                        .maxLength = maxLength,
                        .parameters = kSabitScriptSql,
                        .page = "tsDuzenlemeBilgileri",
                        .section = section};
    };
    return {
        row("txtBynDuzTCKimlikNo", ValueKind::Integer, msg::VergiKimlikNumarasiTCKimlik, 11),
        row("txtBynDuzVergiKNo", ValueKind::Integer, msg::VergiKimlikNumarasi, 10),
        row("txtBynDuzSoyadi", ValueKind::Text, msg::SoyadiUnvan),
        row("txtBynDuzAdi", ValueKind::Text, msg::AdiUnvaninDevami),
        row("txtBynDuzTicSicilNo", ValueKind::Text, msg::TicaretSicilNo),
        row("txtBynDuzEPosta", ValueKind::Text, msg::EPostaAdresi),
        row("txtBynDuzTelNo__1", ValueKind::Integer, msg::IrtibatTelefonNo, 3),
        row("txtBynDuzTelNo__2", ValueKind::Integer, msg::IrtibatTelefonNo, 7),
    };
}

void AddPreparerRequiredRows(RowList<RequiredRow>& required)
{
    const RequiredRow rows[] = {
        {.target = "txtBynDuzTCKimlikNo", .value = "12345678901"},
        {.target = "txtBynDuzSoyadi", .value = "YILMAZ"},
        {.target = "txtBynDuzAdi", .value = "AHMET"},
        {.target = "txtBynDuzTelNo__1", .value = "312"},
        {.target = "txtBynDuzTelNo__2", .value = "5550102"},
    };
    for (const RequiredRow& row : rows)
        required.Add(row);
}

} // namespace tavelmor
