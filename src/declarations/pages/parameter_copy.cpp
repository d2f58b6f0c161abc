/*
 * Copies the stored parameters of a declaration form from one period of the current company into a
 * period of a chosen company, unit and tax office. The window gathers the choices, and
 * BtnTamamClick checks them in turn: company, right to write, unit, source period, existing source
 * rows, then consent to overwrite. CopyParameters then replaces the target's rows in one
 * transaction. A ParameterCopy carries the choices to the queries, and the two row conditions are
 * shared between the checks and the copy, so that both look at the same rows.
 */
#include "declarations/pages/parameter_copy.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/lookup.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/stored_values.h"
#include "declarations/pages/tax_office.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor::pages {

namespace {

constexpr Message Sirket{1342};
constexpr Message VergiDairesiKodu{3583};
constexpr Message VergiDairesi{1433};
constexpr Message OSirkettekiSifreniz{1820};
constexpr Message HedefteKopyalamaYetkisiYok{3594};

/// The program whose rights the copy of declaration parameters needs.
constexpr int kCopyModule = 12;
constexpr int kCopyProgram = 241;

/// The target's rows of the period, of the form, unit and tax office.
const QString kTargetRows = R"(BEYANKOD = :hedef AND KAYITTIP = 'P' AND KAYNAKADI = :kaynak AND ISLETME_KODU = :isletme
                               AND COALESCE(VDKOD, '') = :vd)";

// Binds the names used in kTargetRows, and some of those in kSourceRows. The office is trimmed
// because the conditions compare it with COALESCE(VDKOD, ''), where an empty code matches rows
// stored with no office.
Params CopyParams(const ParameterCopy& copy)
{
    return {
        {"hedef", copy.targetKod}, {"kaynak", copy.kaynakAdi}, {"isletme", copy.unit}, {"vd", copy.vdKod.trimmed()}};
}

/// The source's rows of the period, of the form and tax office, without a page's annex rows.
const QString kSourceRows = R"(BEYANKOD = :kaynakkod AND KAYNAKADI = :kaynak AND KAYITTIP = 'P' AND )" +
                            QString(spare::beyanbasim::EkSatirNo) + R"( IS NULL AND COALESCE(VDKOD, '') = :vd)";

// Qualifies the table with the target company, while the source is read from the plain BEYANBASIM
// of the session's own company.
QString TargetTable(const ParameterCopy& copy)
{
    return GetDBTableName(copy.company, "TBLBEYANBASIM");
}

} // namespace

// Turns a period key into the text of the source list. The months start at position 5, after the
// year and the kind digit: "2025103" shows 2025 with the name of the third month in brackets. A
// pair that is no month from 1 to 12 is skipped.
QString PeriodKeyCaption(const QString& beyanKod)
{
    // The months as the page's period key is shown, in their catalogue forms.
    static constexpr Message kMonths[] = {11960, 11961, 11962, 11963, 11964, 11965,
                                          11966, 11967, 11968, 11969, 11970, 11971};
    QStringList months;
    for (qsizetype at = 5; at + 2 <= beyanKod.size(); at += 2) {
        const int month = beyanKod.mid(at, 2).toInt();
        if (month >= 1 && month <= 12)
            months << kMonths[month - 1].Text();
    }
    return beyanKod.left(4) + " ( " + months.join(u'-') + " ) ";
}

QStringList ParameterPeriods(const QString& kaynakAdi)
{
    // A page's print margins are kept as parameters of a key of their own ("KdvBynInd0").
    return SelectTexts(R"(SELECT DISTINCT BEYANKOD FROM BEYANBASIM WHERE KAYITTIP = 'P' AND KAYNAKADI = :kaynak
                            AND BEYANKOD NOT LIKE :kenar ORDER BY BEYANKOD)",
                       {{"kaynak", kaynakAdi}, {"kenar", kaynakAdi + "Ind%"}});
}

// Decides whether the user may write into the company. For the session's own company the user's
// add right is checked and the password is not read; for another one the typed password goes into
// the check. A refusal there empties the password field and returns the focus to it.
bool MayCopyInto(const QString& company, TKovEdit& password)
{
    if (company.compare(Session().CompanyKey(), Qt::CaseInsensitive) == 0)
        return HakVeTarihKilidiKontrol(kCopyModule, kCopyProgram, Access::Add);
    if (MayAddInOtherCompany(company, password.Text(), kCopyModule, kCopyProgram))
        return true;
    password.SetText({});
    password.SetFocus();
    Warn(HedefteKopyalamaYetkisiYok.Format(company));
    return false;
}

// Looks the typed name up among the installation's companies without regard to case and returns
// the stored spelling, not the typed one, since the result goes into table names. A blank or
// unknown name gives nothing.
std::optional<QString> InstallationCompany(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const QString& company : SelectTexts(QString("SELECT SIRKET FROM %1").arg(SystemDbTableName("SIRKETLER30")))) {
        if (company.compare(name, Qt::CaseInsensitive) == 0)
            return company;
    }
    return std::nullopt;
}

// Uses the condition that CopyParameters deletes by, so a yes here means that the copy would
// replace rows.
bool TargetHasParameters(const ParameterCopy& copy)
{
    return Exists("SELECT 1 FROM " + TargetTable(copy) + " WHERE " + kTargetRows, CopyParams(copy));
}

// Uses the condition that CopyParameters inserts from, so a no here means that the copy would find
// nothing to insert.
bool SourceHasParameters(const ParameterCopy& copy)
{
    Params params = CopyParams(copy);
    params << Param("kaynakkod", copy.sourceKod);
    return Exists("SELECT 1 FROM BEYANBASIM WHERE " + kSourceRows, params);
}

int CopyParameters(const ParameterCopy& copy)
{
    Params params = CopyParams(copy);
    // One parameter list serves both statements: the deletion needs the target's key, and the
    // insertion also the source period and the user name.
    params << Param("kaynakkod", copy.sourceKod) << Param("kul", Session().GetKullaniciAdi());
    Transaction transaction;
    // Two stations that copy onto one target at once take turns, of whichever company each works in: a deletion that
    // waited for the other's would not see the rows that the other inserted, and the insert would be refused on them.
    HoldStoredParameters(copy.company, copy.targetKod, copy.kaynakAdi, copy.unit, copy.vdKod);
    // The old rows go before the new ones come, as rows of the same key left in place would make
    // the insertion fail.
    Execute("DELETE FROM " + TargetTable(copy) + " WHERE " + kTargetRows, params);
    // Form, field names and values come from the source row; the period, unit, user and date are
    // set anew. A missing office is stored as an empty text.
    const int copied = Execute("INSERT INTO " + TargetTable(copy) +
                                   R"( (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, KAYITYAPANKUL, KAYITTARIHI,
                                        ISLETME_KODU, VDKOD)
                                   SELECT :hedef, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, :kul, CURRENT_DATE, :isletme,
                                          COALESCE(VDKOD, '')
                                   FROM BEYANBASIM WHERE )" +
                                   kSourceRows,
                               params);
    // A source without rows of the office would only empty the target: it keeps what it had.
    if (copied == 0)
        return 0;
    // Deletion and insertion become lasting only here; an exception or the early return above
    // leaves without committing.
    transaction.Commit();
    return copied;
}

TFrmBeyanKopyala::TFrmBeyanKopyala(const ProgramContext& context, QString resName, QString destSegment)
    : TKovForm(context), FDremvast(std::move(resName)), FDestSegment(std::move(destSegment))
{
    SetCaption(msg::BeyanParametreKopyalama);
    // Only these two forms keep parameters by tax office in this window; for the others the office
    // fields are neither laid out nor shown.
    const bool taxOffice = FDremvast == "MuhtByn" || FDremvast == "GeciciByn";
    LayoutItems fields{Field{Sirket, NedtSirket}, Field{OSirkettekiSifreniz, Sifre}, Field{msg::Isletmeler, ChbIsl}};
    if (taxOffice) {
        fields.push_back(Field{VergiDairesiKodu, txtVdKod, NRtxtVdKod});
        fields.push_back(Field{VergiDairesi, txtVDAd});
    }
    fields.push_back(Field{msg::KaynakBeyanname, CmbSourceBeyan});
    fields.push_back(Buttons{BtnTamam, BtnIptal});
    Form{Column(fields)}.AttachTo(*this);
    // The controls are members and exist even when the layout leaves them out, so their visibility
    // is set explicitly. BtnTamamClick later asks txtVdKod for it before giving it the focus. The
    // casts give the list a single element type.
    for (Control* control :
         {static_cast<Control*>(&txtVdKod), static_cast<Control*>(&NRtxtVdKod), static_cast<Control*>(&txtVDAd)})
        control->SetVisible(taxOffice);

    FSourceList = ParameterPeriods(FDremvast);
    if (FSourceList.isEmpty())
        TellAndAbort(msg::BasimBilgisiYok);
    // Captions are added in the order of FSourceList, so the chosen index of the box also picks
    // the period key.
    for (const QString& code : FSourceList)
        CmbSourceBeyan.AddItem(PeriodKeyCaption(code));
    CmbSourceBeyan.SetItemIndex(0);

    NedtSirket.OnExit += [this] { NedtSirketExit(); };
    txtVdKod.OnExit += [this] { txtVdKodExit(); };
    NRtxtVdKod.OnClick += [this] { NRtxtVdKodClick(); };
    BtnTamam.OnClick += [this] { BtnTamamClick(); };
    BtnIptal.OnClick += [this] { Close(ModalResult::Cancel); };
}

// Separates two cases: a blank field quietly gives nothing and the caller stops, while a name that
// is not in the installation is reported through TellAndAbort.
std::optional<QString> TFrmBeyanKopyala::CheckedCompany()
{
    if (NedtSirket.Text().trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> company = InstallationCompany(NedtSirket.Text());
    if (!company)
        TellAndAbort(msg::SirketBulunamadi);
    return company;
}

void TFrmBeyanKopyala::NedtSirketExit()
{
    const std::optional<QString> company = CheckedCompany();
    if (!company)
        return;
    // units_ runs parallel to the items of ChbIsl: the item shows code and name, and units_ holds
    // the code at the same index. Both are rebuilt together whenever the company is read, or the
    // index would pick a unit of the previous company.
    units_.clear();
    QStringList items;
    for (const DbRow& row : Select("SELECT ISLETME_KODU, ADI FROM " + GetDBTableName(*company, "TBLISLETMELER") +
                                   " WHERE ISLETME_KODU >= 0 ORDER BY ISLETME_KODU")) {
        units_ << row["ISLETME_KODU"].AsInteger();
        items << row["ISLETME_KODU"].AsString() + " - " + row["ADI"].AsString();
    }
    ChbIsl.SetItems(items);
    // A company without units leaves nothing selected, which BtnTamamClick recognises by the
    // negative index.
    ChbIsl.SetItemIndex(items.isEmpty() ? -1 : 0);
}

// Checks the typed office and shows its name. A blank code is allowed and clears the name; an
// unknown one returns the focus to the field.
void TFrmBeyanKopyala::txtVdKodExit()
{
    const QString code = txtVdKod.Text().trimmed();
    if (code.isEmpty()) {
        txtVDAd.SetText({});
        FVDKod.clear();
        return;
    }
    const std::optional<QString> name = TaxOfficeName(code);
    if (!name) {
        txtVdKod.SetFocus();
        return;
    }
    FVDKod = code;
    txtVDAd.SetText(*name);
}

void TFrmBeyanKopyala::NRtxtVdKodClick()
{
    const QString office = ChooseTaxOffice();
    if (!office.isEmpty()) {
        txtVdKod.SetText(office);
        // Called directly so that a picked code goes through the same lookup as a typed one and
        // its name appears at once.
        txtVdKodExit();
    } else {
        txtVdKod.SetFocus();
    }
}

void TFrmBeyanKopyala::BtnTamamClick()
{
    const std::optional<QString> company = CheckedCompany();
    if (!company)
        return;
    // The right is checked before the parameters of either side are looked at.
    if (!MayCopyInto(*company, Sifre))
        return;
    if (ChbIsl.ItemIndex() < 0 || ChbIsl.ItemIndex() >= units_.size()) {
        // The units are those of the company as it was left.
        NedtSirketExit();
        // Still no selection after reloading means that the company has no units, so there is
        // nothing to copy into.
        if (ChbIsl.ItemIndex() < 0) {
            NedtSirket.SetFocus();
            return;
        }
    }
    const int chosen = CmbSourceBeyan.ItemIndex();
    if (chosen < 0 || chosen >= FSourceList.size()) {
        NedtSirket.SetFocus();
        return;
    }
    // The target period was fixed when the window was created; the rest comes from the fields as
    // they stand now. An office field that is hidden and blank yields an empty code, which matches
    // rows without an office.
    const ParameterCopy copy{.kaynakAdi = FDremvast,
                             .sourceKod = FSourceList[chosen],
                             .targetKod = FDestSegment,
                             .company = *company,
                             .unit = units_[ChbIsl.ItemIndex()],
                             .vdKod = txtVdKod.Text().trimmed()};
    // A period may keep its parameters under another tax office than the one given, or only under offices.
    if (!SourceHasParameters(copy)) {
        if (copy.vdKod.isEmpty())
            Warn(msg::KaynakVergiDairesizParametreYok);
        else
            Warn(msg::KaynakVergiDairesiParametreYok.Format(copy.vdKod));
        if (txtVdKod.Visible())
            txtVdKod.SetFocus();
        return;
    }
    // The question is asked only when rows would be replaced; a refusal ends here with nothing
    // written.
    if (TargetHasParameters(copy) && !Ask(msg::HedefParametreVar))
        return;
    try {
        // An EAbort is passed on untouched and its handler must stay first, or the general one
        // would report it as a copy error. Other errors become a warning.
        CopyParameters(copy);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        Warn(msg::KopyalamaHatasi.Format(error.Message));
        return;
    }
    // Nothing here closes the window, so the user can go on to another unit or company.
    Tell(msg::KopyalamaTamamlandi);
}

} // namespace tavelmor::pages
