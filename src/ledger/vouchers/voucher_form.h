#pragma once

#include "core/db/query.h"
#include "core/db/spare_columns.h"
#include "ledger/accounts/vat_table_form.h"
#include "ledger/vouchers/document_panel.h"
#include "ledger/vouchers/line_rules.h"
#include "ledger/vouchers/party_panel.h"
#include "ledger/vouchers/totals_panel.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/services/window_run.h"

#include <chrono>
#include <map>

namespace tavelmor {

struct TTavYevExcelData;
class Transaction;

/// A stored line of the voucher on screen, as the window read it: the whole row as one imprint, who wrote it and when,
/// and when it was last changed. A renumbering or merge carries a line over with all of these.
struct LineAsRead {
    QString imprint;
    QString written;
    QString changed;
    /// The row version that was read: any write of the row, a renumbering's or merge's too, gives it another.
    qint64 version = 0;
};

/// Voucher entry, in either ledger: a page for the header, and one for the lines.
///
/// A new header is stored together with its first line, so no voucher is ever without one. The window's sources are
/// split by concern: voucher_form.cpp (layout, pages), and voucher_form_{header,lines,fields,tools,import}.cpp.
class TTavYevForm : public TFormChild, public DataImportTarget {
public:
    explicit TTavYevForm(const ProgramContext& context, Ledger ledger = Ledger::Statutory);

    /// Shows the lines of the latest posting of that document, if there is one.
    void OpenPostingOf(const QString& integrationKey);

    TLogLinkDataArray GetLogKeyData() override;
    /// A voucher not yet saved, or deleted by another station since it was shown, takes neither a lock nor tags: they
    /// would wait for whichever voucher is saved under its number, and a lock against all would refuse that very save.
    bool ValidateLogKeyData() override;
    std::optional<PrintDesigns> BasimListesi() override;
    void SetControlValues(const QString& json, bool keepFocusOnEmpty) override;

    void DataImportWizardShow(const QString& fileName) override;
    void DataImportAttriubteChange(TKovFieldProperties& column) override;
    void DataImportValidation(TBaseExcel& row) override;
    void BeginRowChecks() override;
    void EndRowChecks() override;
    /// What the checks of imported rows read, while many are checked together.
    struct ImportRowChecks;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

    /// Returns once a step's wait for the month's numbers has ended and the step has been tried again, serving the
    /// wait's calls meanwhile but not the user: for code that needs the outcome at once, as tests do.
    void WaitForRun() { run_.WaitFor(); }

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormKeyDown(KeyStroke& key) override;
    void DoFormLinkApplied(const QStringList& values) override;

private:
    /// The VAT that was split off a line, as the next line will hold it.
    struct VatLine {
        int rate;
        Decimal amount;
        Decimal base;
        Side side;
        QString description;
    };
    /// What the check of a line hands to the steps after its post.
    struct LineInPost {
        bool isNew = false;
        bool withHeader = false;
        bool numberMoved = false;
        std::optional<VatLine> vat = {};
        TavfisekRec document = {};
    };

    // Layout and pages
    LayoutItem HeaderPage();
    LayoutItem LinesPage();
    void SetUpGrid();
    void YevPageControlChanging(bool& allowed);
    /// Whether the header may give way to the lines: a new voucher's date must be one that the user may work on, and
    /// is told otherwise.
    bool MayLeaveHeader();
    void YevPageControlChange();
    void SetQueries();
    void ShowHeaderPage();
    /// The voucher's number, date and kind beside the tabs, over its lines only, and not while a wait is told there.
    void ShowHeading();
    void FieldsTakeTheirHeight();
    void ToplamMiktarDovizAyarla();
    int StoredLastLine() const;
    void TakeImportedLine();
    bool MayLeaveVoucher(bool asking);
    bool MayRound();
    void OfferRounding(bool asking);
    /// Rounds the voucher's difference, as the user was told or agreed to.
    void RoundDifference();
    bool IsIfrs() const;
    int Places(TNDSType kind) const;
    /// Moves the focus without the handlers of the edits that it leaves and enters.
    void PlaceFocus(Control& control);
    /// Adds a handler that such a move skips.
    void OnUserMove(Event<>& event, void (TTavYevForm::*handler)());

    /// The voucher on screen, and how many vouchers the window had let go before it came: a step that waited applies
    /// only to the voucher that it was asked for, not to the same one opened again.
    struct VoucherShown {
        VoucherKey key;
        int shown;
    };
    VoucherShown ShownVoucher() const;
    bool StillShows(const VoucherShown& shown) const;

    // Header
    void SetUpHeader();
    Period TypedPeriod() const;
    QDate DateOfDay(int day) const;
    void ShowDate(QDate date);
    void aykoduExit();
    void yilkoduExit();
    void yilkoduKeyDown(KeyStroke& key);
    void aykoduKeyDown(KeyStroke& key);
    /// The focus goes to the İptal of a wait for the month's numbers: the field that it leaves lets its work be, as
    /// that is no leaving of the voucher, and shows the voucher's own again once the wait has ended.
    bool IsStoppingTheWait();
    /// The period, day and number of the voucher shown, over what was typed into them and let be.
    void ShowVoucherInHeader();
    void AskDay();
    void OpenHeaders(Period period);
    /// A new header under the next number of the typed period; `keepTyped`: what was typed into a header not stored
    /// yet stays with it, unless the user asked for a new voucher.
    void DrawNumber(bool byDay, bool keepTyped = true);
    void NewTavmasRecord(const VoucherKey& key);
    /// A stored voucher's header changed on its page is saved when another voucher takes its place, as when its lines
    /// are turned to; a save that waits or is refused keeps the voucher.
    void SaveChangedHeader();
    void ClearHeader();
    void MAS_FISNOExit();
    void MAS_FISNOKeyDown(KeyStroke& key);
    bool OpenVoucher(const VoucherKey& key);
    void ShowStoredHeader();
    void ForgetVoucher();
    void ShowAuditMark();
    void btnDenetleClick();
    void gunExit();
    LookupRequest VoucherLookup() const;
    void YeniFisClick();
    void StartNextVoucher();
    void TavMas_InqBeforePost();
    void SaveHeaderAgain(const VoucherShown& shown);
    void TavMas_InqAfterPost();
    void TavMas_InqBeforeDelete();
    /// Another station may have renumbered the month or merged vouchers since the voucher on screen was read, so that
    /// its key names another voucher now. Whatever writes or deletes by the key asks first, and is refused where the
    /// header is no longer as read, or the lines no longer are; the window then lets the voucher go. Deleting the
    /// voucher or writing its header wants the lines to add up as last shown. Adding a line, and the line tools, leave
    /// room for lines that others added or changed meanwhile, as two people may type into one voucher: they want each
    /// line read still under the number, as read or since changed by a save of its own.
    /// The header is held as it is found, until the transaction that asks ends. A check that only reads, before a
    /// step that holds the voucher and checks it again, need not hold it, and so does not wait for the official journal
    /// book, which holds the month's headers while it prints.
    enum class OthersLines { Refused, Allowed };
    enum class HeaderHold { Held, Read };
    bool IsVoucherAsRead(OthersLines others = OthersLines::Refused, HeaderHold hold = HeaderHold::Held);
    void RequireVoucherAsRead(OthersLines others = OthersLines::Refused, HeaderHold hold = HeaderHold::Held);
    /// All lines, or the one of that number.
    std::map<int, LineAsRead> StoredLines(std::optional<int> only = {}) const;
    bool LinesUntouchedSinceRead() const;
    void ForgetChangedVoucher();
    QString StoredHeader() const;
    /// The official journal book, and the e-ledger's preparation, hold a month's headers while they run, and stamp
    /// each voucher with its entry number. A line changed or deleted by its key waits for such a run, and is refused
    /// where the voucher came into the book since the window read it: the book holds the line as it was, and the user,
    /// opening the voucher again, is asked whether to change a voucher of the book.
    void RequireJournalBookAsRead();
    bool StoredInJournalBook() const;
    void FisIptalbtnClick();
    VoucherType HeaderType() const;

    // The life of a line
    void SetUpLines();
    void TavFis_inqAfterInsert();
    void ShowLine();
    void TavFis_inqBeforePost();
    void RequireLineAsRead();
    void FinishTyping();
    void CheckLine();
    [[noreturn]] void Refuse(Control& edit, const Caption& reason, bool tell = false);
    void StampLine();
    void SplitVat();
    void InsertHeader();
    /// Takes the month's numbers into the window's transaction where nobody else holds them, for a step that writes
    /// under them; false, with nothing taken, where another station's work on them goes on. An import waits for them
    /// here, as it does for each line.
    bool HoldNumbersIfFree();
    /// A step that found the month's numbers taken (a line's save or deletion, a saved header, the lines' new order,
    /// the rounding) waits for another station's work on them, as a renumbering, beside the window's work and saying
    /// so; once it has ended, `again` takes the step anew where it still applies to what the window shows. İptal, or
    /// closing the window, stops the wait with nothing stored and what the user typed as it was; İptal gives the focus
    /// to `back`. While one step waits, the same step asked again of the same voucher or line is let be; another that
    /// wants the numbers, or the same of another voucher or line, is refused, saying so, for it would otherwise be left
    /// undone unsaid, and what it would have changed stays as it was. `keepsVoucher`: the voucher may not be left
    /// meanwhile.
    enum class NumbersStep { SaveLine, DeleteLine, SaveHeader, OrderLines, Round, DeleteVoucher };
    [[noreturn]] void WaitForNumbers(NumbersStep step, std::function<void()> again, Control& back,
                                     bool keepsVoucher = false);
    /// The same for a step in a transaction of its own, which is rolled back before the wait.
    void HoldNumbersOrWait(NumbersStep step, Transaction& transaction, std::function<void()> again, Control& back,
                           bool keepsVoucher = false);
    /// Whether the step that waits is this one, for the voucher and the line that it waits for.
    bool WaitsFor(NumbersStep step);
    void EndWaitForNumbers(Control& back);
    /// Deletes the voucher on screen by `remove`, the user having agreed, then calls `done`. The deletion holds the
    /// voucher's header, which another station's renumbering of the month holds throughout: where such work holds the
    /// month's numbers, it waits for it as the other steps do, and is taken then without a second question.
    void DeleteWholeVoucher(const std::function<void()>& remove, Control& back, const std::function<void()>& done);
    /// Returns at once where nobody else's work holds the month's numbers, holding nothing; else waits as
    /// `WaitForNumbers` does. For the checks before a deletion's question, which read the header as they hold it.
    void WaitWhileNumbersHeld(std::function<void()> again, Control& back);
    /// What the lines' editor shows: a line being typed or corrected, of a voucher and a number, since it came into the
    /// fields, and whether it is the closing line of the cash button.
    struct LineShown {
        TDataSetState state;
        VoucherKey voucher;
        int line;
        int shown;
        bool closing;
    };
    LineShown ShownLine();
    /// Whether the editor still shows that line, in the same state, since it came into the fields.
    bool StillShows(const LineShown& shown);
    void SaveAgain(const LineShown& shown);
    /// Tells that a step that waited for the month's numbers was not taken, for the window no longer shows what it was
    /// asked for: a wait never ends without a word.
    void TellStepLeft();
    /// How long a step waits for the month's numbers in turn before it waits beside the window's work.
    static constexpr std::chrono::milliseconds kNumbersWaitInTurn{1000};
    void NumberLine();
    void TavFis_inqAfterPost();
    void TavFis_InqBeforeDelete();
    void DeleteAgain(const LineShown& shown);
    /// F7 on the line in the fields while it is typed or corrected, which the navigator's deletion leaves alone.
    void DeleteLineInFields();
    void SaveLine();
    TField& Amount();

    // The edits of a line
    void SetUpFields();
    bool IsLeavingTheLine() const;
    void HES_KODExit();
    void ShowAccount();
    void EnableLineEdits();
    void REF_KODExit();
    void proje_koduExit();
    void ACIKLAMA1Exit();
    void ACIKLAMA2Exit();
    void ApplyVatShortcut(VatShortcut shortcut);
    void TUTAREnter();
    void TUTARExit();
    void DovGirExit();
    void AskCurrency(int currency, Decimal rate, Decimal amount, bool mandatory);
    void KdvIzlemeClick();

    // Tools
    std::vector<MenuEntry> Commands();
    void SetUpTools();
    void EnableTools();
    void PopupMenu1Popup();
    void ArayaSatrEkle1Click();
    void SonSatrKopyalama1Click();
    void mnFisSiralaClick();
    /// Numbers the lines in that order, where the voucher is still the one the order was chosen for.
    void ReorderLines(const QList<int>& order);
    void BakiyeKapatma1Click();
    void ShowCashButton();
    void KapamaBtnClick();
    void FisBasimClick();
    void miTavelmorTarihceClick();
    void mnFisKopyalamaClick();
    void HesapKart1Click();
    void HesapPlanDetay1Click();
    void mnCariKartClick();
    /// The number of the line picked in the grid, 0 when none is.
    int PickedLine() const;
    /// The account of the line picked in the grid, for the commands of its menu that are about an account.
    QString PickedAccount() const;
    void YevmiyeDetayzleme1Click();
    void YevmiyeKaynakzleme1Click();
    void miBelgeKayitGosterClick();
    void Muavin1Click();
    void KlasikYevmiyeFiListesi1Click();
    void ReloadVoucher();
    /// The lines read again in their new order (their former numbers, as `RenumberLines` numbered them), and a line
    /// being typed kept in the fields as it is typed: a new one is none of them, a changed one goes with its new
    /// number.
    void ReloadVoucherKeepingNewLine(const QList<int>& order);

    // Import
    void StartImportedVoucher(const VoucherKey& key, const TTavYevExcelData& row);
    void ImportLine(TTavYevExcelData& row);
    std::shared_ptr<ImportRowChecks> rowChecks_;

    const Ledger ledger_;

    /// The voucher on screen; without a number before one was drawn.
    VoucherKey key_;
    QDate date_;
    bool stored_ = false;
    /// The stored header as the window read it, as one text.
    QString headerAsRead_;
    /// The official journal book held the voucher when the window read it.
    bool inJournalBookAsRead_ = false;
    /// Documents posted it and the parameters protect such vouchers; and the user may not change it.
    bool linked_ = false;
    bool protected_ = false;
    bool dayBased_ = false;
    VoucherTotals totals_;
    VatByRate vatByRate_;
    /// Repeated on every line, where the installation asks for that.
    QString repeatedDescription_;
    /// The document whose lines stand out in the grid.
    QString activeIntegrationKey_;

    LineAccount account_;
    /// The code that `account_` was read for while an imported row was being entered; the row's check need not read
    /// it again.
    std::optional<QString> importedRowAccount_;
    /// The same for the project, which its field took as one that postings may go to.
    std::optional<QString> importedRowProject_;
    int lastLine_ = 0;
    /// Counts the lines that came into the fields, a new one or one picked in the grid.
    int linesShown_ = 0;
    /// Counts the vouchers that the window let go.
    int vouchersLeft_ = 0;
    /// A step waits for the month's numbers that the voucher may not be left without, as the rounding of its
    /// difference.
    bool voucherKeptByWait_ = false;
    /// A header field's exit was let be for the İptal of the wait.
    bool headerExitLetBe_ = false;
    /// The step that waits for the month's numbers, and the voucher and line that it was asked for.
    NumbersStep waitingStep_ = NumbersStep::SaveLine;
    VoucherShown waitingVoucher_{};
    LineShown waitingLine_{};
    /// The lines' new order last chosen for a voucher, until it is stored.
    struct OrderNotStored {
        VoucherShown voucher;
        QList<int> order;
    };
    std::optional<OrderNotStored> orderNotStored_;
    /// The stored lines by number, as the window last read them.
    std::map<int, LineAsRead> linesAsRead_;
    /// The number that the next new line is to take in front of others; 0 appends it.
    int insertAt_ = 0;
    /// The rate of an "F18" that waits for its amount, and what is left of that amount once it was split.
    int invoiceRate_ = 0;
    std::optional<Decimal> invoiceBase_;
    std::optional<VatLine> nextVatLine_;
    Decimal previousAmount_;
    QString previousDescription_;
    LineInPost post_;

    bool closingToCash_ = false;
    bool placingFocus_ = false;
    bool fillingFromLink_ = false;
    /// The header's last field is being left for the lines' page.
    bool enteringLines_ = false;

    TXQuery& TavMas_Inq = AddQuery("TavMas_Inq", "TAVMAS", {"AY_KODU", "MAS_FISNO", "YIL_KODU"});
    TXQuery& TavFis_Inq = AddQuery("TavFis_Inq", "TAVFIS", {"AY_KODU", "FISNO", "SIRA", "YIL_KODU"});
    TDataSource& tavmas_ds = AddDataSource("tavmas_ds", TavMas_Inq);
    TDataSource& tavfis_ds = AddDataSource("tavfis_ds", TavFis_Inq);

    TPageControl& YevPageControl = Add<TPageControl>("YevPageControl");
    TTabSheet& YevSheet1 = Add<TTabSheet>("YevSheet1", 619);
    TTabSheet& YevSheet2 = Add<TTabSheet>("YevSheet2", 527);

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& aykodu = Add<TKovrelAyKodu>("aykodu");
    TKovEdit& FisNoEdit = Add<TKovEdit>("FisNoEdit", {.Width = 17, .ReadOnly = true});
    TKovEdit& TarihEdit = Add<TKovEdit>("TarihEdit", {.Width = 17, .ReadOnly = true});
    /// Not bound: typing a number chooses a voucher, and never renumbers the one on screen.
    TKovEdit& MAS_FISNO = Add<TKovEdit>("MAS_FISNO", {.MaxLength = 15, .Width = 17});
    TRehberBtn& SpeedButton2 =
        Add<TRehberBtn>("SpeedButton2", MAS_FISNO, TRehberBtn::RequestMaker([this] { return VoucherLookup(); }));
    TKovEdit& gun = Add<TKovEdit>("gun", {.MaxLength = 2, .Width = 3});
    TLabel& SabitTarih = Add<TLabel>("SabitTarih");
    TDBNEdit& RES_YEVM_NO = Add<TDBNEdit>("RES_YEVM_NO", tavmas_ds, {.Width = 17, .ReadOnly = true});
    TDBNEdit& IAS_RES_YEVM_NO = Add<TDBNEdit>("IAS_RES_YEVM_NO", tavmas_ds, {.Width = 17, .ReadOnly = true});
    TRadioGroup& FISTIP = Add<TRadioGroup>("FISTIP", tavmas_ds,
                                           {.Items = {704, 702, 703, 1353, 1358}, .Values = {"M", "T", "E", "A", "K"}});
    TDBNEdit& MASACIK1 = Add<TDBNEdit>("MASACIK1", tavmas_ds, {.Width = 55});
    TDBNEdit& MASACIK2 = Add<TDBNEdit>("MASACIK2", tavmas_ds, {.Width = 55});
    TDBNEdit& MASACIK3 = Add<TDBNEdit>("MASACIK3", tavmas_ds, {.Width = 55});
    TShadowEdit& GenelGolge_text = Add<TShadowEdit>("GenelGolge_text");
    TKovBitButton& FisIptalbtn = Add<TKovBitButton>("FisIptalbtn", 528, nbtnDelete);
    TKovBitButton& btnDenetle = Add<TKovBitButton>("btnDenetle");

    TLabel& mas_fisno_lb = Add<TLabel>("mas_fisno_lb");
    TLabel& FisTarihEdit = Add<TLabel>("FisTarihEdit");
    TLabel& FisTipEdit = Add<TLabel>("FisTipEdit");
    TKovSpeedButton& tbTavelmorTarihce = Add<TKovSpeedButton>("tbTavelmorTarihce", 2138, "view-history");
    TKovSpeedButton& tbArayaSatirEkle = Add<TKovSpeedButton>("tbArayaSatirEkle", 2090, "edit-table-insert-row-above");
    TKovSpeedButton& tbSonSatirKopyala = Add<TKovSpeedButton>("tbSonSatirKopyala", 1302, "edit-copy");
    TKovSpeedButton& tbBakiyeKapat = Add<TKovSpeedButton>("tbBakiyeKapat", 482, "accessories-calculator");
    TKovBitButton& KapamaBtn = Add<TKovBitButton>("KapamaBtn");
    TKovBitButton& YeniFis = Add<TKovBitButton>("YeniFis", 480, nbtnAdd);
    TKovrelGrid2& TavFis_Grid = Add<TKovrelGrid2>("TavFis_Grid");
    TPopupMenu& PopupMenu1 = Add<TPopupMenu>("PopupMenu1", Commands());

    TDBNEdit& SIRA = Add<TDBNEdit>("SIRA", tavfis_ds, {.Width = 4, .ReadOnly = true});
    TDBNEdit& HES_KOD = Add<TDBNEdit>("HES_KOD", tavfis_ds, {.Width = 16});
    TKovEdit& HesapAdiEdit = Add<TKovEdit>("HesapAdiEdit", {.ReadOnly = true});
    TRadioGroup& BA = Add<TRadioGroup>("BA", tavfis_ds, {.Items = {514, 515}, .Values = {"1", "2"}});
    TDBNEdit& ACIKLAMA1 = Add<TDBNEdit>("ACIKLAMA1", tavfis_ds, "ACIKLAMA");
    TKovComboBox& ACIKLAMA1_COMBO = Add<TKovComboBox>("ACIKLAMA1_COMBO", {.Width = 1});
    TDBNEdit& ACIKLAMA2 = Add<TDBNEdit>("ACIKLAMA2", tavfis_ds, {.Width = 16});
    TKovComboBox& ACIKLAMA2_COMBO = Add<TKovComboBox>("ACIKLAMA2_COMBO", {.Width = 1});
    TDBNEdit& EVRAKTARIHI = Add<TDBNEdit>("EVRAKTARIHI", tavfis_ds, {.Width = 10});
    TDBNEdit& REF_KOD = Add<TDBNEdit>("REF_KOD", tavfis_ds, {.Width = 10});
    TRehberBtn& SpeedButton3 = Add<TRehberBtn>(
        "SpeedButton3", REF_KOD,
        LookupRequest{.Table = "TAVAREF", .Columns = {{"GRUP_KOD", 537}, {"GRUP_ISIM", 538}}, .Title = 650});
    TDBNEdit& proje_kodu = Add<TDBNEdit>("proje_kodu", tavfis_ds, {.Width = 10});
    TRehberBtn& ProjeRehberBtn = Add<TRehberBtn>("ProjeRehberBtn");
    TDBNumber& MIKTAR = Add<TDBNumber>("MIKTAR", tavfis_ds, {.NDSType = ndstMiktar, .Width = 10});
    TKovCheckBox& DovGir = Add<TKovCheckBox>("DovGir", "Dövizli");
    TKovCheckBox& kdvcheckbox = Add<TKovCheckBox>("kdvcheckbox", "%");
    TKovEdit& kdvedit = Add<TKovEdit>("kdvedit", {.MaxLength = 4, .Width = 3});
    /// The ledger's amount, under the name of its column.
    TDBNumber& TUTAR = Add<TDBNumber>(AmountColumnOf(ledger_), tavfis_ds, {.NDSType = ndstTutar, .Width = 16});
    TDBNumber& FirmaDovTut = Add<TDBNumber>("FirmaDovTut", tavfis_ds, {.NDSType = ndstFirmaDovTut, .Width = 13});
    TLabel& FirmaDovTip = Add<TLabel>("FirmaDovTip");
    TDBNEdit& VadeGunu =
        Add<TDBNEdit>("VadeGunu", tavfis_ds, {.DataField = spare::tavfis::VadeGunu, .MaxLength = 3, .Width = 4});
    TDBNEdit& ACIKLAMA3 = Add<TDBNEdit>("ACIKLAMA3", tavfis_ds, "HESAPISMI");
    DocumentPanel& pnlbelgebilgi = Add<DocumentPanel>("pnlbelgebilgi", TavFis_Inq, ledger_);
    PartyPanel& pnlbform = Add<PartyPanel>("pnlbform", tavfis_ds, ledger_);
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TotalsPanel& pnlAlt = Add<TotalsPanel>("pnlAlt", ledger_);
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İptal");
    /// A step's wait for the month's numbers.
    WindowRun run_{*this, lblDurum};
};

/// The same window on the IFRS ledger.
class TfrmTavYevUFRS : public TTavYevForm {
public:
    explicit TfrmTavYevUFRS(const ProgramContext& context);
};

} // namespace tavelmor
