/*
 * Builds the from and to edits of a report's parameters and decides which codes they accept. A
 * CodeKind carries the lookup, the check and the message for one kind of code, and the functions
 * that make one differ mainly in these. TCodeRange makes its two edits when it is loaded and hangs
 * CheckCode on their exits, so a code is tested as the user leaves it and not when the value is
 * read. TProjeRehber puts such a range of projects beside a break-down box and can word the range
 * as SQL.
 */
#include "ledger/reports/range_fields.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KodListedeYok{14240};
constexpr Message HesapPlanindaYok{14241};
constexpr Message MuavinHesapDegil{14242};
constexpr Message ReferansKoduYok{14243};
constexpr Message ProjeKoduYok{14244};
} // namespace msg

constexpr int kAccountCodeLength = 35;
constexpr int kBoundWidth = 14;

// Without mustExist the kind has a lookup but no check, so any text passes and the message is
// never shown.
CodeKind CheckedIf(bool mustExist, const LookupRequest& lookup, Message refused)
{
    CodeKind kind = mustExist ? ExistingCodes(lookup) : CodeKind{lookup};
    kind.refused = refused;
    return kind;
}

} // namespace

CodeKind ExistingCodes(const LookupRequest& lookup, int maxLength)
{
    // The first lookup column is the one compared, so a lookup has to list its code column first.
    // The restriction applies too: a code outside it counts as missing.
    const Conditions rows = Conditions().Add(lookup.Restriction).Add(lookup.Columns.front().FieldName + " = :aranan");
    // The check outlives this call, so it holds its own copies of the lookup and the statement.
    const auto exists = [lookup, sql = "SELECT 1 FROM " + lookup.Table + " WHERE " + rows.Sql()](QString& code) {
        return Exists(sql, lookup.Parameters + Params{{"aranan", code}});
    };
    return {.lookup = lookup, .check = exists, .maxLength = maxLength, .refused = msg::KodListedeYok};
}

CodeKind AccountCodes(bool mustExist, const QString& restriction)
{
    // The check on the table is copied into the new check before being replaced by it, so the new
    // one can still ask the chart.
    CodeKind kind = ExistingCodes(AccountLookup(restriction), kAccountCodeLength);
    // A code with its "-" that the levels no longer write still names an account that the chart holds under it, as
    // one opened before the levels were changed: the chart is asked, whether or not the range needs the account.
    kind.check = [mustExist, exists = kind.check](QString& code) {
        if (HesapKoduFormatla(code))
            return !mustExist || exists(code);
        // A code that neither fits the levels nor has a "-" is refused without asking the chart.
        return code.contains(u'-') && exists(code);
    };
    kind.refused = restriction.isEmpty() ? msg::HesapPlanindaYok : msg::MuavinHesapDegil;
    return kind;
}

CodeKind ReferenceCodes(bool mustExist)
{
    return CheckedIf(
        mustExist,
        {.Table = "TAVAREF", .Columns = {{"GRUP_KOD", 630}, {"GRUP_ISIM", 540}}, .Title = "Referans Rehberi"},
        msg::ReferansKoduYok);
}

CodeKind ProjectCodes(bool mustExist)
{
    return CheckedIf(mustExist,
                     {.Table = "PROJE", .Columns = {{"PROJE_KODU", -1851}, {"PROJE_ACIKLAMA", -201}}, .Title = -2144},
                     msg::ProjeKoduYok);
}

bool KeepsTransactionTypes()
{
    return IsVersionAtLeast(9, 0, 39) && Session().OtomatikIslemTipi;
}

LookupRequest TransactionTypesLookup()
{
    LookupRequest lookup = TransactionTypeLookup();
    lookup.Title = 3007;
    lookup.MultipleChoice = true;
    return lookup;
}

TCodeRange::TCodeRange(CodeKind kind, QString firstName, QString lastName)
    : kind_(std::move(kind)), firstName_(std::move(firstName)), lastName_(std::move(lastName))
{
}

void TCodeRange::Loaded()
{
    // First and Last are null until this has run, so the range can be neither read, set nor
    // enabled before it.
    TFrame::Loaded();
    LayoutItems row;
    First = &AddBound(firstName_.isEmpty() ? Name() + "__1" : firstName_, row);
    Last = &AddBound(lastName_.isEmpty() ? Name() + "__2" : lastName_, row);
    row.push_back(Stretch{});
    Row(row).AttachTo(*this);

    // Passing through an unchanged bound must not undo the other, also where a draft wrote both.
    const auto entered = std::make_shared<QString>();
    // Both handlers hold the same text through the shared pointer: the entry handler writes it and
    // the exit handler compares with it.
    First->OnEnter += [this, entered] { *entered = First->Text(); };
    First->OnExit += [this, entered] {
        // The check runs first because it may rewrite the code, and the comparison needs the form
        // that stays in the edit. With 120 to 130, changing the first bound to 150 makes the last
        // 150 as well; emptying the first empties the last.
        if (CheckCode(*First, kind_) && kind_.copiesFirst && *entered != First->Text())
            Last->SetText(First->Text());
    };
    Last->OnExit += [this] { CheckCode(*Last, kind_); };
}

TKovEdit& TCodeRange::AddBound(const QString& name, LayoutItems& row)
{
    auto& edit = Add<TKovEdit>(name, {.MaxLength = kind_.maxLength, .Width = kBoundWidth});
    row.push_back(edit);
    if (!kind_.lookup.Table.isEmpty())
        row.push_back(LookupButton{edit, kind_.lookup});
    return edit;
}

bool CheckCode(TKovEdit& edit, const CodeKind& kind)
{
    QString code = edit.Text().trimmed();
    if (!code.isEmpty() && kind.check && !kind.check(code)) {
        // The code stays to be corrected, and the user is told why; emptied, it lets the focus go.
        if (kind.refused.number != 0)
            Warn(kind.refused.Format(code));
        edit.SetFocus();
        edit.SelectAll();
        return false;
    }
    // Written back even without a check, so that the edit shows the trimmed code.
    edit.SetText(code);
    return true;
}

CodeRange TCodeRange::Value() const
{
    return {First->Text().trimmed(), Last->Text().trimmed()};
}

void TCodeRange::SetValue(const CodeRange& range)
{
    First->SetText(range.first);
    Last->SetText(range.last);
}

void TCodeRange::SetEnabled(bool enabled)
{
    TFrame::SetEnabled(enabled);
    First->SetEnabled(enabled);
    Last->SetEnabled(enabled);
}

void TCodeRange::RefuseSilently()
{
    // CheckCode takes a message numbered zero as nothing to tell. The exit handlers read kind_
    // through the frame, so this also works after loading.
    kind_.refused = {};
}

TProjeRehber::TProjeRehber()
{
    Row{Field{-1851, Projeler}, chkproje, Stretch{}}.AttachTo(*this);
}

void TProjeRehber::Loaded()
{
    TFrame::Loaded();
    SetVisible(Session().ProjeUygulamasi);
}

CodeRange TProjeRehber::Range() const
{
    return Projeler.Value();
}

bool TProjeRehber::KirilimYap() const
{
    return chkproje.Checked();
}

bool TProjeRehber::KisitVar() const
{
    return !Range().IsEmpty();
}

QString TProjeRehber::SqlKisit(const QString& table) const
{
    // The values go in as quoted literals, since the caller gets a text alone and no parameters.
    // Table P with A01 to A99 gives ( P.PROJE_KODU >= 'A01' AND P.PROJE_KODU <= 'A99').
    const QString column = table.isEmpty() ? "PROJE_KODU" : table + ".PROJE_KODU";
    const CodeRange range = Range();
    QStringList bounds;
    if (!range.first.isEmpty())
        bounds << column + " >= " + SQLQuotedStr(range.first);
    if (!range.last.isEmpty())
        bounds << column + " <= " + SQLQuotedStr(range.last);
    // In brackets, so that a caller may join it with OR.
    return bounds.isEmpty() ? QString() : "( " + bounds.join(" AND ") + ")";
}

void TProjeRehber::SetKirilimEnable(bool offered)
{
    chkproje.SetVisible(offered);
    // Cleared when shown as well as when hidden, so a box out of sight cannot leave the break-down
    // on.
    chkproje.SetChecked(false);
}

} // namespace tavelmor
