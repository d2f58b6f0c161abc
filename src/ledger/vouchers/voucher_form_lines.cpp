// The life of a line in the voucher window: its defaults, its check, its post and its deletion.

#include "core/db/connection.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/numbers_wait.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "ui/forms/data_import_error.h"
#include "ui/locks/document_lock.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ReferansGerekli{481};
constexpr Message MuavinDegil{927};
constexpr Message KdvSatiriGirilsinMi{932};
constexpr Message SonSatirSilinsinMi{1313};
constexpr Message NumaraDegisti{1712};
constexpr Message SatirDegisti{3459};
constexpr Message HesapYok{2930};
constexpr Message BaskaAdimBekliyor{14563};
constexpr Message SatirKaydedilmedi{14571};
constexpr Message ReferansYok{2931};
constexpr Message ProjeYok{2932};
constexpr Message BorcAlacakGecersiz{1963, nmDekont};
constexpr Message FisteEnCokSatir{14735};
} // namespace msg

/// The transaction type of a typed line, unless the user chose one.
constexpr auto kTypedByHand = "YV";
constexpr int kUserNameLength = 12;
/// An IFRS voucher takes no line more, and loses none, once another station has written one in another currency.
constexpr auto kKarisikDoviz = "Fişte firma dövizinden başka bir dövizle girilmiş satır var.";

} // namespace

void TTavYevForm::SetUpLines()
{
    TavFis_Inq.LockDateFields = "TARIH";
    TavFis_Inq.AfterDeleteOpr = adNext;
    TavFis_Inq.AfterInsert += [this] { TavFis_inqAfterInsert(); };
    TavFis_Inq.BeforePost += [this] { TavFis_inqBeforePost(); };
    // The line's document, and the lock of a new voucher, are written with the line, while the line is held, so that
    // a renumbering or a merge cannot give the line's key to another line in between.
    TavFis_Inq.OnWritten += [this] {
        TavfisekKaydet(post_.document, key_.period, post_.isNew, TavFis_Inq["SUBE_KODU"].AsInteger());
        if (post_.withHeader && !IsIfrs()) {
            const QStringList values = VoucherKeyData({key_.period, TavFis_Inq["FISNO"].AsString()});
            VarsayilanBelgeKilitKoy(KeyValuesToStr(QList<Variant>(values.begin(), values.end())), nmTavelmor,
                                    kVoucherProgram);
        }
    };
    TavFis_Inq.AfterPost += [this] { TavFis_inqAfterPost(); };
    TavFis_Inq.BeforeDelete += [this] { TavFis_InqBeforeDelete(); };
    TavFis_Inq.AfterDelete += [this] {
        DBCommitTrans();
        ToplamMiktarDovizAyarla();
    };
    TavFis_Inq.AfterCancel += [this] {
        insertAt_ = 0;
        PlaceFocus(HES_KOD);
        if (!protected_)
            TavFis_Inq.Insert();
    };
    tavfis_ds.OnDataChange += [this](TField* field) {
        if (!field && TavFis_Inq.Active())
            ShowLine();
    };
    tavfis_ds.OnStateChange += [this] { EnableTools(); };
    OnUserMove(golge_text.OnEnter, &TTavYevForm::SaveLine);
    btnIptal.OnClick += [this] { run_.Stop(); };
    lblDurum.SetVisible(false);
    btnIptal.SetVisible(false);
}

TField& TTavYevForm::Amount()
{
    return TavFis_Inq[AmountColumnOf(ledger_)];
}

void TTavYevForm::TavFis_inqAfterInsert()
{
    importedRowAccount_.reset();
    importedRowProject_.reset();
    TavFis_Inq["YIL_KODU"] = key_.period.year;
    TavFis_Inq["AY_KODU"] = key_.period.month;
    TavFis_Inq["FISNO"] = key_.number;
    TavFis_Inq["SIRA"] = lastLine_ + 1;
    TavFis_Inq["TARIH"] = date_;
    TavFis_Inq["EVRAKTARIHI"] = date_;
    TavFis_Inq["BA"] = Side::Debit;
    if (const std::optional<VatLine> vat = std::exchange(nextVatLine_, std::nullopt)) {
        // The user asked for this line: a stored line picked in the grid must not drop it.
        TavFis_Inq.HoldNewRow();
        Amount() = vat->amount;
        TavFis_Inq["ACIKLAMA"] = vat->description;
        TavFis_Inq["BA"] = vat->side;
    }
}

void TTavYevForm::ShowLine()
{
    ++linesShown_;
    post_.vat.reset();
    invoiceRate_ = 0;
    invoiceBase_.reset();
    const bool isNew = TavFis_Inq.State() == dsInsert;
    if (!isNew)
        insertAt_ = 0;

    ShowAccount();
    DovGir.SetChecked(TavFis_Inq["DOVIZTIP"].AsInteger() != 0);
    const int companyCurrency =
        isNew && FirmaDovTut.Enabled() ? Session().Firma_Dov_Tipi : TavFis_Inq["FIRMADOVTIP"].AsInteger();
    FirmaDovTip.SetCaption(companyCurrency < 1 ? QString()
                                               : QString::number(companyCurrency) + ' ' +
                                                     DovizIsimGetir(companyCurrency).value_or(QString()));
    pnlbform.BFormBilgisiGoster();
    pnlbelgebilgi.BelgeBilgisiGoster(key_, date_, !linked_ && TavFis_Inq["ENTEGREFKEY"].AsString().trimmed().isEmpty());
    EnableTools();
}

void TTavYevForm::SaveLine()
{
    if (ImportDataFlag())
        return;
    PlaceFocus(HES_KOD);
    if (TavFis_Inq.Editing())
        TavFis_Inq.Post();
}

void TTavYevForm::TavFis_inqBeforePost()
{
    const bool isNew = TavFis_Inq.State() == dsInsert;
    RequireVoucherChange({.key = key_,
                          .access = isNew ? Access::Add : Access::Change,
                          .line = isNew ? std::nullopt : std::optional(TavFis_Inq["SIRA"].AsInteger()),
                          .date = TavFis_Inq["TARIH"].AsDate(),
                          .ledger = ledger_});
    FinishTyping();
    CheckLine();
    SplitVat();
    StampLine();
    PlaceFocus(HES_KOD);

    // The query writes the line into this transaction, and rolls it back if that fails. Nothing asks the user in
    // between.
    post_.isNew = isNew;
    post_.withHeader = !stored_;
    DBBeginTrans();
    std::optional<VoucherRefusal> refusal;
    bool free = false;
    try {
        // The e-ledger is read again once the month's numbers are held, by a new voucher's header or for a line of a
        // saved one, as by the month's other writers: a month produced while the window waited for them is refused.
        free = HoldNumbersIfFree();
        if (free && post_.withHeader)
            InsertHeader();
        if (free)
            refusal = ELedgerRefusal(ledger_, TavFis_Inq["TARIH"].AsDate(), {TavFis_Inq["SUBE_KODU"].AsInteger()});
        if (free && !refusal && !post_.withHeader && isNew)
            RequireVoucherAsRead(OthersLines::Allowed);
        if (free && !refusal) {
            if (isNew)
                NumberLine();
            else
                RequireLineAsRead();
            post_.document = pnlbelgebilgi.TakeDocument();
        }
    } catch (...) {
        DBRollBackTransAndRethrow();
    }
    if (!free) {
        DBRollBackTrans();
        WaitForNumbers(
            NumbersStep::SaveLine, [this, shown = ShownLine()] { SaveAgain(shown); }, HES_KOD);
    }
    if (refusal) {
        DBRollBackTrans();
        Warn(refusal->reason);
        throw EAbort(refusal->reason);
    }
}

bool TTavYevForm::HoldNumbersIfFree()
{
    // A short wait in turn with the other stations, so that a line saved beside theirs is not sent to wait, and
    // one that has waited is not overtaken again by those that queued meanwhile.
    if (!ImportDataFlag())
        return LockVoucherNumbersInTurnWithin(key_.period, kNumbersWaitInTurn);
    LockVoucherNumbers(key_.period);
    return true;
}

void TTavYevForm::HoldNumbersOrWait(NumbersStep step, Transaction& transaction, std::function<void()> again,
                                    Control& back, bool keepsVoucher)
{
    if (HoldNumbersIfFree())
        return;
    transaction.Rollback();
    WaitForNumbers(step, std::move(again), back, keepsVoucher);
}

bool TTavYevForm::WaitsFor(NumbersStep step)
{
    if (step != waitingStep_)
        return false;
    // A line's step is the line's, which names its voucher, saved or not; the others are of the saved voucher.
    if (step == NumbersStep::SaveLine || step == NumbersStep::DeleteLine)
        return StillShows(waitingLine_);
    return StillShows(waitingVoucher_);
}

void TTavYevForm::WaitForNumbers(NumbersStep step, std::function<void()> again, Control& back, bool keepsVoucher)
{
    if (run_.Running()) {
        // A save of the line that waits, as on leaving it again, is the step that waits; another step would be
        // left undone once the wait ends, where the user took it for done.
        if (!WaitsFor(step))
            RaiseWarning(msg::BaskaAdimBekliyor);
    } else {
        const Period period = key_.period;
        voucherKeptByWait_ = keepsVoucher;
        waitingStep_ = step;
        waitingVoucher_ = ShownVoucher();
        if (step == NumbersStep::SaveLine || step == NumbersStep::DeleteLine)
            waitingLine_ = ShownLine();
        lblDurum.SetVisible(true);
        btnIptal.SetVisible(true);
        ShowHeading();
        // It may have to wait again. A lost connection is told in its own words.
        AwaitVoucherNumbers(run_, period, std::move(again), [this, &back] { EndWaitForNumbers(back); });
    }
    Abort();
}

void TTavYevForm::EndWaitForNumbers(Control& back)
{
    const bool stopped = btnIptal.Focused();
    voucherKeptByWait_ = false;
    lblDurum.SetVisible(false);
    btnIptal.SetVisible(false);
    ShowHeading();
    if (std::exchange(headerExitLetBe_, false))
        ShowVoucherInHeader();
    if (stopped)
        PlaceFocus(back);
}

TTavYevForm::LineShown TTavYevForm::ShownLine()
{
    return {TavFis_Inq.State(), key_, TavFis_Inq["SIRA"].AsInteger(), linesShown_, closingToCash_};
}

bool TTavYevForm::StillShows(const LineShown& shown)
{
    if (!TavFis_Inq.Active())
        return false;
    const LineShown now = ShownLine();
    return now.state == shown.state && now.voucher == shown.voucher && now.line == shown.line &&
           now.shown == shown.shown;
}

void TTavYevForm::TellStepLeft()
{
    Tell(Caption(kVoucherNumbersStepLeft));
}

void TTavYevForm::SaveAgain(const LineShown& shown)
{
    if (!TavFis_Inq.Editing() || !StillShows(shown)) {
        TellStepLeft();
        return;
    }
    const QScopedValueRollback closing(closingToCash_, shown.closing);
    TavFis_Inq.Post();
}

/// Another station may have renumbered or merged the voucher since the line was read, and its key may name another
/// line now. The line is held until it is saved or deleted, and only where it is still as it was read.
void TTavYevForm::RequireLineAsRead()
{
    RequireJournalBookAsRead();
    const auto read = [this](const char* column) { return TavFis_Inq[column].OldValue(); };
    // The amount is the ledger's own: an IFRS line's statutory amount is always 0.
    const char* amount = AmountColumnOf(ledger_);
    const bool asRead = Exists(QString(R"(SELECT 1 FROM TBLTAVFIS
                                          WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno AND SIRA = :sira
                                            AND HES_KOD = :hesap AND BA = :ba AND %1 = :tutar
                                            AND COALESCE(ACIKLAMA, '') = :aciklama
                                          FOR UPDATE)")
                                   .arg(amount),
                               {{"yil", read("YIL_KODU")},
                                {"ay", read("AY_KODU")},
                                {"fisno", read("FISNO")},
                                {"sira", read("SIRA")},
                                {"hesap", read("HES_KOD")},
                                {"ba", read("BA")},
                                {"tutar", read(amount)},
                                {"aciklama", read("ACIKLAMA").AsString()}});
    if (!asRead)
        RaiseWarning(msg::SatirDegisti);
}

void TTavYevForm::FinishTyping()
{
    // Saving by key leaves no edit, yet a shortcut in it must still take effect, and so must the currency box
    // unchecked there.
    const bool hasShortcuts = ACIKLAMA1.Focused() || ACIKLAMA2.Focused() || TUTAR.Focused();
    const bool takesCurrencyOff = DovGir.Focused() && !DovGir.Checked();
    if ((hasShortcuts || takesCurrencyOff) && !CommitActiveControl())
        Abort();
}

void TTavYevForm::CheckLine()
{
    if (Control* edit = pnlbform.Incomplete())
        Refuse(*edit, "B formu için kayıtlı bir cari ve belge numarası girilmelidir.");
    if (IsIfrs() && stored_ && !UfrsFisDovizKontrol(key_))
        Refuse(HES_KOD, kKarisikDoviz, true);
    const bool needsAmount = !IsIfrs() && TavMas_Inq[spare::tavmas::Defter].AsString() != "X";
    if (needsAmount && Amount().AsDecimal().IsZero() && TavFis_Inq["DOVIZTUT"].AsDecimal().IsZero())
        Refuse(TUTAR, "Tutar girilmelidir.");

    if (QString code = TavFis_Inq["HES_KOD"].AsString().trimmed(); HesapKoduFormatla(code))
        TavFis_Inq["HES_KOD"] = code;
    // An imported row's account was read as the row's code was entered, a moment ago.
    if (!ImportDataFlag() || importedRowAccount_ != TavFis_Inq["HES_KOD"].AsString())
        ShowAccount();
    if (!account_.exists)
        Refuse(HES_KOD, msg::HesapYok);
    if (!account_.isDetail)
        Refuse(HES_KOD, msg::MuavinDegil, true);
    if (BA.ItemIndex() < 0)
        Refuse(BA, msg::BorcAlacakGecersiz);

    const QString reference = TavFis_Inq["REF_KOD"].AsString();
    if (account_.needsReference && !reference.isEmpty() && !ReferenceExists(reference))
        Refuse(REF_KOD, msg::ReferansYok);
    const QString project = TavFis_Inq["PROJE_KODU"].AsString();
    const bool projectTaken = ImportDataFlag() && importedRowProject_ == project;
    if (Session().ProjeUygulamasi && !projectTaken && !ProjectExists(project))
        Refuse(proje_kodu, msg::ProjeYok);
    if (account_.needsReference && reference.isEmpty() && !closingToCash_)
        Refuse(REF_KOD, msg::ReferansGerekli, true);
}

void TTavYevForm::Refuse(Control& edit, const Caption& reason, bool tell)
{
    PlaceFocus(edit);
    if (ImportDataFlag())
        throw EDataImportException(reason.Text(), edit.Name());
    if (tell)
        Tell(reason);
    Abort();
}

void TTavYevForm::SplitVat()
{
    const std::optional<int> rate = kdvcheckbox.Checked() ? ParseVatRate(kdvedit.Text()) : std::nullopt;
    Decimal gross = Amount().AsDecimal();
    // A post that the database refused has split the amount already.
    if (const std::optional<VatLine> earlier = std::exchange(post_.vat, std::nullopt);
        earlier && gross == earlier->base)
        Amount() = gross += earlier->amount;
    if (!rate || closingToCash_)
        return;
    const Decimal base = VatBase(gross, *rate, Places(ndstTutar));
    Amount() = base;
    post_.vat = {.rate = *rate,
                 .amount = gross - base,
                 .base = base,
                 .side = SideOf(TavFis_Inq["BA"].Value()),
                 .description = TavFis_Inq["ACIKLAMA"].AsString() + " KDV si"};
}

void TTavYevForm::StampLine()
{
    TXQuery& line = TavFis_Inq;
    const bool isNew = line.State() == dsInsert;
    const int companyCurrency = Session().Firma_Dov_Tipi;
    line["SUBELI"] = Session().SubeliTavelmor ? "E" : "H";
    if (isNew) {
        line["SUBE_KODU"] = Session().GetSubeKodu();
        line["KULL_ID"] = Session().GetKullaniciNo();
    }
    if (isNew && !IsIfrs() && IsVersionAtLeast(9, 0, 39))
        line["ISLEMTIPI"] = EntegRefKod().isEmpty() ? kTypedByHand : EntegRefKod();

    if (IsIfrs()) {
        line["DOVIZTIP"] = companyCurrency;
        line["FIRMADOVTIP"] = companyCurrency;
        line["FIRMADOVTUT"] = line["DOVIZTUT"];
        line["TUTAR"] = 0;
    } else if (FirmaDovTut.Enabled() || FirmaDovizUygulanirMi(line["DOVIZTIP"].AsInteger())) {
        line["FIRMADOVTIP"] = line["FIRMADOVTUT"].AsDecimal().IsZero() ? 0 : companyCurrency;
    } else if (isNew) {
        line["FIRMADOVTIP"] = 0;
        line["FIRMADOVTUT"] = 0;
    }
    pnlbform.Store();
}

void TTavYevForm::InsertHeader()
{
    VoucherKey key = key_;
    while (VoucherExists(key))
        key.number = FisNoArttir(key.number);
    post_.numberMoved = key != key_;
    TavFis_Inq["FISNO"] = key.number;

    InsertRow("TAVMAS", {{"YIL_KODU", key.period.year},
                         {"AY_KODU", key.period.month},
                         {"MAS_FISNO", key.number},
                         {"FISTIP", HeaderType()},
                         {"MASACIK1", TextOrNull(TavMas_Inq["MASACIK1"].AsString())},
                         {"MASACIK2", TextOrNull(TavMas_Inq["MASACIK2"].AsString())},
                         {"MASACIK3", TextOrNull(TavMas_Inq["MASACIK3"].AsString())},
                         {"SUBE_KODU", Session().GetSubeKodu()},
                         {spare::tavmas::Defter, IsIfrs() ? Variant("U") : Variant()},
                         {"KAYITYAPANKUL", Session().GetKullaniciAdi().left(kUserNameLength)},
                         {"KAYITTARIHI", Now()}});
}

void TTavYevForm::NumberLine()
{
    const VoucherKey key{key_.period, TavFis_Inq["FISNO"].AsString()};
    LockVoucherLines(key);
    const DbRow last = SelectRow(QString("SELECT SIRA, MGECDK FROM TBLTAVFIS") + kWhereLines +
                                     "AND SIRA = (SELECT MAX(SIRA) FROM TBLTAVFIS" + kWhereLines + ")",
                                 key.ToParams());
    // The rounding and the copies number a voucher's lines up to the last number a line may have: a line after the
    // last one, or in front of it, must not take a voucher past it.
    const int lastNumber = last["SIRA"].AsInteger();
    if ((insertAt_ > lastNumber ? insertAt_ : lastNumber + 1) > kLastLineNumber)
        RaiseWarning(msg::FisteEnCokSatir.Format(kLastLineNumber));
    if (insertAt_ > 0)
        MakeRoomForLine(key, insertAt_);
    TavFis_Inq["MGECDK"] = last["MGECDK"];
    TavFis_Inq["SIRA"] = insertAt_ > 0 ? insertAt_ : lastNumber + 1;
}

void TTavYevForm::TavFis_inqAfterPost()
{
    DBCommitTrans();
    const LineInPost post = std::exchange(post_, {});
    insertAt_ = 0;
    previousAmount_ = Amount().AsDecimal();
    previousDescription_ = TavFis_Inq["ACIKLAMA"].AsString();

    if (post.withHeader) {
        key_.number = TavFis_Inq["FISNO"].AsString();
        TavMas_Inq.FindKey({key_.period.month, key_.number, key_.period.year});
        mas_fisno_lb.SetCaption(key_.number);
    }
    if (ImportDataFlag())
        TakeImportedLine();
    else
        ToplamMiktarDovizAyarla();

    // The line is stored: whatever fails from here on is shown, and the next line starts all the same.
    if (post.numberMoved)
        Tell(msg::NumaraDegisti.Format(key_.number));
    if (pnlbform.WantsVatDocument())
        Guarded([this] { pnlbform.IndKdvGirisi(key_); });
    if (post.vat) {
        vatByRate_.Add(post.vat->rate, post.vat->amount);
        if (Ask(msg::KdvSatiriGirilsinMi))
            nextVatLine_ = post.vat;
        kdvcheckbox.SetChecked(false);
    }
    // The grid takes a changed line from the query, which has neither the account's name nor the document.
    if (post.numberMoved)
        SetQueries();
    else if (!post.isNew)
        TavFis_Grid.Refresh();
}

void TTavYevForm::TavFis_InqBeforeDelete()
{
    if (IsIfrs() && !UfrsFisDovizKontrol(key_))
        RaiseWarning(kKarisikDoviz);
    const int number = TavFis_Inq["SIRA"].AsInteger();
    RequireVoucherChange({key_, Access::Delete, number, TavFis_Inq["TARIH"].AsDate(), ledger_});
    // The line goes by its key: it stays held as it was checked until it is gone, so that neither a renumbering nor
    // the journal's numbers come in between. The transaction ends after the deletion, or with its failure.
    DBBeginTrans();
    bool free = false;
    try {
        // As a line's save: a month produced while the window waited for its numbers is refused, and where another
        // station's work holds them, the deletion waits for it beside the window's work.
        free = HoldNumbersIfFree();
        if (free) {
            if (const std::optional<VoucherRefusal> refusal =
                    ELedgerRefusal(ledger_, TavFis_Inq["TARIH"].AsDate(), {TavFis_Inq["SUBE_KODU"].AsInteger()}))
                RaiseWarning(refusal->reason);
            RequireLineAsRead();
            if (Exists(QString("SELECT 1 FROM TBLTAVFIS") + kWhereLines + "AND SIRA <> :sira",
                       key_.ToParams({{"sira", number}})))
                return;
        }
    } catch (...) {
        DBRollBackTransAndRethrow();
    }
    // The last line goes with its voucher, whose deletion holds it and checks it again, after the question.
    DBRollBackTrans();
    if (!free)
        WaitForNumbers(
            NumbersStep::DeleteLine, [this, shown = ShownLine()] { DeleteAgain(shown); }, TavFis_Grid);

    RequireVoucherAsRead();
    AskOrAbort(msg::SonSatirSilinsinMi);
    DeleteWholeVoucher(
        [this] { DeleteVoucher(key_, {.ifrs = IsIfrs(), .requireAsRead = [this] { RequireVoucherAsRead(); }}); },
        TavFis_Grid, [this] { StartNextVoucher(); });
    // The line went with its voucher.
    Abort();
}

void TTavYevForm::WaitWhileNumbersHeld(std::function<void()> again, Control& back)
{
    Transaction transaction;
    HoldNumbersOrWait(NumbersStep::DeleteVoucher, transaction, std::move(again), back);
}

void TTavYevForm::DeleteWholeVoucher(const std::function<void()>& remove, Control& back,
                                     const std::function<void()>& done)
{
    Transaction transaction;
    HoldNumbersOrWait(
        NumbersStep::DeleteVoucher, transaction,
        [this, remove, &back, done, shown = ShownVoucher()] {
            if (StillShows(shown))
                DeleteWholeVoucher(remove, back, done);
            else
                TellStepLeft();
        },
        back);
    remove();
    transaction.Commit();
    done();
}

void TTavYevForm::DeleteAgain(const LineShown& shown)
{
    if (!StillShows(shown)) {
        TellStepLeft();
        return;
    }
    // The user has agreed to the deletion already.
    const QScopedValueRollback asked(TavFis_Inq.DeleteWarning, false);
    TavFis_Inq.DeleteAsStored();
}

void TTavYevForm::FormKeyDown(KeyStroke& key)
{
    // The navigator's deletion is off while a line is typed or corrected, or a saved header changed, which left F7
    // there without a word.
    if (!key.Is(Qt::Key_F7))
        return;
    if (YevPageControl.ActivePage() == &YevSheet2 && TavFis_Inq.Active() && TavFis_Inq.Editing()) {
        key.Handled = true;
        DeleteLineInFields();
    } else if (YevPageControl.ActivePage() == &YevSheet1 && TavMas_Inq.Active() && TavMas_Inq.State() == dsEdit) {
        // The voucher goes as F7 takes it unchanged, by the same question, checks and wait, and the change with it;
        // kept, the header keeps its change in the fields.
        key.Handled = true;
        TavMas_Inq.DeleteAsStored();
    }
}

void TTavYevForm::DeleteLineInFields()
{
    if (TavFis_Inq.State() == dsInsert)
        RaiseWarning(msg::SatirKaydedilmedi);
    // A stored line being corrected goes as F7 takes it uncorrected, by the same question, checks and wait, and its
    // correction with it; kept, the line keeps its correction in the fields.
    TavFis_Inq.DeleteAsStored();
}

} // namespace tavelmor
