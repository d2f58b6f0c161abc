/*
 * Windows for financial statements turn their controls into StatementOptions, start the report
 * under a title that carries the scale, and keep their settings in a table of one row. The base
 * class handles projects, scale and the previous company, whose check is cached by what was typed.
 * The period class adds a month or a range of dates: its constructor sets defaults and lays the
 * stored row over them, ReadOptions notes the period of a run, and SaveSettings writes the period
 * back with the other fields. LayOutStatement, ReadOptions, Title and SaveSettings are there for
 * derived windows to call.
 */
#include "ledger/statements/statement_form.h"

#include "core/lib/accounting_settings.h"
#include "core/lib/cipher.h"
#include "core/lib/currency.h"
#include "core/lib/date_helpers.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/result/result_form.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Turkce{707};
constexpr Message AyiIsletme{813};
constexpr Message Ingilizce{-1737};
constexpr Message Farsca{-7325};
constexpr Message OncekiSirketSifresiIpucu{14314};
} // namespace msg

constexpr int kEnglish = 1;
constexpr int kFarsi = 6;

// Names the first choice of HesapAdi. It must single out the same two languages as
// PrefersOtherNames, or the caption would promise other names than ReadOptions then selects.
Message OwnLanguage()
{
    return Session().DilNo == kEnglish ? msg::Ingilizce : Session().DilNo == kFarsi ? msg::Farsca : msg::Turkce;
}

} // namespace

bool PrefersOtherNames()
{
    return Session().DilNo == kEnglish || Session().DilNo == kFarsi;
}

// The title is read here, before the user can have typed one, so that StartStatement can tell the
// offered title from the user's own.
TStatementForm::TStatementForm(const ProgramContext& context)
    : TTavOnSorguFrm(context), programTitle_(FindComponent("Baslik")->Text())
{
    olcek.SetVisible(!Session().Ver302());
    // Projects came with release 3.0.10 of the host: an older one is offered none.
    cbProjeKirilimi.SetEnabled(IsVersionAtLeast(3, 0, 10));
    nedtProje.SetEnabled(false);
    cbProjeKirilimi.OnClick += [this] { nedtProje.SetEnabled(cbProjeKirilimi.Checked()); };
}

StatementOptions TStatementForm::CommonOptions(const StatementPeriod& period) const
{
    // Codes may still stand in the disabled range after its box is cleared, so the box decides
    // whether they limit the statement.
    const CodeRange projects = cbProjeKirilimi.Checked() ? nedtProje.Value() : CodeRange();
    return {.period = period,
            .ranges = {projects.first, projects.last},
            .allBranches = SubeDahil.Checked(),
            .otherNames = PrefersOtherNames(),
            .scale = olcek.ItemIndex()};
}

void TStatementForm::StartStatement(const QString& title, ReportWork work)
{
    // Since the new lira the amounts stay whole, and a title that named the chosen unit would misstate them.
    const int scale = ScaleInUse(olcek.ItemIndex());
    // Each step of the scale adds one group of zeros: 2 gives "1,000,000" and the currency, while
    // 0 leaves the title without a unit.
    const QString unit = "1" + QString(",000").repeated(scale) + " " + Session().TamParaBr;
    const QString caption = title + (scale > 0 ? " ( " + unit + " )" : "");
    // The paper names the period too, unless the user has given it a title. A window named otherwise than its program
    // still offers the program's name until then.
    const QString typed = FindComponent("Baslik")->Text();
    if (typed.isEmpty() || typed == GetCaption() || typed == programTitle_)
        SetReportTitle(caption);
    StartReport(std::move(work)).SetCaption(caption);
    // The field gets back what it held before the run. With the caption left in it, the next run
    // would take that for a title of the user's and could print the old period over new figures.
    SetReportTitle(typed);
}

QString TStatementForm::PreviousCompanyOf(const PreviousCompany& typed, bool run)
{
    // A zero character ends each part, so that "AB" with "C" and "A" with "BC" give different
    // digests. Only the digest stays in the window's cache, not the password.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString& part : {typed.name, typed.user, typed.password})
        digest.addData((part + QChar(0)).toUtf8());
    const bool again = digest.result() == previousTyped_;
    if (!again) {
        // Proving a password takes its time, so that leaving a field does not prove it anew.
        previousTyped_ = digest.result();
        // Both results are emptied first: a refusal then leaves no company from what was typed
        // before, and a success no old warning.
        previousCompany_.clear();
        previousRefusal_.clear();
        try {
            previousCompany_ = typed.Readable(KovPrgNo());
        } catch (const EKovrelWarning& refusal) {
            previousRefusal_ = refusal.Message;
        }
    }
    // Leaving a field with the same refused input stays silent, while a run repeats the stored
    // warning without a new check.
    if (!previousRefusal_.isEmpty() && (run || !again))
        Warn(previousRefusal_);
    return previousCompany_;
}

// The settings are selected by the member settingsTable_, as the parameter has been moved from by
// then. This works only while settingsTable_ is declared before settings_ in the class, since that
// order decides and not this list's.
TPeriodStatementForm::TPeriodStatementForm(const ProgramContext& context, PeriodKind kind, QString settingsTable,
                                           const QString& footnotes)
    : TStatementForm(context),
      kind_(kind),
      settingsTable_(std::move(settingsTable)),
      settings_(SelectRow("SELECT * FROM " + settingsTable_)),
      usualFootnotes_(QDir(Session().GetInstallation().ProgramDizini).filePath(footnotes)),
      HesapAdi(Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {OwnLanguage(), 708}}))
{
    const int companyYear = Session().GetSirketYili();
    const int startMonth = TavSettings().TavBasAy;
    // Only the two controls of this kind are made. The other two pointers stay null, so code that
    // uses them must look at the kind first.
    if (kind_ == PeriodKind::Month) {
        Yil_kodu = &Add<TKovrelYilKodu>("Yil_kodu");
        Ay_kodu = &Add<TKovrelAyKodu>("Ay_kodu");
        Yil_kodu->SetText(QString::number(companyYear));
    } else {
        const MaliYil year = RaporMaliYili(companyYear, startMonth);
        Trh__1 = &Add<TDateEdit>("Trh__1", year.baslangic);
        Trh__2 = &Add<TDateEdit>("Trh__2", year.bitis);
    }
    DuzDegerCB.SetVisible(QString("BFIN").contains(Session().DovizliTavelmorVar));
    DuzDegerCB.SetChecked(QString("IB").contains(Session().DovizliTavelmorVar));
    dbpassword.SetHint(msg::OncekiSirketSifresiIpucu);
    // The stored row must come after the defaults that it overwrites and before the test for an
    // empty footnote path. A path saved empty therefore comes back as the usual file.
    LoadSettings();
    if (dipnot.Text().trimmed().isEmpty())
        dipnot.SetText(usualFootnotes_);
}

void TPeriodStatementForm::LoadSettings()
{
    if (!settings_)
        return;
    OncekiSirket.SetText(settings_["ONCEKIDONEM"].AsString());
    dbuser.SetText(settings_["DBUSER"].AsString());
    dbpassword.SetText(UnprotectText(settings_["DBPASSWORD"].AsString()));
    dipnot.SetText(settings_["DIPNOT"].AsString());
    if (!Session().Ver302())
        olcek.SetItemIndex(settings_["OLCU"].AsInteger());
    // A window by dates ignores the stored month and stays on the fiscal year that the constructor
    // set.
    if (kind_ != PeriodKind::Month)
        return;
    Ay_kodu->SetKeptMonth(settings_["AY"].AsString().rightJustified(2, u'0'));
    // With this parameter on, the company's year from the constructor stays, and only the month
    // comes from the stored row.
    if (!GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
        Yil_kodu->SetText(settings_["YIL"].AsString());
}

std::optional<StatementPeriod> TPeriodStatementForm::KeptPeriod() const
{
    // The fields count as they stand, run or not. Incomplete ones give nothing, and SaveSettings
    // then leaves the stored row untouched.
    if (kind_ == PeriodKind::Month)
        return ReadPeriod(true);
    // The window by the month opens on what is kept: a window by dates opened and closed, or closed on dates that it
    // never ran, would turn that window to another month. What is kept is read again, as that window may have been
    // closed on another month since this one opened.
    if (lastRun_)
        return lastRun_;
    if (const DbRow kept = SelectRow("SELECT AY, YIL FROM " + settingsTable_))
        return StatementPeriod::Month(kept["YIL"].AsInteger(), kept["AY"].AsInteger(), true);
    const QDate today = Today();
    return StatementPeriod::Month(today.year(), LocalizationConvert::DateToDBMonth(today), true);
}

void TPeriodStatementForm::SaveSettings(const Params& own)
{
    // KeptPeriod may query the database, so it stands inside the try as well: its failure, like
    // one of the write, ends in the log.
    try {
        const std::optional<StatementPeriod> period = KeptPeriod();
        if (!period)
            return;
        // Without a database login the password is the user's own in that company, and this one row is read into
        // every user's window: it is kept only for a login's.
        const QString password = dbuser.Text().trimmed().isEmpty() ? QString() : ProtectText(dbpassword.Text());
        SaveStatementSettings(settingsTable_, own + Params{{"AY", period->month},
                                                           {"YIL", period->year},
                                                           {"ONCEKIDONEM", OncekiSirket.Text()},
                                                           {"DBUSER", dbuser.Text()},
                                                           {"DBPASSWORD", password},
                                                           {"DIPNOT", dipnot.Text()},
                                                           {"OLCU", olcek.ItemIndex()}});
    } catch (const std::exception& error) {
        qWarning("%s was not saved: %s", qPrintable(settingsTable_), error.what());
    }
}

void TPeriodStatementForm::LayOutStatement(const LayoutItems& choices, const LayoutItems& boxes,
                                           const LayoutItems& more)
{
    // Only the chosen branch is evaluated, which keeps the null pointers of the other kind from
    // being dereferenced.
    const LayoutItem period = kind_ == PeriodKind::Month ? LayoutItem(Row{Field{1428, *Yil_kodu}, Field{529, *Ay_kodu}})
                                                         : LayoutItem(Field{700, *Trh__1, *Trh__2});
    LayoutItems allChoices{OzetAyrintili, HesapAdi};
    allChoices.insert(allChoices.end(), choices.begin(), choices.end());
    LayOutCriteria(
        {period, Row(allChoices), olcek, Column(boxes), chbIslemGormemis, cbkapanisFis, cbAyKapanisFis, DuzDegerCB});

    LayoutItems second{Field{1245, OncekiSirket}, Field{1246, dbuser}, Field{1247, dbpassword},
                       Field{816, dipnot},        cbProjeKirilimi,     Field{1894, nedtProje}};
    second.insert(second.end(), more.begin(), more.end());
    second.push_back(Stretch{});
    AddReportPage(TabSheet1);
    Form(second).AttachTo(TabSheet1);
}

std::optional<StatementPeriod> TPeriodStatementForm::ReadPeriod(bool cumulative) const
{
    if (kind_ == PeriodKind::Dates) {
        const auto empty = [](const TDateEdit* date) {
            // Separators and blanks do not count as input: "__.__.____" is stripped to nothing.
            return date->Text().remove(QRegularExpression("[ ./_]")).isEmpty();
        };
        // Both dates must be empty for this. With only one of them empty, the validity test below
        // decides.
        if (emptyDatesAreTheYear_ && empty(Trh__1) && empty(Trh__2)) {
            const int year = Session().GetSirketYili();
            return StatementPeriod::Dates(QDate(year, 1, 1), QDate(year, 12, 31));
        }
        if (!Trh__1->AsDate().isValid() || !Trh__2->AsDate().isValid())
            return std::nullopt;
        return StatementPeriod::Dates(Trh__1->AsDate(), Trh__2->AsDate());
    }
    // Text that is empty or no number becomes 0 and fails here, as month 13 does, before the
    // fields are asked for their codes.
    const int month = Ay_kodu->Text().toInt();
    if (month < 1 || month > 12 || Yil_kodu->Text().toInt() < 1)
        return std::nullopt;
    return StatementPeriod::Month(Yil_kodu->AsYearCode(), Ay_kodu->AsDBMonthCode(), cumulative);
}

std::optional<StatementOptions> TPeriodStatementForm::ReadOptions(bool cumulative)
{
    const std::optional<StatementPeriod> period = ReadPeriod(cumulative);
    if (!period)
        return std::nullopt;
    // By dates, this is what KeptPeriod prefers to the stored row, even when the previous company
    // is refused below.
    lastRun_ = period;
    StatementOptions options = CommonOptions(*period);
    // A refusal does not stop the run: the name stays empty and the options are still returned.
    options.previousCompany = PreviousCompanyOf({OncekiSirket.Text(), dbuser.Text(), dbpassword.Text()}, true);
    options.adjusted = DuzDegerCB.Checked();
    options.detailed = OzetAyrintili.ItemIndex() == 1;
    options.withUnmoved = chbIslemGormemis.Checked();
    // The second choice reverses the session's preference: in English it turns true into false and
    // gives the first names, in Turkish false into true. This replaces the value from
    // CommonOptions.
    options.otherNames = PrefersOtherNames() != (HesapAdi.ItemIndex() == 1);
    options.KapanisFisHaric = cbkapanisFis.Checked();
    options.AyKapanisFisHaric = cbAyKapanisFis.Checked();
    options.footnoteFile = dipnot.Text().trimmed();
    return options;
}

// A month's title takes year and month from the fields and not from `period`, so it must be built
// before they change. Fields "2024" and "3" give "2024-03".
QString TPeriodStatementForm::Title(const StatementPeriod& period, Message statement) const
{
    using LocalizationConvert::DateToLocalStr;
    const QString when =
        period.IsDateRange()
            ? " ( " + DateToLocalStr(period.first) + " - " + DateToLocalStr(period.last) + " )  Tarihleri Arası İşletme"
            : Yil_kodu->Text() + "-" + Ay_kodu->Text().rightJustified(2, u'0') + " " + msg::AyiIsletme.Text();
    return when + " " + Message(OzetAyrintili.ItemIndex() == 1 ? 805 : 804).Text() + " " + statement.Text();
}

} // namespace tavelmor
