/*
 * Turns a declaration form and its saved record into the JSON bodies that the e-declaration
 * gateway takes. The declaration's body is table-driven: BuildJsonBeyanname calls BuildFamilyJson,
 * which walks the descriptor's rows in WriteRows, fetches values from the form and lets
 * WriteMember decide whether and how each one goes in. The accrual's body comes instead from the
 * database record and is put together as text in BuildJsonTahakkuk. Both pass through SaveJsonFile
 * before they are returned. The static conversions turn loosely typed values into numbers, dates
 * and codes, falling back to a default or an empty text where a value cannot be read.
 */
#include "declarations/framework/gateway/json_writer.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_source.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/table/table_model.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QJsonDocument>

#include <array>
#include <limits>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message MukellefTipiYok{3441};
constexpr Message TebligTarihiYok{9730};
constexpr Message KopyaKlasoruYok{9747};
} // namespace msg

/// By bit of CEZAIISLEMTUR.
constexpr std::array kCezaIslemTurleri = {"KSS_1", "KSS_DUZELTME_1", "KSS_2",  "PIS_1",
                                          "PIS_2", "IZAH_1",         "IZAH_2", "IZAH_DUZELTME_1"};
// Indexed by month minus one, so the order is the calendar's; AyAdi checks the range before it
// reads here.
constexpr std::array kAyAdlari = {"OCAK",   "SUBAT",   "MART",  "NISAN", "MAYIS", "HAZIRAN",
                                  "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM",  "KASIM", "ARALIK"};

// An empty object gives an empty text, not "{}", so a body without members can be told from one
// with some.
QString Compact(const QJsonObject& body)
{
    return body.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

/// A text as a JSON string, quoted and escaped as the bodies' other strings are; a line break of CR LF goes as one \n.
QString JsonString(const QString& text)
{
    // Qt writes only arrays and objects as documents, so the text goes in as the single element of
    // an array, and the first and last byte, the brackets, are cut off again: ["a"] becomes "a"
    // with its quotes.
    const QByteArray array =
        QJsonDocument(QJsonArray{QString(text).replace("\r\n", "\n")}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString BoolToJson(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

/// A compact JSON text in ASCII: outside its strings it holds neither "/" nor a character above 127, so each of them
/// can be escaped where it stands.
QString AsciiEscaped(const QString& json)
{
    QString text;
    text.reserve(json.size());
    for (const QChar character : json) {
        if (character == u'/')
            text += QStringLiteral("\\/");
        else if (character.unicode() > 127)
            text += QString("\\u%1").arg(character.unicode(), 4, 16, QChar(u'0'));
        else
            text += character;
    }
    return text;
}

// A text of blanks counts as no value, so the conversions give their default instead of trying to
// parse it.
bool IsBlank(const Variant& value)
{
    return value.IsEmpty() || (value.IsText() && value.AsString().trimmed().isEmpty());
}

/// A value that the conversions read as text is trimmed first.
Variant Trimmed(const Variant& value)
{
    return value.IsText() ? Variant(value.AsString().trimmed()) : value;
}

// A path with this ending stands for an array with one item per grid row; WriteRows depends on its
// length of two when it cuts the ending off.
constexpr QStringView kRepeated = u"[]";

bool IsUnfilled(const Variant& value, ValueFormat format)
{
    if (value.IsNull() || value.AsString().trimmed().isEmpty())
        return true;
    // An amount of 0 counts as not filled, and so does one that cannot be read, since the
    // conversion then gives 0. Other formats keep their 0: a Number of 0 is still written under
    // IfFilled.
    return format == ValueFormat::Amount && TBeyannameJsonHazirla::VarToFloatDef(value, 0) == 0;
}

// First the row's presence decides whether the member appears at all, then its format decides the
// JSON type. A member held back is absent from the object, not written as null.
void WriteMember(DeclarationSource& form, QJsonObject& object, const QString& path, const Variant& value,
                 const JsonRow& row)
{
    // A checkbox is written as true or left out, never as false, and the row's format plays no
    // part.
    if (row.presence == Presence::IfChecked) {
        if (value.AsBool())
            SetJsonMember(object, path, true);
        return;
    }
    if (row.presence == Presence::IfFilled && IsUnfilled(value, row.format))
        return;
    // Unlike IfFilled, blanks count as typed here, and so does an amount of 0.
    if (row.presence == Presence::IfTyped && (value.IsNull() || value.AsString().isEmpty()))
        return;
    if (row.presence == Presence::IfPositive && !(TBeyannameJsonHazirla::VarToFloatDef(value, 0) > 0))
        return;
    switch (row.format) {
    case ValueFormat::Text: SetJsonMember(object, path, value.AsString()); break;
    // A blank code goes as "0"; any other is passed on untrimmed, whereas Trimmed strips the text
    // and has no substitute for a blank one.
    case ValueFormat::Code:
        SetJsonMember(object, path,
                      value.IsNull() || value.AsString().trimmed().isEmpty() ? QString("0") : value.AsString());
        break;
    case ValueFormat::Trimmed: SetJsonMember(object, path, value.AsString().trimmed()); break;
    // Written just as Number is; the two differ only in IsUnfilled, where an amount of 0 counts as
    // missing.
    case ValueFormat::Amount:
        SetJsonMember(object, path, TBeyannameJsonHazirla::VarToFloatDef(value, 0).ToDouble());
        break;
    case ValueFormat::Date: SetJsonMember(object, path, TBeyannameJsonHazirla::VarToJsonDate(value)); break;
    case ValueFormat::Integer:
    // A value that is not a whole number within the range of int goes as 0.
    case ValueFormat::Count: SetJsonMember(object, path, TBeyannameJsonHazirla::VarToIntDef(value, 0)); break;
    case ValueFormat::Number:
        SetJsonMember(object, path, TBeyannameJsonHazirla::VarToFloatDef(value, 0).ToDouble());
        break;
    case ValueFormat::Period:
        SetJsonMember(object, path, ParseDonemFormat(form, value.AsString(), DonemParcasi::Hepsi, true));
        break;
    }
}

/// Keeps a copy of a body when the company asks for it: the type's name, the number and the suffix, as UTF-8 with a
/// byte-order mark, in the folder of the parameter.
void SaveJsonFile(const QString& body, const QString& suffix, const TBeyannameBaseData& data)
{
    // The switch and the folder are two parameters of the same name, read through different
    // functions; the folder matters only when the switch is on.
    if (!GetPrgParamBool("BEYANNAME", "SAVEJSONFILE"))
        return;
    const QString folder = GetCustomParamValue("BEYANNAME", "SAVEJSONFILE");
    // The suffix follows an underscore of its own: for declaration 15 the empty suffix ends the
    // name in "_15_.txt", and "_tahakkuk" ends it in "_15__tahakkuk.txt".
    const QString name = GetBeyannameTipiText(data.BeyannameTipi) + "_" + data.BeyannameNo + "_" + suffix + ".txt";
    // Without a folder the copy would land wherever the program happens to run.
    if (folder.trimmed().isEmpty())
        throw EFileError(msg::KopyaKlasoruYok.Format(QDir::separator() + name));
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(folder); // where it cannot be made, the writing says why
    // The name is known to whoever shares the folder: a link left under it must not take the copy elsewhere.
    ReplaceFileBytes(path, EncodeText(body, TextEncoding::Utf8WithBom));
}

} // namespace

// Sets a member at a dotted path and makes the objects on the way. Setting "donem.yil" and then
// "donem.ay" leaves both under one "donem". An intermediate member that is not an object is
// replaced by one.
void SetJsonMember(QJsonObject& object, QStringView path, const QJsonValue& value)
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        object[path.toString()] = value;
        return;
    }
    const QString name = path.first(dot).toString();
    // This is a copy of the nested object, so it must be stored back after the recursive call or
    // the change is lost.
    QJsonObject child = object[name].toObject();
    SetJsonMember(child, path.mid(dot + 1), value);
    object[name] = child;
}

// Either pointer may be null: BuildFamilyJson then adds nothing. The methods that read the form
// directly, such as Sifat or GetYil, need it set.
TBeyannameJsonHazirla::TBeyannameJsonHazirla(DeclarationSource* form, const VersionDescriptor* descriptor)
    : fDescriptor(descriptor)
{
    SetForm(form);
}

TBeyannameJsonHazirla::~TBeyannameJsonHazirla() = default;

void TBeyannameJsonHazirla::SetForm(DeclarationSource* form)
{
    fBynForm = form;
}

void TBeyannameJsonHazirla::BuildFamilyJson(QJsonObject& body)
{
    if (fDescriptor && fBynForm)
        WriteRows(fDescriptor->json, body);
}

// Reads a row's source from the form, or from a record of a grid; an empty grid name with row -1
// means a value outside any grid. The callback supplies "donemTipi", which is worked out here and
// not stored on the form.
Variant TBeyannameJsonHazirla::SourceValue(const QString& source, const QString& grid, int row) const
{
    return RowSourceValue(*fBynForm, source, grid, row, [this](QStringView fact) -> std::optional<Variant> {
        if (fact == u"donemTipi")
            return GetDonemTipi();
        return std::nullopt;
    });
}

// Rows without "[]" become single members. A row "kdv[]" takes the rows right after it whose paths
// start with "kdv[]." as its item's members: with "kdv[].oran" and two grid records, the result is
// "kdv":[{"oran":…},{"oran":…}]. The item rows must follow their array row directly, as the scan
// stops at the first other path.
void TBeyannameJsonHazirla::WriteRows(const RowList<JsonRow>& rows, QJsonObject& body) const
{
    const QList<JsonRow>& list = rows.Rows();
    for (qsizetype index = 0; index < list.size();) {
        const JsonRow& row = list[index++];
        const bool wanted = row.onlyWith.isEmpty() || fBynForm->GridRowCount(row.onlyWith) > 0;
        if (!row.path.endsWith(kRepeated)) {
            if (wanted)
                WriteMember(*fBynForm, body, row.path, SourceValue(row.source, {}, -1), row);
            continue;
        }
        // An array: the rows below it, once for each row of its grid.
        const QString prefix = row.path + '.';
        const qsizetype first = index;
        // The item rows are passed over before the array may be skipped; otherwise the outer loop
        // would write them as plain members.
        while (index < list.size() && list[index].path.startsWith(prefix))
            ++index;
        const int count = fBynForm->GridRowCount(row.source);
        // An empty grid leaves the array out only under IfFilled; under another presence it is
        // written as [].
        if (!wanted || (count == 0 && row.presence == Presence::IfFilled))
            continue;
        QJsonArray items;
        for (int record = 0; record < count; ++record) {
            QJsonObject item;
            for (qsizetype inner = first; inner < index; ++inner)
                WriteMember(*fBynForm, item, list[inner].path.mid(prefix.size()),
                            SourceValue(list[inner].source, row.source, record), list[inner]);
            // An item is added even when none of its members was written, so the array keeps one
            // item per grid record, in grid order.
            items.append(item);
        }
        SetJsonMember(body, QStringView(row.path).chopped(2), items);
    }
}

// The period and tax office block, taken from the start of the form's period: a monthly
// declaration for month 3 gives "tip":"AYLIK" and "ay":"MART".
QJsonObject TBeyannameJsonHazirla::IdariBilgiler() const
{
    return QJsonObject{
        {"donem", QJsonObject{{"tip", GetDonemTipi()}, {"yil", GetYil()}, {"ay", AyAdi(QString::number(GetAy()))}}},
        {"vergiDairesi", QJsonObject{{"kod", FormData().VergiDairesiNo}}},
    };
}

namespace {

QString FieldText(const DeclarationSource& form, const char* control)
{
    const Variant value = form.FieldValue(control);
    return value.IsNull() ? QString() : value.AsString();
}

// Blank texts leave no member behind. This also covers joined names: two empty parts with a blank
// between them trim to nothing.
void SetFilled(QJsonObject& object, const char* member, const QString& text)
{
    if (!text.trimmed().isEmpty())
        object[member] = text.trimmed();
}

} // namespace

QJsonObject TBeyannameJsonHazirla::Sifat(const QString& tip) const
{
    // A null field reads as an empty text, so the parts can be joined without checking each.
    const auto field = [this](const char* control) { return FieldText(*fBynForm, control); };
    QJsonObject sifat{{"tip", tip}};
    SetFilled(sifat, "adSoyadUnvan", field("txtDuzenlemeSoyadi") + " " + field("txtDuzenlemeAdi"));
    SetFilled(sifat, "tckn", field("txtDuzenlemeTCKimlikNo"));
    SetFilled(sifat, "vkn", field("txtDuzenlemeVergiKNo"));
    SetFilled(sifat, "eposta", field("txtDuzenlemeEPosta"));
    SetFilled(sifat, "telefon", field("txtDuzenlemeTelNo__1").trimmed() + field("txtDuzenlemeTelNo__2").trimmed());
    return sifat;
}

QJsonObject TBeyannameJsonHazirla::Duzenleyen() const
{
    const auto field = [this](const char* control) { return FieldText(*fBynForm, control); };
    QJsonObject duzenleyen;
    SetFilled(duzenleyen, "tckn", field("txtBynDuzTCKimlikNo"));
    SetFilled(duzenleyen, "vkn", field("txtBynDuzVergiKNo"));
    SetFilled(duzenleyen, "adSoyadUnvan", field("txtBynDuzAdi").trimmed() + " " + field("txtBynDuzSoyadi").trimmed());
    SetFilled(duzenleyen, "eposta", field("txtBynDuzEPosta"));
    const QString alanKodu = field("txtBynDuzTelNo__1").remove(u' ');
    const QString numara = field("txtBynDuzTelNo__2").remove(u' ');
    // The telephone needs both the area code and the number here, while Sifat also writes one part
    // alone.
    if (!alanKodu.isEmpty() && !numara.isEmpty())
        duzenleyen["telefon"] = alanKodu + numara;
    return duzenleyen;
}

// The content comes from the form given to the writer; the argument only names the saved copy. The
// copy is taken after the escaping, so it holds the text that is returned, and a missing copy
// folder raises before anything is returned.
QString TBeyannameJsonHazirla::BuildJsonBeyanname(const TBeyannameBaseData& pBeyannameBaseData)
{
    QJsonObject body;
    BuildFamilyJson(body);
    const QString text = AsciiBody() ? AsciiEscaped(Compact(body)) : Compact(body);
    SaveJsonFile(text, {}, pBeyannameBaseData);
    return text;
}

// Needs the identifier that an earlier filing stored in the argument. The approval choices are
// read from the saved record, so changes still unsaved on the form do not count. Returns an empty
// text, after telling the user, when the taxpayer type is not set; callers must check for that.
QString TBeyannameJsonHazirla::BuildJsonTahakkuk(const TBeyannameBaseData& pBeyannameBaseData)
{
    const QString mukellefTipi = SelectValue("SELECT MUKELLLEFTIPI FROM BFORMMAS").AsString();
    if (mukellefTipi.isEmpty()) {
        Tell(msg::MukellefTipiYok);
        return {};
    }
    const DbRow onay = SelectRow(R"(SELECT KANSURGEC, PISTAL, IZAH, IHTKAY, GEREKCE, DUZELTMEBEYANACIK, REFNO,
                                           CEZAIISLEMTUR, TEBLIGTARIH
                                    FROM BEYANNAME WHERE BEYANNAMENO = :no)",
                                 {{"no", pBeyannameBaseData.BeyannameNo}});
    // Only a text starting with a capital "E" means yes; an empty column means no.
    const auto Isaretli = [&onay](const char* column) { return onay[column].AsString().startsWith(u'E'); };
    const bool kanSurGec = Isaretli("KANSURGEC");
    const bool pisTal = Isaretli("PISTAL");
    const bool izah = Isaretli("IZAH");
    const bool ihtKay = Isaretli("IHTKAY");

    // Written by hand, as the service reads it: the members in their order, compact but for the blank after
    // "type": and the one after the array's bracket.
    QString text = R"({"beyannameId":)" + JsonString(pBeyannameBaseData.BeyannameId);
    // Without any of the four choices the body is just {"beyannameId":"…"}. The object opened in
    // detay is left open and is closed only where it is appended to text below, so members can
    // still be added to it in between.
    if (kanSurGec || pisTal || izah || ihtKay) {
        // IZAH takes precedence: when it is chosen along with others, the type is "IZAH", and the
        // reference number and notice date follow; otherwise the type is "GROUP".
        QString detay = R"({"type": )" + JsonString(izah ? "IZAH" : "GROUP") + R"(,"mukellefGrubu":)" +
                        JsonString(mukellefTipi) + R"(,"cezaIslemTuru":[ )";
        QStringList cezalar;
        for (const QJsonValue& ceza : CezaIslemTuruListesi(onay["CEZAIISLEMTUR"].AsInteger()))
            cezalar << JsonString(ceza.toString());
        detay += cezalar.join(u',') + "]";
        if (const QString gerekce = onay["GEREKCE"].AsString(); !gerekce.isEmpty())
            detay += R"(,"gerekce":)" + JsonString(gerekce);
        if (izah) {
            const QDate tebligTarihi = onay["TEBLIGTARIH"].AsDate();
            if (!tebligTarihi.isValid())
                RaiseWarning(msg::TebligTarihiYok);
            detay += R"(,"referansNumarasi":)" + JsonString(onay["REFNO"].AsString()) + R"(,"tebligTarihi":)" +
                     JsonString(tebligTarihi.toString("yyyy-MM-dd"));
        }
        text += R"(,"ozelOnaySecim":{"kanuniSuresindenSonra":)" + BoolToJson(kanSurGec) + R"(,"pismanlikTalebi":)" +
                BoolToJson(pisTal) + R"(,"izah":)" + BoolToJson(izah) + R"(,"ihtiraziKayit":)" + BoolToJson(ihtKay) +
                R"(},"ozelOnayDetay":)" + detay + R"(},"duzeltmeAciklama":)" +
                JsonString(onay["DUZELTMEBEYANACIK"].AsString());
    }
    text += u'}';
    SaveJsonFile(text, "_tahakkuk", pBeyannameBaseData);
    return text;
}

const TBeyannameBaseData& TBeyannameJsonHazirla::FormData() const
{
    return fBynForm->BeyannameBaseData();
}

int TBeyannameJsonHazirla::GetYil() const
{
    return FormData().BasYil;
}

int TBeyannameJsonHazirla::GetAy() const
{
    return FormData().BasAy;
}

// The provisional tax declaration has its own words for the same two period kinds. Any other kind
// gives an empty text.
QString TBeyannameJsonHazirla::GetDonemTipi() const
{
    const bool gecici = FormData().BeyannameTipi == TBeyannameTipi::btGeciciVergi;
    switch (FormData().DonemTipi) {
    case 0: return gecici ? "gecici" : "AYLIK";
    case 1: return gecici ? "geciciozel" : "UC_AYLIK";
    default: return {};
    }
}

// Splits a period text into its kind, year and month, taking year and month from the start of a
// range: "2024/01-2024/03" gives UC_AYLIK, 2024 and "01". The month stays text, which AyAdi
// accepts with its leading zero.
TBeyannameJsonHazirla::Donem TBeyannameJsonHazirla::DonemCoz(const QString& donem)
{
    Donem result;
    QString text = donem.trimmed();
    if (text.isEmpty())
        return result;
    if (const qsizetype dash = text.indexOf(u'-'); dash >= 0) {
        const QString start = text.left(dash).trimmed();
        const QString end = text.mid(dash + 1).trimmed();
        // A range whose two ends are the same, such as "2024/01-2024/01", is a single period and
        // leaves the kind at its default.
        if (!start.isEmpty() && !end.isEmpty() && start.compare(end, Qt::CaseInsensitive) != 0)
            result.tip = "UC_AYLIK";
        text = start;
    }
    if (const qsizetype slash = text.indexOf(u'/'); slash >= 0) {
        result.yil = text.left(slash).trimmed().toInt();
        result.ay = text.mid(slash + 1).trimmed();
    }
    return result;
}

// Told by length alone; the characters are not checked.
QString TBeyannameJsonHazirla::KimlikNoAlani(const QString& kimlikNo)
{
    switch (kimlikNo.trimmed().size()) {
    case 10: return "VERGI_KIMLIK_NO";
    case 11: return "TC_KIMLIK_NO";
    default: return {};
    }
}

QString TBeyannameJsonHazirla::AyAdi(const QString& ay)
{
    // Text that is not a number reads as 0 and so falls outside the range, giving an empty name.
    const int month = ay.trimmed().toInt();
    return month >= 1 && month <= 12 ? kAyAdlari[month - 1] : QString();
}

QString TBeyannameJsonHazirla::VarToStrDef(const Variant& value, const QString& defaultValue)
{
    return value.IsEmpty() ? defaultValue : value.AsString().trimmed();
}

int TBeyannameJsonHazirla::VarToIntDef(const Variant& value, int defaultValue)
{
    if (IsBlank(value))
        return defaultValue;
    const std::optional<Decimal> number =
        value.IsText() ? Decimal::Parse(value.AsString().trimmed()) : std::optional(VarToFloatDef(value, 0));
    // A fraction is not rounded but refused: 12 passes, 12.5 gives the default. The range is
    // checked before the cast, which would otherwise cut off a larger number.
    if (!number || *number != number->Round() || number->ToInteger() > std::numeric_limits<int>::max() ||
        number->ToInteger() < std::numeric_limits<int>::min())
        return defaultValue;
    return static_cast<int>(number->ToInteger());
}

// A conversion error becomes the default, so a mistyped cell does not stop the whole body.
Decimal TBeyannameJsonHazirla::VarToFloatDef(const Variant& value, Decimal defaultValue)
{
    if (IsBlank(value))
        return defaultValue;
    try {
        return Trimmed(value).AsDecimal();
    } catch (const Exception&) {
        return defaultValue;
    }
}

// Turns a percentage into a fraction: 18.4 gives 0.18 and 18.6 gives 0.19. The default is returned
// undivided, so callers give it as a fraction.
Decimal TBeyannameJsonHazirla::VarToOranDef(const Variant& value, Decimal defaultValue)
{
    // A rate with a fraction of a per cent counts as the whole per cent it rounds to.
    if (IsBlank(value))
        return defaultValue;
    try {
        return Trimmed(value).AsDecimal().Round() / 100;
    } catch (const Exception&) {
        return defaultValue;
    }
}

QString TBeyannameJsonHazirla::VarToJsonFloatStr(const Variant& value, Decimal defaultValue)
{
    return VarToFloatDef(value, defaultValue).ToString();
}

// Dates go as year-month-day; a value that yields no valid date gives an empty text.
QString TBeyannameJsonHazirla::VarToJsonDate(const Variant& value)
{
    if (value.IsEmpty())
        return {};
    const QDate date = value.IsDate() ? value.AsDate() : ParseDateTime(value.AsString().trimmed()).date();
    return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
}

// Reads a number or a fraction, with a comma or a point for decimals: "1,5" gives 1.5 and "3/4"
// gives 0.75.
Decimal TBeyannameJsonHazirla::JsonStrToFloat(const Variant& value, Decimal defaultValue)
{
    if (IsBlank(value))
        return defaultValue;
    const auto Read = [](QString part) { return Decimal::Parse(part.trimmed().replace(u',', u'.')); };
    const QString text = value.AsString();
    try {
        if (const qsizetype slash = text.indexOf(u'/'); slash >= 0) {
            const Decimal numerator = Read(text.left(slash)).value_or(defaultValue);
            const Decimal denominator = Read(text.mid(slash + 1)).value_or(0);
            // An unreadable denominator was read as 0, so it too ends in the default and not in a
            // division by zero.
            return denominator == 0 ? defaultValue : numerator / denominator;
        }
        return Read(text).value_or(defaultValue);
    } catch (const Exception&) {
        return defaultValue;
    }
}

// Bit n stands for the name at index n, so the table's order must match the stored masks: 5 has
// bits 0 and 2 and gives KSS_1 and KSS_2. Bits beyond the table are ignored.
QJsonArray TBeyannameJsonHazirla::CezaIslemTuruListesi(int mask)
{
    QJsonArray names;
    for (int bit = 0; bit < static_cast<int>(kCezaIslemTurleri.size()); ++bit)
        if (mask & (1 << bit))
            names += kCezaIslemTurleri[bit];
    return names;
}

// Cells holding only blanks count as empty; one other cell is enough to make the record count as
// filled.
bool TBeyannameJsonHazirla::SatirBosMu(const TableModel& grid, int record)
{
    for (int column = 0; column < grid.ColumnCount(); ++column)
        if (!IsBlank(grid.ValueAt(column, record)))
            return false;
    return true;
}

} // namespace tavelmor
