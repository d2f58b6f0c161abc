#include "declarations/framework/declaration_engine.h"

#include "core/db/bounded_lock.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/version_descriptor.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BeyannameArtikYok{3490};
constexpr Message BaskasiGonderdi{14361};
constexpr Message BaskasiIsliyor{14531};
constexpr Message BaskasiTasidi{15063};
constexpr Message KopyalanacakParametreYok{15070};
constexpr Message BeyannameNoSayiDegil{3491};
constexpr Message AliciKimlikYok{3492};
constexpr Message AliciKimlikIkisi{3493};
constexpr Message AliciTcknHane{3494};
constexpr Message AliciVknHane{3495};
} // namespace msg

constexpr int kBeyannameNoLength = 15;

/// Whoever takes a number holds this until the declaration is stored, so that two stations never take the same one.
constexpr char kNumberLock[] = "BEYANNAMENO";

/// The columns that a copy takes anew instead of from its source: the key, what the authority knows of the source,
/// its state, the version the source was saved into (the copy is saved in its own), and who wrote it when.
const QStringList& ColumnsNotCopied()
{
    static const QStringList columns = {
        "BEYANNAMENO",   "BEYANNAMEID", "GIB_DURUM",        "DURUM",         spare::beyanname::YeniSurum,
        "KAYITYAPANKUL", "KAYITTARIHI", "DUZELTMEYAPANKUL", "DUZELTMETARIHI"};
    return columns;
}

/// The table of a declaration's version, as its window is made.
const VersionDescriptor* DescriptorOf(const DbRow& row)
{
    const auto tipi = row ? BeyannameTipiOf(row["BEYANNAMETIPI"].AsInteger()) : std::nullopt;
    const DeclarationVersion* version = tipi ? DeclarationVersion::Find(*tipi, row["SURUM"].AsString()) : nullptr;
    return version ? &version->Descriptor() : nullptr;
}

/// A grid cell's definition names its column by its place, counted from 1 ("grid#row#column"): copied from a version
/// whose grid holds its columns in another order, it is moved to the place of the same column, and left out where the
/// version copied onto has no such column, rather than read into whichever column stands in that place.
void MoveCellDefinitions(const QString& beyannameNo, const VersionDescriptor& from, const VersionDescriptor& to)
{
    QList<std::pair<qint64, QString>> moves;
    const DbRows cells = Select(R"(SELECT INCKEYNO, ALANADI FROM BEYANNAMEPRMTANIM
                                   WHERE BEYANNAMENO = :no AND ALANADI LIKE '%#%#%')",
                                {{"no", beyannameNo}});
    for (const DbRow& cell : cells) {
        const QStringList parts = cell["ALANADI"].AsString().split('#');
        bool number = false;
        const int column = parts.size() == 3 ? parts[2].toInt(&number) : 0;
        const GridRow* source = from.grids.Find(parts[0]);
        if (!number || !source || column < 1 || column > source->columns.Rows().size())
            continue;
        const QString& name = source->columns.Rows()[column - 1].name;
        const GridRow* target = to.grids.Find(parts[0]);
        const QList<ColumnRow>* columns = target ? &target->columns.Rows() : nullptr;
        const auto found = columns ? std::ranges::find_if(*columns, [&](const ColumnRow& c) { return c.name == name; })
                                   : QList<ColumnRow>::const_iterator();
        if (target && found == columns->end())
            Execute("DELETE FROM BEYANNAMEPRMTANIM WHERE INCKEYNO = :key", {{"key", cell["INCKEYNO"]}});
        else if (target && found - columns->begin() + 1 != column)
            moves.append({cell["INCKEYNO"].AsInteger(),
                          QStringList{parts[0], parts[1], QString::number(found - columns->begin() + 1)}.join('#')});
    }
    // Through a name of its own first, since a cell may move to the place that another leaves.
    for (const auto& [key, name] : moves)
        Execute("UPDATE BEYANNAMEPRMTANIM SET ALANADI = :tmp WHERE INCKEYNO = :key",
                {{"tmp", "#" + QString::number(key)}, {"key", key}});
    for (const auto& [key, name] : moves)
        Execute("UPDATE BEYANNAMEPRMTANIM SET ALANADI = :name WHERE INCKEYNO = :key", {{"name", name}, {"key", key}});
}

/// The table of the declaration's own company, or of another one.
QString TableOf(const QString& company, const QString& table)
{
    return company.isEmpty() ? table : GetDBTableName(company, table);
}

/// Every column of a row but those named, as the values of an insert.
Params ValuesOf(const DbRow& row, const QStringList& excluded)
{
    Params values;
    for (const DbColumn& column : row.Columns()) {
        if (!excluded.contains(column.Name, Qt::CaseInsensitive))
            values.append({column.Name, row[column.Name]});
    }
    return values;
}

} // namespace

TBeyannameBaseEngine::TBeyannameBaseEngine(const QString& beyannameNo) : beyannameNo_(beyannameNo) {}

TBeyannameBaseEngine::~TBeyannameBaseEngine() = default;

void TBeyannameBaseEngine::SetBeyannameNo(const QString& beyannameNo)
{
    if (beyannameNo != beyannameNo_) {
        taslakInckeyno_ = 0;
        opened_.reset();
        openedKapsam_.reset();
    }
    beyannameNo_ = beyannameNo;
}

QString TBeyannameBaseEngine::GetBeyannameNo() const
{
    return beyannameNo_;
}

void TBeyannameBaseEngine::WriteDraft(const std::optional<QByteArray>& formData)
{
    taslakInckeyno_ = WriteDraftOf(beyannameNo_, formData);
}

qint64 TBeyannameBaseEngine::WriteDraftOf(const QString& beyannameNo, const std::optional<QByteArray>& formData)
{
    // One draft to a declaration: the key on BEYANNAMENO makes a second save change the first draft.
    const QString sql = formData ? R"(INSERT INTO TBLBEYANNAMETASLAK (BEYANNAMENO, FORMDATA) VALUES (:no, :data)
                                      ON CONFLICT (BEYANNAMENO) DO UPDATE SET FORMDATA = EXCLUDED.FORMDATA
                                      RETURNING INCKEYNO)"
                                 : R"(INSERT INTO TBLBEYANNAMETASLAK (BEYANNAMENO) VALUES (:no)
                                      ON CONFLICT (BEYANNAMENO) DO UPDATE SET BEYANNAMENO = EXCLUDED.BEYANNAMENO
                                      RETURNING INCKEYNO)";
    return SelectValue(sql, {{"no", beyannameNo}, {"data", formData.value_or(QByteArray())}}).AsInteger();
}

void TBeyannameBaseEngine::SaveFormData(const std::optional<QByteArray>& formData)
{
    // The state first: it tells a declaration that no longer exists in the program's words.
    AsOneUnit([&] {
        HoldOpened(beyannameNo_, false);
        UpdateBeyannameDurum(beyannameNo_, TBeyannameDurum::bdKaydedildi);
        // Saved as its window shows it, the declaration is filed in its own version again, as the register then shows
        // it, not in the one it was once saved into.
        Execute(QString("UPDATE TBLBEYANNAME SET %1 = NULL WHERE BEYANNAMENO = :no").arg(spare::beyanname::YeniSurum),
                {{"no", beyannameNo_}});
        WriteDraft(formData);
    });
}

void TBeyannameBaseEngine::HoldOpened(const QString& beyannameNo, bool mayBeFiled, bool asShown)
{
    // What the authority holds is changed there, never by a draft saved here: neither while another station's job on
    // it is under way, nor once it is sent.
    if (!mayBeFiled && !TakeDeclarationJobLock(beyannameNo))
        RaiseWarning(msg::BaskasiIsliyor.Format(beyannameNo));
    const DbRow row = SelectRow("SELECT DURUM, " + BeyannameYazildi() + " AS YAZILDI, " + BeyannameKapsami() +
                                    " AS KAPSAM FROM TBLBEYANNAME WHERE BEYANNAMENO = :no FOR UPDATE",
                                {{"no", beyannameNo}});
    const bool own = beyannameNo == beyannameNo_;
    if (!row || (own && opened_ && row["YAZILDI"].AsString() != *opened_))
        RaiseWarning(msg::BeyannameArtikYok.Format(beyannameNo));
    // A draft of March's figures kept under a declaration that now says April would be read as April's.
    if (asShown && own && openedKapsam_ && row["KAPSAM"].AsString() != *openedKapsam_)
        RaiseWarning(msg::BaskasiTasidi.Format(beyannameNo));
    if (!mayBeFiled && IsFiled(TBeyannameDurum(row["DURUM"].AsInteger())))
        RaiseWarning(msg::BaskasiGonderdi.Format(beyannameNo));
}

void TBeyannameBaseEngine::RememberOpened()
{
    const DbRow row = SelectRow("SELECT " + BeyannameYazildi() + " AS YAZILDI, " + BeyannameKapsami() +
                                    " AS KAPSAM FROM TBLBEYANNAME WHERE BEYANNAMENO = :no",
                                {{"no", beyannameNo_}});
    if (row) {
        opened_ = row["YAZILDI"].AsString();
        openedKapsam_ = row["KAPSAM"].AsString();
    }
}

std::optional<QByteArray> TBeyannameBaseEngine::GetFormSavedData()
{
    // The window reads the declaration it opens through here.
    if (!opened_)
        RememberOpened();
    const DbRow draft =
        SelectRow("SELECT INCKEYNO, FORMDATA FROM TBLBEYANNAMETASLAK WHERE BEYANNAMENO = :no", {{"no", beyannameNo_}});
    if (!draft)
        return std::nullopt;
    taslakInckeyno_ = draft["INCKEYNO"].AsInteger();
    if (draft["FORMDATA"].IsNull())
        return std::nullopt;
    return draft["FORMDATA"].AsBytes();
}

void TBeyannameBaseEngine::SaveAs(TBeyannameBaseData& data, const QByteArray& formData)
{
    const QString previous = beyannameNo_;
    const std::optional<QString> opened = opened_;
    const std::optional<QString> openedKapsam = openedKapsam_;
    QString number;
    try {
        AsOneUnit([&] {
            LockUntilTransactionEnds(kNumberLock);
            HoldOpened(data.BeyannameNo, true);
            const DbRow source =
                SelectRow("SELECT * FROM TBLBEYANNAME WHERE BEYANNAMENO = :no", {{"no", data.BeyannameNo}});

            number = GetNewBeyannameNo(true);
            Params values = ValuesOf(source, ColumnsNotCopied());
            values += Params{{"BEYANNAMENO", number},
                             {"DURUM", int(TBeyannameDurum::bdKaydedildi)},
                             {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                             {"KAYITTARIHI", Now()}};
            InsertRow("TBLBEYANNAME", values);

            beyannameNo_ = number;
            taslakInckeyno_ = 0;
            opened_.reset();
            openedKapsam_.reset();
            WriteDraft(formData);
            RememberOpened();
        });
    } catch (...) {
        beyannameNo_ = previous;
        opened_ = opened;
        openedKapsam_ = openedKapsam;
        throw;
    }
    data.BeyannameNo = number;
    data.Yazildi = opened_.value_or(QString());
    data.Kapsam = openedKapsam_.value_or(QString());
    data.Durum = int(TBeyannameDurum::bdKaydedildi);
    data.YeniSurum.clear();
    data.BeyannameId.clear();
    data.BeyannameGibDurum.clear();
}

void TBeyannameBaseEngine::SaveAsDifferentVersion(TBeyannameBaseData& data, const QByteArray& formData,
                                                  const QString& farkliSurum)
{
    // A sent declaration keeps the draft and the state that the authority holds, as under a plain save.
    AsOneUnit([&] {
        HoldOpened(beyannameNo_, false);
        UpdateBeyannameDurum(beyannameNo_, TBeyannameDurum::bdFarkliSurumdeKaydedildi, farkliSurum, &data);
        WriteDraft(formData);
    });
}

void TBeyannameBaseEngine::UpdateBeyannameDurum(const QString& beyannameNo, TBeyannameDurum durum,
                                                const QString& farkliSurum, TBeyannameBaseData* data)
{
    const QString sql = farkliSurum.isEmpty()
                            ? "UPDATE TBLBEYANNAME SET DURUM = :durum WHERE BEYANNAMENO = :no"
                            : QString("UPDATE TBLBEYANNAME SET DURUM = :durum, %1 = :surum WHERE BEYANNAMENO = :no")
                                  .arg(spare::beyanname::YeniSurum);
    if (Execute(sql, {{"durum", int(durum)}, {"surum", farkliSurum}, {"no", beyannameNo}}) == 0)
        RaiseWarning(msg::BeyannameArtikYok.Format(beyannameNo));
    if (data) {
        data->Durum = int(durum);
        data->YeniSurum = farkliSurum;
    }
}

void TBeyannameBaseEngine::CopyParams(const QString& kaynakSirket, const QString& kaynakNo)
{
    const QString definitions = TableOf(kaynakSirket, "BEYANNAMEPRMTANIM");
    const QString lines = TableOf(kaynakSirket, "BEYANNAMEPRMTANIMTRA");
    const QString declarations = TableOf(kaynakSirket, "BEYANNAME");
    const Params numbers = {{"no", beyannameNo_}, {"kaynak", kaynakNo}};
    // What arrives is written by whoever copies it, now, as a declaration saved as a copy is.
    const QString user = Session().GetKullaniciAdi();
    const QDateTime now = Now();

    // Either all of the source's parameters replace this declaration's, or none.
    AsOneUnit([&] {
        HoldParametersOf(beyannameNo_);
        // The parameters are the declaration's, not the window's: they are copied for the version it has now.
        HoldOpened(beyannameNo_, true, false);
        // A source with nothing to copy would only take this declaration's own parameters away.
        if (!Exists(QString(R"(SELECT 1 FROM %1 WHERE BEYANNAMENO = :kaynak
                               UNION ALL
                               SELECT 1 FROM %2 WHERE BEYANNAMENO = :kaynak
                                   AND (COALESCE(VERIONCESISCRIPT, '') <> '' OR COALESCE(VERISONRASISCRIPT, '') <> ''))")
                        .arg(definitions, declarations),
                    numbers))
            RaiseWarning(msg::KopyalanacakParametreYok.Format(kaynakNo));
        // The account lines of the definitions go with them.
        Execute("DELETE FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = :no", numbers);
        // The description goes too: it is the hint that the field's value button shows.
        Execute(QString(R"(INSERT INTO BEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER, DATA, ACIKLAMA, %2,
                                                         KAYITYAPANKUL, KAYITTARIHI)
                           SELECT :no, ALANADI, TANIMTIPI, DEGER, DATA, ACIKLAMA, %2, :kul, :simdi
                           FROM %1 WHERE BEYANNAMENO = :kaynak)")
                    .arg(definitions, spare::beyannameprmtanim::Yedekler),
                numbers + Params{{"kul", user}, {"simdi", now}});
        // Sums of account balances are the one kind with lines of their own.
        const DbRows pairs =
            Select(QString(R"(SELECT MYB.INCKEYNO AS YENI, KB.INCKEYNO AS KAYNAK FROM BEYANNAMEPRMTANIM MYB
                                               INNER JOIN %1 KB ON KB.BEYANNAMENO = :kaynak AND KB.ALANADI = MYB.ALANADI
                                               WHERE MYB.BEYANNAMENO = :no AND MYB.TANIMTIPI = 2)")
                       .arg(definitions),
                   numbers);
        for (const DbRow& pair : pairs) {
            for (const DbRow& line :
                 Select(QString("SELECT * FROM %1 WHERE TANIM_ID = :id").arg(lines), {{"id", pair["KAYNAK"]}})) {
                Params values = ValuesOf(line, {"INCKEYNO", "TANIM_ID", "KAYITYAPANKUL", "KAYITTARIHI",
                                                "DUZELTMEYAPANKUL", "DUZELTMETARIHI"});
                values += Params{{"TANIM_ID", pair["YENI"]}, {"KAYITYAPANKUL", user}, {"KAYITTARIHI", now}};
                InsertRow("BEYANNAMEPRMTANIMTRA", values);
            }
        }
        Execute(QString(R"(UPDATE BEYANNAME SET
                               VERIONCESISCRIPT = (SELECT K.VERIONCESISCRIPT FROM %1 K WHERE K.BEYANNAMENO = :kaynak),
                               VERISONRASISCRIPT = (SELECT K.VERISONRASISCRIPT FROM %1 K WHERE K.BEYANNAMENO = :kaynak)
                           WHERE BEYANNAMENO = :no AND EXISTS (SELECT 1 FROM %1 K WHERE K.BEYANNAMENO = :kaynak))")
                    .arg(declarations),
                numbers);
        const QString version = "SELECT BEYANNAMETIPI, SURUM FROM %1 WHERE BEYANNAMENO = :no";
        const VersionDescriptor* from = DescriptorOf(SelectRow(version.arg(declarations), {{"no", kaynakNo}}));
        const VersionDescriptor* to = DescriptorOf(SelectRow(version.arg("BEYANNAME"), {{"no", beyannameNo_}}));
        if (from && to && from != to)
            MoveCellDefinitions(beyannameNo_, *from, *to);
    });
}

void HoldParametersOf(const QString& beyannameNo)
{
    // A copy deletes the definitions and inserts others: one that waited for another's deletion would not see what
    // the other inserted, and would be refused on it.
    LockUntilTransactionEnds("BEYANNAMEPRMTANIM/" + beyannameNo);
    // The declaration is held as the definitions' own reference to it would hold it: a deletion that another station
    // has begun is waited for, and one begun later waits for this unit.
    if (!Exists("SELECT 1 FROM TBLBEYANNAME WHERE BEYANNAMENO = :no FOR KEY SHARE", {{"no", beyannameNo}}))
        RaiseWarning(msg::BeyannameArtikYok.Format(beyannameNo));
}

void MoveCellParameters(const QString& beyannameNo, TBeyannameTipi tipi, const QString& fromSurum,
                        const QString& toSurum)
{
    const DeclarationVersion* from = DeclarationVersion::Find(tipi, fromSurum);
    const DeclarationVersion* to = DeclarationVersion::Find(tipi, toSurum);
    if (!from || !to || from == to)
        return;
    AsOneUnit([&] {
        HoldParametersOf(beyannameNo);
        MoveCellDefinitions(beyannameNo, from->Descriptor(), to->Descriptor());
    });
}

bool TakeDeclarationJobLock(const QString& beyannameNo)
{
    return LockUntilTransactionEndsWithin("BEYANNAME/" + beyannameNo, std::chrono::milliseconds(0));
}

QString GetNewBeyannameNo(bool increment)
{
    const QString highest = SelectValue("SELECT MAX(BEYANNAMENO) FROM TBLBEYANNAME").AsString().trimmed();
    if (!increment || highest.isEmpty())
        return highest.isEmpty() ? QString("1").rightJustified(kBeyannameNoLength, u'0') : highest;
    bool number = false;
    const qint64 value = highest.toLongLong(&number);
    if (!number || value < 0)
        throw EConvertError(msg::BeyannameNoSayiDegil.Format(highest));
    return QString::number(value + 1).rightJustified(kBeyannameNoLength, u'0');
}

QString GetBeyannameBlobText(const QString& beyannameNo, const QString& column)
{
    static const QStringList texts = {"VERIONCESISCRIPT", "VERISONRASISCRIPT"};
    // The column is named by the program; only the declaration's text columns are read this way.
    if (!texts.contains(column, Qt::CaseInsensitive))
        return {};
    return SelectValue(QString("SELECT %1 FROM TBLBEYANNAME WHERE BEYANNAMENO = :no").arg(column),
                       {{"no", beyannameNo}})
        .AsString();
}

QString MutlakTutarMetni(const QString& text)
{
    if (IsBosMetin(text))
        return text;
    const Decimal value = Decimal::Parse(QStringView(text).trimmed()).value_or(Decimal());
    return value.Round(2).Abs().ToString().replace(u'.', u',');
}

bool IsBosMetin(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString SadeceRakamlar(const QString& text)
{
    QString digits;
    for (const QChar character : text) {
        if (character >= u'0' && character <= u'9')
            digits += character;
    }
    return digits;
}

QString ValidateTcVknExcel(const QString& tc, const QString& vkn)
{
    const QString tcDigits = SadeceRakamlar(tc);
    const QString vknDigits = SadeceRakamlar(vkn);
    if (tcDigits.isEmpty() && vknDigits.isEmpty())
        return msg::AliciKimlikYok.Text();
    if (!tcDigits.isEmpty() && !vknDigits.isEmpty())
        return msg::AliciKimlikIkisi.Text();
    if (!tcDigits.isEmpty() && tcDigits.size() != 11)
        return msg::AliciTcknHane.Text();
    if (!vknDigits.isEmpty() && vknDigits.size() != 10)
        return msg::AliciVknHane.Text();
    return {};
}

} // namespace tavelmor
