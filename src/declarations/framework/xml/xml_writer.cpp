#include "declarations/framework/xml/xml_writer.h"

#include "core/lib/desktop.h"
#include "core/lib/text_helpers.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_checks.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/declaration_types.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"

#include <vector>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message HazirlanirkenHata{3496};
constexpr Message DosyaAdiniGiriniz{3497};
constexpr Message TamSayiOlmali{13095};
constexpr Message SifirdanKucukOlamaz{13096};
constexpr Message TarihOlmali{15103};
constexpr Message TekAlan{9753};
constexpr Message TablodakiAlan{9756};
} // namespace msg

constexpr char kLatin5[] = "ISO-8859-9";
constexpr char kRepeated[] = "[]";
constexpr char kLastOnly[] = "[1]";
/// The controls of the common page that the writers read.
constexpr char kBeyanimYokKutusu[] = "chkBeyanEdilecekBilgimYok";
constexpr char kHsvSecimi[] = "rgDuzenlemeHSV";
/// Parts the source of a cell's text: its grid, its row from 0 and its column.
constexpr char16_t kCellParts = u'\x1F';

/// The source of a text, for the refusal of one that the file cannot hold: a field by its control's name, a cell by
/// its grid, row and column; empty for a fixed text or a fact of the declaration, which no field holds.
QString TypedSource(const QString& source, const QString& grid, int row)
{
    if (source.startsWith(u'=') || source.startsWith(u'$'))
        return {};
    if (grid.isEmpty())
        return source;
    return grid + kCellParts + QString::number(row) + kCellParts + source;
}

/// The first and the last day of each month in the file's name. February always ends on the 28th.
constexpr const char* kIlkGun[] = {"0101", "0102", "0103", "0104", "0105", "0106",
                                   "0107", "0108", "0109", "0110", "0111", "0112"};
constexpr const char* kSonGun[] = {"3101", "2802", "3103", "3004", "3105", "3006",
                                   "3107", "3108", "3009", "3110", "3011", "3112"};

QString DayOf(const char* const (&days)[12], int month)
{
    return month >= 1 && month <= 12 ? QString(days[month - 1]) : QString();
}

/// An amount as people type it: points group, the comma separates the decimals; what cannot be read counts 0.
Decimal TypedAmount(const QString& text)
{
    return ParseNumber(QString(text.trimmed()).remove(u'.')).value_or(Decimal());
}

/// A number, a typed text, empty or null (0).
Decimal TypedNumber(const Variant& value)
{
    switch (value.GetType()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Double: return Decimal::FromDouble(value.AsDouble());
    case Variant::Type::Integer:
    case Variant::Type::Decimal:
    case Variant::Type::Bool: return value.AsDecimal();
    default: return TypedAmount(value.AsString());
    }
}

/// The node at that path below `base`, creating what is missing.
XmlNode& Touch(XmlNode& base, QStringView path)
{
    XmlNode* node = &base;
    for (const QStringView segment : path.tokenize(u'/', Qt::SkipEmptyParts))
        node = &node->Child(segment.toString());
    return *node;
}

/// Whether a value counts as not filled: null, blank text, or an amount of 0.
bool IsUnfilled(const Variant& value, ValueFormat format)
{
    if (value.IsNull() || value.AsString().trimmed().isEmpty())
        return true;
    return format == ValueFormat::Amount && TypedNumber(value) == Decimal();
}

/// A count below 0, which the file cannot hold.
struct NegativeCount : EConvertError {
    using EConvertError::EConvertError;
};

/// The whole number of a value, 0 for an empty one. A typed text must hold a whole number: "2,5" is none, and is not
/// rounded to one.
int WholeNumber(const Variant& value)
{
    if (value.IsNull() || value.AsString().trimmed().isEmpty())
        return 0;
    if (value.GetType() == Variant::Type::Text && value.AsDecimal() != value.AsDecimal().Round())
        throw EConvertError(value.AsString());
    return value.AsInteger();
}

/// Releases the document however a run ends.
struct DocumentRelease {
    std::unique_ptr<XmlDocument>& document;
    ~DocumentRelease() { document.reset(); }
};

} // namespace

TBeyannameXmlHazirla::TBeyannameXmlHazirla(DeclarationSource& form, const VersionDescriptor* descriptor)
    : FParaBirim("TL"), form_(form), descriptor_(descriptor)
{
    FDescription = GetFormCaption();
}

TBeyannameXmlHazirla::~TBeyannameXmlHazirla() = default;

const TBeyannameBaseData& TBeyannameXmlHazirla::Data() const
{
    return form_.BeyannameBaseData();
}

TXMLBeyanname_type TBeyannameXmlHazirla::Root() const
{
    return TXMLBeyanname_type(FTarget->Root());
}

void TBeyannameXmlHazirla::Process()
{
    const DocumentRelease release{FTarget};
    const auto tell = [this](const std::exception& error) {
        FTarget.reset();
        const Caption text = msg::HazirlanirkenHata.Format(BeyannameAdi(FDescription));
        form_.RaiseBeyanErr(Caption(text.Text() + '\n' + QString::fromUtf8(error.what()), text.Source()));
    };
    bool saving = false;
    try {
        CreateXmlDocument();
        // A check that refused has told the user why; nothing is written.
        if (!ValidateFormData())
            return;
        SetEncoding();
        saving = true;
        Save();
    } catch (const EAbort&) {
        return;
    } catch (const EKovrelWarning& warning) {
        // A text that the file cannot hold has led the user to where it was typed, and is told as it stands. The
        // form's own checks end with a warning too, after leading the user to the field: that is told as the
        // declaration's failure, as any other error of the run.
        if (saving)
            throw;
        tell(warning);
    } catch (const std::exception& error) {
        tell(error);
    }
}

std::optional<QByteArray> TBeyannameXmlHazirla::Build()
{
    const DocumentRelease release{FTarget};
    CreateXmlDocument();
    if (!ValidateFormData())
        return std::nullopt;
    SetEncoding();
    return Bytes();
}

void TBeyannameXmlHazirla::Save()
{
    FTarget->SetEncoding(kLatin5);
    // The bytes are made before the name is asked: a text that the file cannot hold is told at once.
    const QByteArray bytes = Bytes();
    const QString path = AskSaveFile({.Title = msg::DosyaAdiniGiriniz.Format(BeyannameAdi(FDescription)).Text(),
                                      .Filter = "xml files (*.xml)|*.xml",
                                      .FileName = FXmlName,
                                      .DefaultExt = "xml",
                                      .Purpose = FileRequest::Kind::Save});
    if (path.isEmpty())
        return;
    WriteFileBytes(path, bytes);
    if (IsDesktopWebStyle())
        SendWebActionData({.WebActionType = webActionDownload, .LocalFileName = path});
}

void TBeyannameXmlHazirla::CreateXmlDocument()
{
    FTarget = std::make_unique<XmlDocument>("beyanname");
}

bool TBeyannameXmlHazirla::ValidateFormData()
{
    if (!form_.ValidateFormData())
        return false;
    // Then the version's own rows; the first broken one leads the user to its field and stops with its message.
    if (descriptor_) {
        if (const std::optional<CheckFailure> failure = FirstBrokenCheck(form_, descriptor_->checks)) {
            form_.FocusControl(failure->focus, failure->row);
            form_.RaiseBeyanErr(failure->message);
        }
    }
    return true;
}

void TBeyannameXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding(kLatin5);
    if (!descriptor_)
        return;
    WriteRows(descriptor_->xml);
    if (FXmlName.isEmpty()) {
        // The taxpayer's identity names the file: the tax number, else the citizen's number.
        const QString vergiNo = WrittenMukellef("vergiNo").trimmed();
        const QString identity = vergiNo.isEmpty() ? WrittenMukellef("tcKimlikNo").trimmed() : vergiNo;
        FXmlName = GetDosyaAdi(SourceValue("$kodVer", {}, -1).AsString(), identity);
    }
}

QString TBeyannameXmlHazirla::WrittenMukellef(const QString& child) const
{
    const XmlNode* genel = FTarget->Root().FindChild("genel");
    const XmlNode* mukellef = genel ? genel->FindChild("mukellef") : nullptr;
    const XmlNode* node = mukellef ? mukellef->FindChild(child) : nullptr;
    return node ? node->Text() : QString();
}

std::optional<Variant> TBeyannameXmlHazirla::GetFact(QStringView)
{
    return std::nullopt;
}

std::optional<Variant> TBeyannameXmlHazirla::GetRowFact(QStringView, const QString&, int)
{
    return std::nullopt;
}

QString TBeyannameXmlHazirla::GetHsvSifat()
{
    const Variant choice = form_.FieldValue(kHsvSecimi);
    if (choice.IsNull())
        return {};
    return choice.AsInteger() == 0 ? "kendisi" : "diger";
}

int TBeyannameXmlHazirla::GetYil() const
{
    return Data().BasYil;
}

int TBeyannameXmlHazirla::GetAy() const
{
    return Data().BasAy;
}

QString TBeyannameXmlHazirla::GetDonemTipi() const
{
    const bool provisional = Data().BeyannameTipi == TBeyannameTipi::btGeciciVergi;
    switch (Data().DonemTipi) {
    case 0: return provisional ? "gecici" : "aylik";
    case 1: return provisional ? "geciciozel" : "3aylik";
    default: return {};
    }
}

int TBeyannameXmlHazirla::GetDonem(int otherwise) const
{
    return Data().Donem >= 1 && Data().Donem <= 3 ? Data().Donem : otherwise;
}

QString TBeyannameXmlHazirla::GetFormCaption() const
{
    return form_.GetOrginalCaption();
}

bool TBeyannameXmlHazirla::GetFormComboIndex() const
{
    return form_.FieldValue(kBeyanimYokKutusu).AsBool();
}

bool TBeyannameXmlHazirla::IsTarihInDonem(QDate date) const
{
    if (date.year() != GetYil())
        return false;
    const QString kind = GetDonemTipi();
    if (kind == u"aylik")
        return date.month() == GetAy();
    if (kind == u"3aylik")
        return date.month() >= GetAy() && date.month() <= GetAy() + 2;
    return false;
}

QString TBeyannameXmlHazirla::GetDosyaAdi(const QString& kodVer, const QString& kimlikNo) const
{
    // The office and the number come from the books as they were typed: a "/" in them would lead the file into
    // another folder, so a character that a file name cannot hold becomes "_".
    return ReplaceInvalidFileNameChars(Data().VergiDairesiNo + "_" + kimlikNo + "_" + kodVer + "_" +
                                           DayOf(kIlkGun, Data().BasAy) + QString::number(Data().BasYil) + "-" +
                                           DayOf(kSonGun, Data().BitAy) + QString::number(Data().BitYil),
                                       "_");
}

QString TBeyannameXmlHazirla::FloatToXmlStr(Decimal value)
{
    const QChar separator = HasSession() ? Session().GetSayiAyirac() : QChar(u'.');
    QString text = value.ToString();
    if (separator != u'.')
        text.replace(u'.', separator);
    if (!text.contains(separator))
        text += separator + QString("0");
    return text;
}

QString TBeyannameXmlHazirla::TextToXmlTutar(const QString& text)
{
    return FloatToXmlStr(TypedAmount(text));
}

QString TBeyannameXmlHazirla::VariantToXmlTutar(const Variant& value, XmlTutarBicimi bicim)
{
    const Decimal amount = TypedNumber(value);
    return bicim == XmlTutarBicimi::General ? amount.ToString() : FloatToXmlStr(amount);
}

QString TBeyannameXmlHazirla::XmlTarihFormat(QDate date)
{
    return date.toString("ddMMyyyy");
}

Variant TBeyannameXmlHazirla::SourceValue(const QString& source, const QString& grid, int row)
{
    return RowSourceValue(form_, source, grid, row, [&](QStringView fact) -> std::optional<Variant> {
        if (!grid.isEmpty()) {
            if (std::optional<Variant> own = GetRowFact(fact, grid, row))
                return own;
        }
        if (fact == u"donemTipi")
            return GetDonemTipi();
        if (fact == u"sifat")
            return GetHsvSifat();
        if (fact == u"paraBirimi")
            return FParaBirim;
        return GetFact(fact);
    });
}

void TBeyannameXmlHazirla::WriteRow(XmlNode& base, const QString& path, const Variant& value, const XmlRow& row,
                                    const QString& source)
{
    if (row.presence == Presence::IfChecked) {
        if (value.AsBool())
            Touch(base, path);
        return;
    }
    if (row.presence == Presence::IfFilled && IsUnfilled(value, row.format))
        return;
    if (row.presence == Presence::IfTyped && (value.IsNull() || value.AsString().isEmpty()))
        return;
    if (row.presence == Presence::IfShown &&
        (value.IsNull() || value.AsString().trimmed().isEmpty() || value.AsString() == "0"))
        return;
    if (row.presence == Presence::IfPositive && !(TypedNumber(value) > Decimal()))
        return;
    // An empty date that the file cannot be without is no date at all.
    if (row.presence == Presence::Required && IsUnfilled(value, row.format))
        throw EConvertError(path);
    QString text;
    switch (row.format) {
    case ValueFormat::Text: text = value.AsString(); break;
    case ValueFormat::Trimmed: text = value.AsString().trimmed(); break;
    case ValueFormat::Amount:
        text = VariantToXmlTutar(value, BeyannameTipiBilgisi(Data().BeyannameTipi).tutarBicimi);
        break;
    case ValueFormat::Date: text = value.IsNull() ? QString() : XmlTarihFormat(value.AsDate()); break;
    case ValueFormat::Integer:
    case ValueFormat::Count: {
        // An empty number counts 0, as in the body.
        const int number = WholeNumber(value);
        if (row.format == ValueFormat::Count && number < 0)
            throw NegativeCount(path);
        text = QString::number(number);
        break;
    }
    case ValueFormat::Number: text = TypedNumber(value).ToString(); break;
    case ValueFormat::Period: text = ParseDonemFormat(form_, value.AsString(), DonemParcasi::Hepsi, true); break;
    case ValueFormat::Code:
        text = value.IsNull() || value.AsString().trimmed().isEmpty() ? QString("0") : value.AsString();
        break;
    }
    const qsizetype last = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(last + 1);
    if (name.startsWith(u'@')) {
        Touch(base, QStringView(path).first(qMax<qsizetype>(last, 0))).SetAttribute(name.mid(1).toString(), text);
        return;
    }
    XmlNode& node = Touch(base, path);
    node.SetText(text);
    node.SetSource(source);
}

QString TBeyannameXmlHazirla::TypedPlace(const QString& source) const
{
    const QStringList cell = source.split(kCellParts);
    if (cell.size() == 3)
        return msg::TablodakiAlan.Format(GridCaption(cell[0]), cell[1].toInt() + 1, ColumnCaption(cell[0], cell[2]))
            .Text();
    if (QString place = form_.FieldPlace(source); !place.isEmpty())
        return place;
    // Outside a window the version's table names the field.
    const FieldRow* field = descriptor_ ? descriptor_->fields.Find(source) : nullptr;
    if (field && field->caption.number != 0)
        return msg::TekAlan.Format(field->caption.Text()).Text();
    return source;
}

QByteArray TBeyannameXmlHazirla::Bytes() const
{
    QString lost;
    try {
        return FTarget->ToBytes([this, &lost](const QString& source) {
            lost = source;
            return TypedPlace(source);
        });
    } catch (const EKovrelWarning&) {
        if (const QStringList cell = lost.split(kCellParts); cell.size() == 3)
            form_.FocusCell(cell[0], cell[1].toInt(), cell[2]);
        else
            form_.FocusControl(lost, -1);
        throw;
    }
}

QString TBeyannameXmlHazirla::GridCaption(const QString& grid) const
{
    const GridRow* found = descriptor_ ? descriptor_->grids.Find(grid) : nullptr;
    return found && found->caption.number != 0 ? found->caption.Text() : grid;
}

QString TBeyannameXmlHazirla::ColumnCaption(const QString& grid, const QString& column) const
{
    const GridRow* found = descriptor_ ? descriptor_->grids.Find(grid) : nullptr;
    const ColumnRow* cell = found ? found->columns.Find(column) : nullptr;
    return cell && cell->caption.number != 0 ? cell->caption.Text() : column;
}

void TBeyannameXmlHazirla::WriteRows(const RowList<XmlRow>& rows)
{
    const QList<XmlRow>& list = rows.Rows();
    for (qsizetype index = 0; index < list.size();) {
        const XmlRow& row = list[index++];
        const bool wanted = row.onlyWith.isEmpty() || form_.GridRowCount(row.onlyWith) > 0;
        const bool single = row.path.endsWith(kLastOnly);
        if (!row.path.endsWith(kRepeated) && !single) {
            if (wanted)
                WriteRow(FTarget->Root(), row.path, SourceValue(row.source, {}, -1), row,
                         TypedSource(row.source, {}, -1));
            continue;
        }
        // A repeated element: the rows below it, once for each row of its grid.
        const QString prefix = row.path + '/';
        const qsizetype first = index;
        while (index < list.size() && list[index].path.startsWith(prefix))
            ++index;
        const QString item = row.path.chopped(single ? 3 : 2);
        const qsizetype slash = item.lastIndexOf(u'/');
        std::vector<int> records;
        for (int record = 0; record < form_.GridRowCount(row.source); ++record) {
            if (row.rowsWith.isEmpty() ||
                !IsUnfilled(form_.CellValue(row.source, record, row.rowsWith), ValueFormat::Text))
                records.push_back(record);
        }
        if (!wanted || (records.empty() && row.presence == Presence::IfFilled))
            continue;
        XmlNode& parent = Touch(FTarget->Root(), QStringView(item).first(qMax<qsizetype>(slash, 0)));
        for (const int record : records) {
            // One element for all the rows: each writes its values over those of the row before.
            XmlNode& node = single ? parent.Child(item.mid(slash + 1)) : parent.AddChild(item.mid(slash + 1));
            for (qsizetype inner = first; inner < index; ++inner) {
                const XmlRow& leaf = list[inner];
                try {
                    WriteRow(node, leaf.path.mid(prefix.size()), SourceValue(leaf.source, row.source, record), leaf,
                             TypedSource(leaf.source, row.source, record));
                } catch (const NegativeCount&) {
                    throw Exception(msg::SifirdanKucukOlamaz.Format(GridCaption(row.source), record + 1,
                                                                    ColumnCaption(row.source, leaf.source)));
                } catch (const EConvertError&) {
                    // A text cell that holds no whole number where the file wants one, or an empty date that it
                    // cannot be without: the user is told which cell, rather than find a 0 written in its place or
                    // the element missing.
                    const QString grid = GridCaption(row.source);
                    const QString column = ColumnCaption(row.source, leaf.source);
                    if (leaf.format == ValueFormat::Integer || leaf.format == ValueFormat::Count)
                        throw Exception(msg::TamSayiOlmali.Format(grid, record + 1, column));
                    if (leaf.presence == Presence::Required)
                        throw Exception(msg::TarihOlmali.Format(grid, record + 1, column));
                    throw;
                }
            }
        }
    }
}

} // namespace tavelmor
