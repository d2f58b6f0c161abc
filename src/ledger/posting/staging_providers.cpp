/*
 * Queues the postings of documents as staging rows, and settles what becomes of the rows and
 * voucher lines that a document left earlier. In both providers the steps for an old document note
 * cancellations rather than make them; they are made later, ahead of new rows that can carry the
 * same key. The offline provider also prepares reversing or deletion rows, and ties the rows of a
 * document together by a GUID and a sequence number. FinishPosting drops whatever is still noted,
 * so that it does not pass to the next document.
 */
#include "ledger/posting/staging_providers.h"

#include "core/db/procedure_call.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/integrated_documents.h"
#include "platform/clock.h"
#include "platform/whole_characters.h"
#include "ui/forms/base_form.h"

#include <utility>

namespace tavelmor {

namespace {

/// The rows of a document that a transfer would still post or act on: all but the cancelled ones. A row posted again
/// after its document reached the books is one of them, or the document changed twice before the transfer would wait
/// twice.
const QString kLiveRows = " AND KAYITTIPI IN (1, 2, 4, 5)";

VoucherDecimals StagingDecimals()
{
    return VoucherDecimals::Read(nmEntegre, 1);
}

// Takes the line by value, so what Normalise changes does not reach the caller's copy. The
// arguments go to the procedure by position: a field added or moved here has to match its
// parameter list.
void Stage(Enteg_rec l, int branch, const ProviderOptions& options)
{
    Normalise(l);
    TKSPCall call("KSP_TAVAGEC_DBOP");
    call.XQuery.Log = options.WithLog;
    call.XQuery.SetIsItWorkPlace(!options.ConnectInfo);
    const Variant none;
    // clang-format off
    call.Run({branch, l.MGecDK, l.Ks_Kod, DateOrNull(l.Tarih), l.Kod, l.Aciklama, l.Miktar, l.Tutar, l.Kull_Id,
              DateOrNull(l.EvrakTarihi), l.TavRefKod, l.RefKod, l.EntegrefKey, l.KayitTipi, l.Doviz_Tipi, l.DovTut,
              l.Update_kodu, l.modulchoice, l.yontem, 0, l.yedek, l.yedek1, 0, 0, l.Yedek5 ? "E" : " ", " ", 0,
              l.VadeGunu, l.Yedek9, none, l.proje_kodu, Session().GetKullaniciAdi().left(12), Now(), "", none,
              l.OnayTipi, l.OnayNum, l.KayitSekli, l.GUID, l.IslemSiraNo, "I",
              l.Belge_Tipi, l.Belge_No, DateOrNull(l.Belge_Tarih), l.Odeme_Turu, l.KaynakDovKurBilgisi});
    // clang-format on
}

// Asks with the same condition that CancelRows updates by. The two have to change together, or a
// cancellation would be queued for rows that the update passes over.
bool HasLiveRows(const QString& table, const KeySearch& search)
{
    return Exists("SELECT 1 FROM " + table + " WHERE" + search.OwnBranchCondition() + kLiveRows, search.ToParams());
}

// The rows stay in the table, marked with who cancelled them and when. As cancelled rows are no
// longer live, a second run leaves the first mark as it is.
void CancelRows(const QString& table, const KeySearch& search, const ProviderOptions& options)
{
    TXQuery query;
    query.Log = options.WithLog;
    query.SetIsItWorkPlace(true);
    query.Execute(
        "UPDATE " + table + " SET KAYITTIPI = :iptal, DUZELTMETARIHI = :simdi, DUZELTMEYAPANKUL = :kullanici WHERE" +
            search.OwnBranchCondition() + kLiveRows,
        search.ToParams(
            {{"iptal", StagingState::Cancelled}, {"simdi", Now()}, {"kullanici", Session().GetKullaniciAdi()}}));
}

// What is not set here, such as the integration key, stays as the caller filled it.
Enteg_rec AsLogRow(Enteg_rec line, const QString& description)
{
    line.KayitTipi = StagingState::Log;
    line.MGecDK = "DD";
    line.Ks_Kod = "00";
    line.Tarih = Today();
    line.Aciklama = description;
    return line;
}

/// The amount that, under the line's posting code, lands on its other side.
Decimal ReversingAmount(const TavFis_rec& line)
{
    if (!QStringList{"KA", "KB", "CA", "CB", "SA", "SB", "DD"}.contains(line.MGECDK))
        return 0;
    // A debit of 100 has to come back as a credit: Signed gives -100, which is kept where a
    // positive amount means debit, and turned into 100 where it means credit.
    const Decimal amount = Signed(Opposite(line.BA), line.TUTAR);
    return PositiveIsCredit(line.MGECDK) ? -amount : amount;
}

Enteg_rec ReversingRow(Enteg_rec row, const TavFis_rec& line)
{
    row.KayitTipi = StagingState::Reposted;
    row.KayitSekli = kReversingEntry;
    row.MGecDK = line.MGECDK;
    row.GUID = line.GUID;
    // One above the line it reverses. StageLines reads the highest number under the GUID after
    // these rows are staged: for a line posted as 1 the reversal is 2, and new rows under that
    // GUID take 2 as well.
    row.IslemSiraNo = line.ISLEMSIRANO + 1;
    row.Ks_Kod = "00";
    row.Tarih = line.TARIH;
    row.EvrakTarihi = line.EVRAKTARIHI;
    row.Kod = line.HES_KOD;
    row.Aciklama = line.ACIKLAMA;
    row.Tutar = ReversingAmount(line);
    row.Miktar = line.MIKTAR;
    row.Doviz_Tipi = line.DOVIZTIP;
    row.DovTut = line.DOVIZTUT;
    row.TavRefKod = line.REF_KOD;
    row.proje_kodu = line.PROJE_KODU;
    row.Update_kodu = line.UPDATEKODU;
    row.yontem = line.YONTEM;
    return row;
}

} // namespace

QString TOfflineARProvider::TableName() const
{
    return "TAVAGEC";
}

bool TOfflineARProvider::QueueCancellation(const KeySearch& search)
{
    if (!HasLiveRows(TableName(), search))
        return false;
    cancellations_.push_back(search);
    oldRecFound_ = processOld_ = true;
    return true;
}

// Rows still waiting are queued for cancellation. If the books hold the document too, one log row
// is prepared, from the first of its voucher lines by period, number and line.
void TOfflineARProvider::DeleteOldPostings(const KeySearch& search)
{
    QueueCancellation(search);
    // The document is in the books already: a row tells the bookkeeper which voucher has lost its document. A document
    // changed since it reached the books waits in rows that named it too, and that go with the others.
    const DbRow posted = SelectRow("SELECT FISNO, ACIKLAMA, ENTEGREFKEY FROM TAVFIS WHERE" + search.Condition() +
                                       "ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA",
                                   search.ToParams());
    if (!posted)
        return;
    Enteg_rec row = AsLogRow(InitEntegRec(), posted["FISNO"].AsString() + " / " + posted["ACIKLAMA"].AsString());
    row.EvrakTarihi = Today();
    row.EntegrefKey = posted["ENTEGREFKEY"].AsString();
    oldList_.push_back(row);
    // Kept for StageLines, which then gives the replacing rows the GUID of the posted voucher
    // instead of looking for one among the staged rows.
    guid_ = EarlierGuid(search, "TAVFIS");
    oldRecFound_ = processOld_ = true;
}

void TOfflineARProvider::ReverseOldPostings(const KeySearch& search)
{
    QueueCancellation(search);
    Enteg_rec blank = InitEntegRec();
    blank.EntegrefKey = search.key;
    // The highest sequence is taken over all entries, reversing ones included, while the lines
    // must be posting entries. A document whose last sequence holds nothing but reversals
    // therefore yields no rows, and is not reversed twice.
    for (const DbRow& row : Select(QString(R"(SELECT * FROM TAVFIS WHERE %1 AND KAYITSEKLI = :kayit
                                              AND ISLEMSIRANO = (SELECT MAX(ISLEMSIRANO) FROM TAVFIS WHERE %1)
                                              ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA)")
                                       .arg(search.Condition()),
                                   search.ToParams({{"kayit", kPostingEntry}}))) {
        oldList_.push_back(ReversingRow(blank, TavFis_rec::Of(row)));
        oldRecFound_ = processOld_ = true;
    }
}

// Held until HandleNewRecord, which writes it. An empty text leaves an entry noted before in
// place.
void TOfflineARProvider::HandleLogRecord(int branch, const QString& text)
{
    if (!text.isEmpty())
        pendingLog_ = {branch, text};
}

void TOfflineARProvider::HandleNewRecord(int branch)
{
    // The log entry goes to the branch it was noted with, and the return keeps cancellations, old
    // rows and lines from being handled in this call.
    if (pendingLog_) {
        const Enteg_rec entry{.Kull_Id = Session().GetKullaniciNo(),
                              .EvrakTarihi = Today(),
                              .modulchoice = Session().GetAktifMenuBaslik(),
                              .yontem = "E"};
        Stage(AsLogRow(entry, FirstCharacters(pendingLog_->text, 50)), pendingLog_->branch, options_);
        return;
    }
    const int rowBranch = options_.ConnectInfo ? branch : Session().GetSubeKodu();
    if (IsReposting()) {
        // Cancelling has to come first: the reversing rows and the new lines are live rows too,
        // and under the same key they would be cancelled with the earlier ones.
        for (const KeySearch& search : cancellations_)
            CancelRows(TableName(), search, options_);
        for (const Enteg_rec& row : oldList_)
            Stage(row, rowBranch, options_);
    }
    // A deletion may bring no lines; StageLines reads the first one without asking.
    if (!lines_.empty())
        StageLines(rowBranch);
}

void TOfflineARProvider::StageLines(int branch)
{
    if (guid_.isEmpty())
        guid_ = EarlierGuid({lines_[0].EntegrefKey, options_.ExactSearchForEnRefKey}, TableName());
    // Settled before a new GUID is made, since a new one would match no voucher line. StateOf then
    // searches the books by integration key instead.
    const bool byGuid = !guid_.isEmpty() && !GetWithoutGuid;
    if (guid_.isEmpty())
        guid_ = NewGuidStr();
    const Variant lastSequence =
        SelectValue("SELECT MAX(ISLEMSIRANO) FROM TAVAGEC WHERE GUID = :guid", {{"guid", guid_}});
    const VoucherDecimals decimals = StagingDecimals();
    const QString type = TransactionType(true);

    for (Enteg_rec& line : lines_) {
        if (IsEmptyLine(line))
            continue;
        // Log rows go out as they came, without rounding, GUID or sequence.
        if (line.KayitTipi != StagingState::Log) {
            RoundAmounts(line, decimals);
            line.RefKod = type;
            SubstituteAccount(line);
            line.GUID = guid_;
            line.IslemSiraNo = lastSequence.IsNull() ? 1 : lastSequence.AsInteger();
            line.KayitSekli = kPostingEntry;
            // StateOf still sees the state that the caller gave the line, which is overwritten
            // only afterwards.
            line.KayitTipi = StateOf(line, byGuid, !lastSequence.IsNull());
        }
        Stage(line, branch, options_);
    }
}

// The order of the tests decides. An inverse posting comes first, then a document found in the
// books, whatever is staged; a line is new when neither holds and nothing is being reposted. Among
// the rest, an earlier sequence under the GUID is enough for Reposted; without one, the caller
// must have marked the line so and old rows must have been found.
StagingState TOfflineARProvider::StateOf(const Enteg_rec& line, bool byGuid, bool stagedBefore) const
{
    if (isInverse_)
        return StagingState::Reposted;
    const KeySearch search{line.EntegrefKey, options_.ExactSearchForEnRefKey};
    if (Exists("SELECT 1 FROM TAVFIS WHERE" + (byGuid ? " GUID = :guid" : search.Condition()),
               search.ToParams({{"guid", guid_}})))
        return StagingState::RepostedWithoutRows;
    if (!IsReposting())
        return StagingState::New;
    return stagedBefore || (line.KayitTipi == StagingState::Reposted && oldRecFound_)
               ? StagingState::Reposted
               : StagingState::RepostedWithoutRows;
}

void TOfflineARProvider::FinishPosting()
{
    TZintaroARProvider::FinishPosting();
    cancellations_.clear();
    oldList_.clear();
    pendingLog_.reset();
    guid_.clear();
}

QString TLegacyProvider::TableName() const
{
    return "TAVAGEC";
}

// The table is noted with each search, so that the cancellation reaches the one in which the rows
// were found. For a second record, a search bound to a branch still sets oldRecFound_ but queues
// nothing.
void TLegacyProvider::HandleOldRecord(const KeySearch& search)
{
    const QString table = options_.FromTable ? "TBLTAVAGEC" : TableName();
    oldRecFound_ = HasLiveRows(table, search);
    if (oldRecFound_ && (search.AnyBranch() || !ForSecondRec))
        cancellations_.push_back({table, search});
}

void TLegacyProvider::CancelEarlierRows()
{
    // The list is emptied as it is taken. When a log record has already run the cancellations, a
    // following HandleNewRecord finds none, and so does not cancel the log rows just written.
    for (const Cancellation& cancellation : std::exchange(cancellations_, {}))
        CancelRows(cancellation.table, cancellation.search, options_);
}

void TLegacyProvider::HandleNewRecord(int branch)
{
    CancelEarlierRows();
    const VoucherDecimals decimals = StagingDecimals();
    const TBasisKovForm* window = ActiveEntryWindow();
    for (Enteg_rec& line : lines_) {
        if (IsEmptyLine(line))
            continue;
        RoundAmounts(line, decimals);
        // A code set by the caller is kept here, whereas the offline provider always writes its
        // own.
        if (line.RefKod.isEmpty())
            line.RefKod = TransactionType(false);
        SubstituteAccount(line);
        if (line.modulchoice.isEmpty() && window)
            line.modulchoice = window->GetCaption();
        // A line that names its own branch goes there, and the others to the branch of the call.
        Stage(line, line.Sube_Kodu.value_or(branch), options_);
    }
}

void TLegacyProvider::FinishPosting()
{
    cancellations_.clear();
}

// Writes at once, one log row for each line, unlike the offline provider. Without lines it still
// cancels the earlier rows.
void TLegacyProvider::HandleLogRecord(int branch, const QString& text)
{
    // Before the event's rows, which carry the document's key and would be cancelled with the earlier ones.
    CancelEarlierRows();
    for (Enteg_rec& line : lines_) {
        line.yontem = "E";
        Stage(AsLogRow(line, FirstCharacters(text, 50)), line.Sube_Kodu.value_or(branch), options_);
    }
}

} // namespace tavelmor
