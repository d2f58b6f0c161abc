// The voucher window's header page: drawing a number, opening a stored voucher, cancelling it.

#include "core/db/connection.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exception_engine.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/day_dialog.h"
#include "ledger/vouchers/voucher_copier.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/message_box.h"

#include <QScopedValueRollback>

namespace tavelmor {

using namespace LocalizationConvert;

namespace {

namespace msg {
constexpr Message IslemTamamlandi{657};
constexpr Message FisSilinsinMi{699};
constexpr Message NumaraGecersiz{925};
constexpr Message FisSilinemedi{931};
constexpr Message DeftereBasilmis{1347};
constexpr Message BaskaSubede{1370};
constexpr Message FisDegisti{3458};
} // namespace msg

constexpr int kNumberLength = 15;

QString OfLedger(Ledger ledger)
{
    return QString(ledger == Ledger::Ifrs ? " %1 = 'U' " : " COALESCE(%1, '') <> 'U' ").arg(spare::tavmas::Defter);
}

/// A branch that keeps its own books works on its own vouchers only, even where it sees others.
QString OfOwnBranch()
{
    return Session().SubeliTavelmor ? " AND" + Session().WhereXValue() : QString();
}

bool IsNumberText(const QString& text)
{
    return std::ranges::all_of(text, [](QChar c) { return c == ' ' || (c >= '0' && c <= '9'); });
}

} // namespace

void TTavYevForm::SetUpHeader()
{
    dayBased_ = TavSettings().Is("GUNBAZFISNO");
    TavMas_Inq.AfterUpdateOpr = auNone;
    TavMas_Inq.AfterInsert += [this] { ForgetVoucher(); };
    TavMas_Inq.BeforePost += [this] { TavMas_InqBeforePost(); };
    TavMas_Inq.AfterPost += [this] { TavMas_InqAfterPost(); };
    TavMas_Inq.BeforeDelete += [this] { TavMas_InqBeforeDelete(); };
    tavmas_ds.OnDataChange += [this](TField* field) {
        if (!field && TavMas_Inq.State() == dsBrowse)
            ShowStoredHeader();
    };

    OnUserMove(yilkodu.OnExit, &TTavYevForm::yilkoduExit);
    OnUserMove(aykodu.OnExit, &TTavYevForm::aykoduExit);
    OnUserMove(MAS_FISNO.OnExit, &TTavYevForm::MAS_FISNOExit);
    OnUserMove(gun.OnExit, &TTavYevForm::gunExit);
    yilkodu.OnKeyDown += [this](KeyStroke& key) { yilkoduKeyDown(key); };
    aykodu.OnKeyDown += [this](KeyStroke& key) { aykoduKeyDown(key); };
    MAS_FISNO.OnKeyDown += [this](KeyStroke& key) { MAS_FISNOKeyDown(key); };
    GenelGolge_text.OnEnter += [this] {
        // A refused page gives the focus back to where it came from, which is here: the header is asked first, so that
        // a refusal is told once and the focus waits on the date, to be corrected or left. A header's save refused
        // within the change of page, as one that waits for the month's numbers, gives it back here before it ends:
        // that return is let be, for it would change the page again without end.
        if (enteringLines_)
            return;
        const QScopedValueRollback entering(enteringLines_, true);
        bool moved = false;
        try {
            moved = MayLeaveHeader() && YevPageControl.SelectPage(YevSheet2);
        } catch (...) {
            PlaceFocus(gun.Enabled() ? gun : MAS_FISNO);
            throw;
        }
        if (!moved)
            PlaceFocus(gun.Enabled() ? gun : MAS_FISNO);
    };
    FisIptalbtn.OnClick += [this] { FisIptalbtnClick(); };
    btnDenetle.OnClick += [this] { btnDenetleClick(); };
    YeniFis.OnClick += [this] { YeniFisClick(); };

    ShowDate(Session().GetEntegrasyonTarihi());
    ForgetVoucher();
}

Period TTavYevForm::TypedPeriod() const
{
    return {yilkodu.AsYearCode(), aykodu.AsDBMonthCode()};
}

QDate TTavYevForm::DateOfDay(int day) const
{
    return EnCodeToLocalDate(yilkodu.Text(), aykodu.Text(), QString::number(day));
}

void TTavYevForm::ShowDate(QDate date)
{
    yilkodu.SetDateValue(date);
    aykodu.SetDateValue(date);
    date_ = aykodu.DateValue();
    gun.SetText(GetLocalDayFromDateTime(date_));
    SabitTarih.SetCaption(
        LocalizationTavelmor::GetYilAyTextForCulture(yilkodu.AsTextYearCode(), aykodu.AsTextMonthCode()));
}

bool TTavYevForm::IsStoppingTheWait()
{
    if (ActiveControl() != &btnIptal)
        return false;
    headerExitLetBe_ = true;
    return true;
}

void TTavYevForm::ShowVoucherInHeader()
{
    // A period or number typed and let be would otherwise stand over a voucher of another one, which the lines and
    // the header would then be saved to unseen.
    if (key_.number.isEmpty() || !date_.isValid())
        return;
    // The period edits name the voucher, as when it was opened, even one whose lines are dated outside its month.
    const QDate date = date_;
    ShowDate(Period::Of(date) == key_.period ? date : SameDayIn(key_.period, date));
    date_ = date;
    MAS_FISNO.SetText(key_.number);
}

void TTavYevForm::yilkoduExit()
{
    if (IsStoppingTheWait())
        return;
    if (IsIfrs())
        aykoduExit();
    else
        DrawNumber(false);
}

void TTavYevForm::aykoduExit()
{
    if (IsStoppingTheWait())
        return;
    // The month edit refuses a month that is not 1 to 12 by itself, after this handler, bringing the last one back and
    // keeping the focus; drawing a number for it would send the focus to the year, whose exit could never succeed.
    if (!LocalizationConvert::IsFarsiMonth(aykodu.Text().trimmed()))
        return;
    // A link names its voucher next, so the day of a new one is of no interest.
    if (dayBased_ && !fillingFromLink_)
        AskDay();
    DrawNumber(dayBased_);
}

void TTavYevForm::yilkoduKeyDown(KeyStroke& key)
{
    // The year is the header's first field: going back from it would come round to the header's end, which turns to
    // the lines of the number just drawn, unseen, and leaves the header behind. Leaving the year gives the focus to the
    // month instead. While a step waits, the way back leads to its İptal, as from the lines' first field.
    if (key.Is(Qt::Key_Tab, Qt::ShiftModifier) && !btnIptal.Visible()) {
        key.Handled = true;
        aykodu.SetFocus();
        return;
    }
    aykoduKeyDown(key);
}

void TTavYevForm::aykoduKeyDown(KeyStroke& key)
{
    if (!key.Is(Qt::Key_F9))
        return;
    key.Handled = true;
    dayBased_ = true;
    aykoduExit();
    PlaceFocus(MAS_FISNO);
}

void TTavYevForm::AskDay()
{
    const QDate first = DateOfDay(1);
    ShowDate(GunTarihOku(first.isValid() ? DateOfDay(std::min(aykodu.AsTextDayCode(), GetLastDayOfMonth(first)))
                                         : Session().GetEntegrasyonTarihi()));
}

void TTavYevForm::OpenHeaders(Period period)
{
    TavMas_Inq.Close();
    TavMas_Inq.SetSQL("SELECT * FROM TAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND" + OfLedger(ledger_) +
                          OfOwnBranch(),
                      {{"yil", period.year}, {"ay", period.month}});
    TavMas_Inq.Open();
}

void TTavYevForm::DrawNumber(bool byDay, bool keepTyped)
{
    const QDate first = DateOfDay(1);
    if (!first.isValid()) {
        PlaceFocus(yilkodu);
        Abort();
    }
    SaveChangedHeader();
    ShowDate(DateOfDay(std::min(aykodu.AsTextDayCode(), GetLastDayOfMonth(first))));

    // Offices count under their own prefixes only where the numbers go per branch or each keeps its own books;
    // otherwise every office counts on from the head office's.
    NumberScheme scheme = Session().SubeliTavelmor || TavSettings().Is(spare::tavaprm::SubeBazindaFisNo)
                              ? NumberScheme::Current()
                              : NumberScheme::OfBranch(Session().MerkezKodu);
    scheme.prefixed = true;
    scheme.dayBased = byDay;
    const VoucherKey next{TypedPeriod(), GetNextMasFisNo(TypedPeriod(), date_, scheme)};
    const VoucherKey last{next.period, FisNoArttir(next.number, -1)};
    const QDate lastDate = VoucherDate(last);
    FisNoEdit.SetText(last.number);
    TarihEdit.SetText(lastDate.isValid() ? DateToLocalStr(lastDate) : QString());
    // Reading the period's headers anew starts an empty one: what was typed into a header that is not stored yet
    // goes with it to the new number, as to a number typed in its place.
    std::vector<std::pair<const char*, Variant>> typed;
    if (keepTyped && TavMas_Inq.Active() && TavMas_Inq.State() == dsInsert) {
        for (const char* column : {"FISTIP", "MASACIK1", "MASACIK2", "MASACIK3"})
            typed.emplace_back(column, TavMas_Inq[column].Value());
    }
    OpenHeaders(next.period);
    NewTavmasRecord(next);
    for (const auto& [column, value] : typed) {
        if (!value.IsEmpty())
            TavMas_Inq[column] = value;
    }
}

void TTavYevForm::NewTavmasRecord(const VoucherKey& key)
{
    // What was typed into a header that is not stored yet stays with it under another number.
    if (TavMas_Inq.State() != dsInsert)
        TavMas_Inq.Insert();
    key_ = key;
    TavMas_Inq["YIL_KODU"] = key.period.year;
    TavMas_Inq["AY_KODU"] = key.period.month;
    TavMas_Inq["MAS_FISNO"] = key.number;
    TavMas_Inq["SUBE_KODU"] = Session().GetSubeKodu();
    if (TavMas_Inq["FISTIP"].Value().IsEmpty())
        TavMas_Inq["FISTIP"] = VoucherType::Journal;
    MAS_FISNO.SetText(key.number);
    gun.SetEnabled(true);
}

void TTavYevForm::SaveChangedHeader()
{
    // Reading the headers anew, or another one, would drop the change without a word.
    if (stored_ && TavMas_Inq.State() == dsEdit)
        TavMas_Inq.Post();
}

void TTavYevForm::ForgetVoucher()
{
    ++vouchersLeft_;
    TavFis_Inq.Close();
    key_ = {};
    stored_ = linked_ = protected_ = false;
    headerAsRead_.clear();
    vatByRate_ = {};
    nextVatLine_.reset();
    repeatedDescription_.clear();
    previousAmount_ = 0;
    ToplamMiktarDovizAyarla();
    MAS_FISNO.Clear();
    gun.SetEnabled(false);
    FisIptalbtn.SetEnabled(false);
    btnDenetle.SetVisible(false);
    for (Control* edit : std::initializer_list<Control*>{&FISTIP, &MASACIK1, &MASACIK2, &MASACIK3})
        edit->SetEnabled(true);
}

void TTavYevForm::ClearHeader()
{
    OpenHeaders(TypedPeriod());
    FisNoEdit.Clear();
    TarihEdit.Clear();
    PlaceFocus(aykodu);
}

void TTavYevForm::MAS_FISNOExit()
{
    if (ActiveControl() == &aykodu || ActiveControl() == &yilkodu || IsStoppingTheWait())
        return;
    const QString typed = MAS_FISNO.Text().remove(' ');
    if (!IsNumberText(typed)) {
        Tell(msg::NumaraGecersiz);
        PlaceFocus(MAS_FISNO);
    } else if (typed.isEmpty()) {
        DrawNumber(dayBased_);
    } else if (!OpenVoucher({TypedPeriod(), typed.rightJustified(kNumberLength, '0')}) && !aykodu.Focused()) {
        PlaceFocus(MAS_FISNO);
        MAS_FISNO.SelectAll();
    }
}

void TTavYevForm::MAS_FISNOKeyDown(KeyStroke& key)
{
    if (!key.Is(Qt::Key_PageUp, Qt::ControlModifier) || !IsNumberText(MAS_FISNO.Text()))
        return;
    key.Handled = true;
    const QString highest =
        SelectValue("SELECT MAX(MAS_FISNO) FROM TAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO <= :fisno",
                    VoucherKey{TypedPeriod(), MAS_FISNO.Text() + "999999"}.ToParams())
            .AsString();
    MAS_FISNO.SetText(highest.isEmpty() ? QString() : FisNoArttir(highest));
    if (!highest.isEmpty())
        SelectNext();
}

bool TTavYevForm::OpenVoucher(const VoucherKey& key)
{
    MAS_FISNO.SetText(key.number);
    if (stored_ && key == key_)
        return true;
    SaveChangedHeader();
    if (!TavMas_Inq.Active() || key.period != key_.period)
        OpenHeaders(key.period);
    if (!VoucherExists(key)) {
        NewTavmasRecord(key);
        return true;
    }

    MAS_FISNO.SetText(key.number);
    const DbRow header = SelectRow(QString("SELECT * FROM TAVMAS") + kWhereHeader + OfOwnBranch(), key.ToParams());
    if (!header) {
        Tell({key.number + ' ' + msg::BaskaSubede.Text(), msg::BaskaSubede});
        return false;
    }
    if ((header[spare::tavmas::Defter] == "U") != IsIfrs() || (IsIfrs() && !UfrsFisDovizKontrol(key)))
        return false;
    const bool inJournalBook = header["RES_YEVM_NO"].AsInteger() >= 1 || header["IAS_RES_YEVM_NO"].AsInteger() >= 1;
    if (inJournalBook && !ImportDataFlag() && !Ask(msg::DeftereBasilmis)) {
        ShowDate(Session().GetEntegrasyonTarihi());
        ClearHeader();
        return false;
    }
    return TavMas_Inq.FindKey({key.period.month, key.number, key.period.year});
}

void TTavYevForm::ShowStoredHeader()
{
    const VoucherKey key{{TavMas_Inq["YIL_KODU"].AsInteger(), TavMas_Inq["AY_KODU"].AsInteger()},
                         TavMas_Inq["MAS_FISNO"].AsString()};
    if (key != key_)
        ForgetVoucher();
    if (key.number.isEmpty())
        return;
    key_ = key;
    stored_ = true;
    if (headerAsRead_.isEmpty()) {
        headerAsRead_ = StoredHeader();
        inJournalBookAsRead_ = StoredInJournalBook();
        ToplamMiktarDovizAyarla();
    }
    linked_ = !IsIfrs() && IsLinkedVoucher(key);
    protected_ = linked_ && !MayTouchLinkedVouchers(Access::Change);

    // The period edits must go on naming the voucher, even one whose lines are dated outside its month.
    const QDate date = VoucherDate(key);
    if (date.isValid() && Period::Of(date) == key.period)
        ShowDate(date);
    if (date.isValid())
        date_ = date;
    MAS_FISNO.SetText(key.number);
    gun.SetEnabled(false);
    FisIptalbtn.SetEnabled(true);
    for (Control* edit : std::initializer_list<Control*>{&FISTIP, &MASACIK1, &MASACIK2, &MASACIK3})
        edit->SetEnabled(!protected_);
    ShowAuditMark();
}

void TTavYevForm::ShowAuditMark()
{
    const bool audited = TavMas_Inq[spare::tavmas::Denetim].AsString() != "H";
    btnDenetle.SetVisible(GetPrgParamBool("TAVELMOR", "DOGRUDANAKTARIMDENETLE") && IsVersionAtLeast(5, 0, 12));
    btnDenetle.SetCaption(audited ? "Belge denetlenmiştir" : "Belge denetlenmemiştir");
    btnDenetle.SetEnabled(!audited);
}

void TTavYevForm::btnDenetleClick()
{
    // From the disabled button the focus would go on to the year, whose exit starts another voucher.
    PlaceFocus(MAS_FISNO);
    const bool editing = TavMas_Inq.State() == dsEdit;
    const Variant before = TavMas_Inq[spare::tavmas::Denetim].Value();
    TavMas_Inq[spare::tavmas::Denetim] = "E";
    try {
        TavMas_Inq.Post();
    } catch (...) {
        // A save that waits for the month's numbers keeps the mark, and stores it once they are free. One refused, as
        // while another step waits for them, leaves the header as it was, with what was typed in it.
        if (!run_.Running() || !WaitsFor(NumbersStep::SaveHeader)) {
            if (editing)
                TavMas_Inq[spare::tavmas::Denetim] = before;
            else
                TavMas_Inq.Cancel();
        }
        throw;
    }
    ShowAuditMark();
}

void TTavYevForm::gunExit()
{
    if (IsStoppingTheWait())
        return;
    bool isNumber = false;
    const QDate date = DateOfDay(gun.Text().toInt(&isNumber));
    if (!isNumber)
        gun.SetText("00");
    if (date.isValid()) {
        ShowDate(date);
    } else {
        PlaceFocus(gun);
        gun.SelectAll();
    }
}

LookupRequest TTavYevForm::VoucherLookup() const
{
    const Period period = TypedPeriod();
    LookupRequest request{.Table = R"((SELECT M.*, (SELECT MIN(F.TARIH) FROM TAVFIS F WHERE F.YIL_KODU = M.YIL_KODU
                                                    AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO) AS TARIH
                                       FROM TAVMAS M
                                       WHERE EXISTS (SELECT 1 FROM TAVFIS F WHERE F.YIL_KODU = M.YIL_KODU
                                                       AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO)) FISLER)",
                          .Columns = {{"MAS_FISNO", 651}, {"TARIH", 533, ftDate}, {"MASACIK1", 541}},
                          .Title = 652,
                          .Restriction = "YIL_KODU = :yil AND AY_KODU = :ay AND" + OfLedger(ledger_) + OfOwnBranch(),
                          .Parameters = {{"yil", period.year}, {"ay", period.month}}};
    if (IsIfrs())
        request.Columns.push_back({"MASACIK3", 1813});
    return request;
}

void TTavYevForm::YeniFisClick()
{
    if (MayLeaveVoucher(true))
        StartNextVoucher();
}

void TTavYevForm::StartNextVoucher()
{
    ShowHeaderPage();
    DrawNumber(dayBased_, false);
    MAS_FISNO.SelectAll();
}

void TTavYevForm::TavMas_InqBeforePost()
{
    if (!stored_)
        Abort();
    RequireVoucherChange({.key = key_, .access = Access::Change, .ledger = ledger_});
    // The query writes the header by its key, into this transaction, which holds the header until it is written.
    DBBeginTrans();
    bool free = false;
    try {
        // As a line's save: the e-ledger is read again once the month's numbers are held, so that a month produced
        // while the window waited for them is refused; where another station's work holds them, the header waits for
        // it beside the window's work.
        free = HoldNumbersIfFree();
        if (free) {
            if (const std::optional<VoucherRefusal> refusal =
                    ELedgerRefusal(ledger_, VoucherDate(key_), LineBranches({key_, Access::Change})))
                RaiseWarning(refusal->reason);
            RequireVoucherAsRead();
        }
    } catch (...) {
        DBRollBackTransAndRethrow();
    }
    if (!free) {
        DBRollBackTrans();
        WaitForNumbers(
            NumbersStep::SaveHeader, [this, shown = ShownVoucher()] { SaveHeaderAgain(shown); }, MASACIK1);
    }
}

void TTavYevForm::SaveHeaderAgain(const VoucherShown& shown)
{
    if (!StillShows(shown) || TavMas_Inq.State() != dsEdit) {
        TellStepLeft();
        return;
    }
    TavMas_Inq.Post();
    ShowAuditMark();
}

TTavYevForm::VoucherShown TTavYevForm::ShownVoucher() const
{
    return {key_, vouchersLeft_};
}

bool TTavYevForm::StillShows(const VoucherShown& shown) const
{
    return stored_ && key_ == shown.key && vouchersLeft_ == shown.shown;
}

void TTavYevForm::TavMas_InqAfterPost()
{
    headerAsRead_ = StoredHeader();
    inJournalBookAsRead_ = StoredInJournalBook();
    DBCommitTrans();
}

void TTavYevForm::TavMas_InqBeforeDelete()
{
    // Another station's renumbering holds the month's headers, which the checks read as they hold them: the deletion
    // waits for it beside the window's work, and is taken then without a second question.
    WaitWhileNumbersHeld(
        [this, shown = ShownVoucher(), state = TavMas_Inq.State()] {
            // A header typed in meanwhile is not deleted over what was typed, which the query would let be unsaid; one
            // whose change was to go with it goes so.
            if (!StillShows(shown) || TavMas_Inq.State() != state) {
                TellStepLeft();
                return;
            }
            const QScopedValueRollback asked(TavMas_Inq.DeleteWarning, false);
            TavMas_Inq.DeleteAsStored();
        },
        MAS_FISNO);
    RequireVoucherAsRead();
    RequireVoucherChange({.key = key_, .access = Access::Delete, .ledger = ledger_});
    DeleteWholeVoucher(
        [this] { DeleteVoucher(key_, {.ifrs = IsIfrs(), .requireAsRead = [this] { RequireVoucherAsRead(); }}); },
        MAS_FISNO, [this] { ClearHeader(); });
    // The row is gone, and with it what the query was about to do.
    Abort();
}

QString TTavYevForm::StoredHeader() const
{
    return SelectValue(QString("SELECT md5(CAST(H AS text)) FROM TBLTAVMAS H") + kWhereHeader, key_.ToParams())
        .AsString();
}

namespace {

/// A voucher that the official journal book printed carries its entry number, in one ledger or the other.
constexpr const char* kInJournalBook = "(COALESCE(RES_YEVM_NO, 0) >= 1 OR COALESCE(IAS_RES_YEVM_NO, 0) >= 1)";

} // namespace

bool TTavYevForm::StoredInJournalBook() const
{
    return Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "AND " + kInJournalBook, key_.ToParams());
}

void TTavYevForm::RequireJournalBookAsRead()
{
    if (!stored_ || inJournalBookAsRead_)
        return;
    // The header is held by its key, which waits for a print under way, and then read as the print left it.
    const QString sql =
        QString("SELECT %1 AS INBOOK FROM TBLTAVMAS").arg(kInJournalBook) + kWhereHeader + "FOR NO KEY UPDATE";
    if (!SelectValue(sql, key_.ToParams()).AsBool())
        return;
    CallLater([this] { ForgetChangedVoucher(); });
    RaiseWarning(msg::FisDegisti);
}

namespace {

/// A number for the version of a line row, which changes with every write of the row.
constexpr const char* kLineVersion = "hashtextextended(CAST(F.ctid AS text) || ' ' || CAST(F.xmin AS text), 0)";

qint64 VersionsOf(const std::map<int, LineAsRead>& lines)
{
    qint64 versions = 0;
    for (const auto& [number, line] : lines)
        versions ^= line.version;
    return versions;
}

} // namespace

std::map<int, LineAsRead> TTavYevForm::StoredLines(std::optional<int> only) const
{
    const QString sql = QString(R"(SELECT SIRA, md5(CAST(F AS text)) AS IMPRINT,
                                          COALESCE(KAYITYAPANKUL, '') || '|' || COALESCE(CAST(KAYITTARIHI AS text), '')
                                            AS WRITTEN,
                                          COALESCE(CAST(DUZELTMETARIHI AS text), '') AS CHANGED, %1 AS VERSION
                                   FROM TBLTAVFIS F)")
                            .arg(kLineVersion) +
                        kWhereLines + (only ? "AND SIRA = :sira" : "");
    std::map<int, LineAsRead> lines;
    for (const DbRow& row : Select(sql, key_.ToParams({{"sira", only}})))
        lines[row["SIRA"].AsInteger()] = {.imprint = row["IMPRINT"].AsString(),
                                          .written = row["WRITTEN"].AsString(),
                                          .changed = row["CHANGED"].AsString(),
                                          .version = row["VERSION"].AsInt64()};
    return lines;
}

/// Whether the voucher holds just the line rows that the window read, each unwritten since: one statement, which
/// reads no line to the program.
bool TTavYevForm::LinesUntouchedSinceRead() const
{
    const DbRow now = SelectRow(
        QString("SELECT COUNT(*) AS LINES, COALESCE(bit_xor(%1), 0) AS VERSIONS FROM TBLTAVFIS F").arg(kLineVersion) +
            kWhereLines,
        key_.ToParams());
    return now["LINES"].AsInt64() == qint64(linesAsRead_.size()) &&
           now["VERSIONS"].AsInt64() == VersionsOf(linesAsRead_);
}

bool TTavYevForm::IsVoucherAsRead(OthersLines others, HeaderHold hold)
{
    if (!stored_ || !Exists(QString("SELECT 1 FROM TBLTAVMAS H") + kWhereHeader +
                                "AND md5(CAST(H AS text)) = :imprint" + (hold == HeaderHold::Held ? " FOR UPDATE" : ""),
                            key_.ToParams({{"imprint", headerAsRead_}})))
        return false;
    if (others == OthersLines::Refused) {
        // Two headers may be alike in every column, as those of one import can be; their lines rarely are.
        const VoucherTotals now = VoucherTotals::Read(key_, ledger_);
        return now.amount.debit == totals_.amount.debit && now.amount.credit == totals_.amount.credit &&
               StoredLastLine() == lastLine_;
    }
    // Lines that nobody has written since they were read are as read, and a long voucher need not read them all
    // again for each line that is added to it.
    if (LinesUntouchedSinceRead())
        return true;
    // A line that moved here with a voucher of alike header differs from the one read, yet keeps the time of its
    // last change; a line saved meanwhile takes a new time and keeps who wrote it first.
    const std::map<int, LineAsRead> now = StoredLines();
    for (const auto& [number, read] : linesAsRead_) {
        const auto line = now.find(number);
        if (line == now.end())
            return false;
        if (line->second.imprint != read.imprint &&
            (line->second.changed == read.changed || line->second.written != read.written))
            return false;
    }
    // An import goes on from the lines as they stand now, as the window does after each line that it saves.
    if (ImportDataFlag()) {
        linesAsRead_ = now;
        lastLine_ = std::max(lastLine_, now.empty() ? 0 : now.rbegin()->first);
    }
    return true;
}

void TTavYevForm::RequireVoucherAsRead(OthersLines others, HeaderHold hold)
{
    if (IsVoucherAsRead(others, hold))
        return;
    CallLater([this] { ForgetChangedVoucher(); });
    RaiseWarning(msg::FisDegisti);
}

void TTavYevForm::ForgetChangedVoucher()
{
    if (TavMas_Inq.Editing())
        TavMas_Inq.Cancel();
    ShowHeaderPage();
    ClearHeader();
}

void TTavYevForm::FisIptalbtnClick()
{
    // As a deletion of the header: the question follows the wait.
    WaitWhileNumbersHeld(
        [this, shown = ShownVoucher()] {
            if (StillShows(shown))
                FisIptalbtnClick();
            else
                TellStepLeft();
        },
        FisIptalbtn);
    RequireVoucherAsRead();
    // Only the document lock comes before the question, and in the IFRS window the rights and the days too; the rest
    // answer a yes. Those asked are asked again with them, as another station may have taken the lock while the
    // question stood open.
    const VoucherChange change{.key = key_, .access = Access::Delete, .ledger = ledger_};
    if (IsIfrs())
        RequireVoucherRights(change);
    else
        RequireVoucherUnlocked(change);
    AskOrAbort(msg::FisSilinsinMi);
    RequireVoucherChange(change);
    DeleteWholeVoucher(
        [this] {
            try {
                DeleteVoucher(key_,
                              {.notify = true, .ifrs = IsIfrs(), .requireAsRead = [this] { RequireVoucherAsRead(); }});
            } catch (const Exception& error) {
                const Notice failure = FailureNotice(msg::FisSilinemedi, error);
                Exception raised({failure.text, failure.source});
                raised.Details = failure.details;
                throw raised;
            }
        },
        FisIptalbtn,
        [this] {
            ClearHeader();
            Tell(msg::IslemTamamlandi);
        });
}

VoucherType TTavYevForm::HeaderType() const
{
    return TavMas_Inq.Active() ? VoucherTypeOf(TavMas_Inq["FISTIP"].Value()) : VoucherType::Journal;
}

} // namespace tavelmor
