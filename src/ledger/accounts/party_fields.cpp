/*
 * Builds the groups of edits that describe a party, bound to columns that share a prefix, and
 * finds those edits again by column name when a refusal must point at one. The component name is
 * the link: the builders name each control after its column, and the lookups search the owner for
 * it. Apart from that, a date edit falls back to today, and a branch's settings row can be started
 * from its unit's values.
 */
#include "ledger/accounts/party_fields.h"

#include "core/db/query.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "ui/controls/field_place.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {

namespace {

constexpr int kWideText = 30;

} // namespace

// A number without a label of its own is looked up through its area code: for "X_TELNO" with no
// "X_TELNO_L", five characters are cut off and "X_ALANKOD" is described instead.
QString PartyFields::Place(const QString& column) const
{
    // The telephone number stands after its area code, under their one caption.
    static const QString telephone = "TELNO";
    const QString captioned = column.endsWith(telephone) && !owner_.FindComponent(column + "_L")
                                  ? column.chopped(telephone.size()) + "ALANKOD"
                                  : column;
    const auto* control = dynamic_cast<const Control*>(owner_.FindComponent(captioned));
    return control ? FieldPlace(*control) : column;
}

// The result holds `named` by reference and this object by pointer, so both must outlive it. It
// notes the column as asked for, not the area code that Place may use instead, so that TakeTo can
// go to the number itself.
XmlLosses::Place PartyFields::Placing(QString& named) const
{
    return [this, &named](const QString& column) {
        named = column;
        return Place(column);
    };
}

void PartyFields::TakeTo(const QString& column) const
{
    // A missing component gives null here too, and the call then does nothing.
    if (auto* control = dynamic_cast<Control*>(owner_.FindComponent(column)))
        FocusOnItsPage(*control);
}

void TTodayDateEdit::DoExit()
{
    // Runs before the inherited exit, so that the base class already meets the final date.
    if (Text().isEmpty() || !CompleteTypedDate().isValid())
        SetValue(Today());
    TDateEdit::DoExit();
}

// A given width wins: 14 stays 14. Without one, Wide gives 30 characters and Growing gives 0,
// which leaves the size to the layout.
LayoutItem PartyFields::Text(const Caption& caption, const QString& column, int width) const
{
    // A field without a width grows with the room that the window leaves it.
    const int characters = width > 0 ? width : longTexts_ == LongTexts::Wide ? kWideText : 0;
    return Field{caption, owner_.Add<TDBNEdit>(column, source_, {.Width = characters})};
}

LayoutItem PartyFields::Profession(const Caption& caption, const QString& column, bool withTaxpayer) const
{
    ComboOptions kinds{.Items = {"Serbest Muhasebeci", "Serbest Muhasebeci Mali Müşavir", "Yeminli Mali Müşavir"},
                       .Values = {"S", "M", "Y"}};
    // Items and Values are matched by position, so an addition must go into both lists at the same
    // place.
    if (withTaxpayer) {
        kinds.Items << "Mükellef"
                    << "Kanuni Temsilci";
        kinds.Values << "K"
                     << "T";
    }
    return Field{caption, owner_.Add<TKovComboBox>(column, source_, kinds)};
}

LayoutItem PartyFields::Identity(const QString& prefix, bool chamberMember, Fax fax) const
{
    LayoutItems items{
        Text("Vergi Numarası", prefix + "VERGINUMARASI", 14),
        Text("T.C. Kimlik No", prefix + "TCKIMLIKNO", 14),
        Text("Soyadı (Unvanı)", prefix + "SOYADI"),
        Text("Adı", prefix + "ADI"),
        chamberMember ? Text("Oda Sicil No", prefix + "ODASICILNO", 18)
                      : Text("Ticaret Sicil No", prefix + "TICSICILNO", 18),
        Text("E-Posta", prefix + "EPOSTA"),
        Field{"Alan Kodu, Telefon", owner_.Add<TDBNEdit>(prefix + "ALANKOD", source_, {.Width = 4}),
              owner_.Add<TDBNEdit>(prefix + "TELNO", source_, {.Width = 9})},
    };
    // When the fax is left out, no edit is created, and Place then returns the plain column name
    // for it.
    if (fax == Fax::Shown)
        items.push_back(Text("Faks", prefix + "FAXNO", 18));
    return Column{std::move(items)};
}

LayoutItem PartyFields::Address(const QString& prefix) const
{
    // The edit is created first because the lookup button needs a reference to it.
    const auto coded = [&](const char* caption, const char* column, const LookupRequest& request) {
        auto& edit = owner_.Add<TDBNEdit>(prefix + column, source_, {.Width = 10});
        return Field{caption, edit, LookupButton{edit, request}};
    };
    return Group{
        "Adres Bilgileri",
        Text("Mahalle", prefix + "MAHALLE"),
        Text("Cadde, Sokak", prefix + "SOKAK"),
        Text("Bina Numarası", prefix + "BINA_NUM", 10),
        coded("Şehir Kodu", "SEHIR",
              {.Table = "SEHIRSABIT",
               .Columns = {{"SEHIRKODU", "Şehir Kodu"}, {"SEHIRADI", "Şehir Adı"}, {"SEHIRTELKODU", "Telefon Kodu"}},
               .Title = "Şehir Rehberi"}),
        Text("Posta Kodu", prefix + "POSTAKODU", 10),
        coded("Ülke Kodu", "ULKE",
              {.Table = "ULKESABIT",
               .Columns = {{"ULKEKODU", "Ülke Kodu"}, {"ULKEADI", "Ülke Adı"}},
               .Title = "Ülke Rehberi"}),
        Text("Web Adresi", prefix + "WEB"),
    };
}

// The contract and its contact have separate prefixes. The caller creates the date edit, which
// lets it choose the kind.
LayoutItem PartyFields::Contract(const QString& prefix, TDateEdit& date, const QString& contactPrefix) const
{
    return Group{
        "Sözleşme ve İrtibat Bilgileri",
        Text("Açıklama", prefix + "ACIKLAMA"),
        Text("Sözleşme Çeşidi", prefix + "CESIDI"),
        Text("Sözleşme Numarası", prefix + "NUMARASI", 18),
        Field{"Sözleşme Tarihi", date},
        Text("İrtibat Telefonu", contactPrefix + "TEL", 18),
        Text("İrtibat E-Postası", contactPrefix + "EPOSTA"),
    };
}

bool StartBranchRowFromUnits(TXQuery& settings)
{
    // Nothing is begun when no row was found or when the row is already the branch's own. For
    // branch 3, a row with SUBE_KODU 0 is copied and one with 3 is not.
    if (!settings.Found() || settings["SUBE_KODU"].AsInteger() == Session().GetSubeKodu())
        return false;
    // The values are read before Insert, which makes the new row current; after that the fields
    // would no longer give the unit's values.
    std::vector<std::pair<TField*, Variant>> values;
    for (TField* field : settings.Fields())
        values.emplace_back(field, field->Value());
    settings.Insert();
    for (const auto& [field, value] : values) {
        // Null values are skipped, so those columns stay as Insert left them.
        if (!value.IsNull())
            field->SetDerived(value);
    }
    return true;
}

} // namespace tavelmor
