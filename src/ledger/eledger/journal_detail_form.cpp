// The grid of 12/265: the picked journal lines with their document data, corrected line by line or for all lines at
// once, and saved in one transaction.

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/company_parameters.h"
#include "core/session/session.h"
#include "ledger/eledger/journal_detail.h"
#include "ledger/eledger/journal_detail_window.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/vouchers/line_rules.h"
#include "ledger/vouchers/numbers_wait.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/theme.h"
#include "ui/controls/controls.h"
#include "ui/controls/input_box.h"
#include "ui/controls/lookup_button.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/component_grid.h"
#include "ui/links/record_cards.h"

#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YevmiyeDetay{2106};
constexpr Message Kaydet{2107};
constexpr Message Kaydedilemedi{2108};
constexpr Message BilgilerKaydedildi{2109};
constexpr Message KaydedilsinMi{2110};
constexpr Message KaydedilmedenKapansinMi{2111};
constexpr Message TumSatirlariGuncelle{2719};
constexpr Message EminMisiniz{-603};
constexpr Message Borc{-621};
constexpr Message Alacak{-622};
constexpr Message GecersizTarih{-2577};
constexpr Message GirilenBulunamadi{14739};
constexpr Message BelgeTarihiGecersiz{14740};
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
constexpr Message SatirlarDegismedi{15068};
} // namespace msg

/// The grid's columns, as it counts them: 0 is the rows' numbers.
enum Col {
    cFisNo = 1,
    cTarih,
    cHesKod,
    cHesAdi,
    cBA,
    cTutar,
    cCariKod,
    cBformBelgeNo,
    cAciklama,
    cAciklama2,
    cHesapIsmi,
    cProje,
    cRef,
    cDurum,
    cBelgeTuru,
    cBelgeNo,
    cBelgeTarihi,
    cOdemeTuru,
    cKaynakDovKur,
    cSira
};
constexpr int kFirstEditable = cCariKod;
constexpr auto kChanged = "D";
constexpr auto kCurrentAccount = "SELECT 1 FROM CASABIT WHERE CARI_KOD = :kod";

QDate DateOfCell(const QString& text)
{
    return QDate::fromString(text.trimmed(), "dd.MM.yyyy");
}

class TfrmdegisiklikOpr : public TFormChild {
public:
    TfrmdegisiklikOpr(const ProgramContext& context, const TYevmiyeDetayData& selection)
        : TFormChild(context), FYilKod(selection.YilKodu), FAyKod(selection.AyKodu)
    {
        SetCaption(msg::YevmiyeDetay);
        Form{Row{tbOk, tbCancel, Stretch{}, lblDurum}, Grow{ncgtavyev}}.AttachTo(*this);
        SetDesignedSize(160, 24);
        // The toolbar's buttons leave the focus in the cell being typed in when clicked: what is typed there is then
        // the grid's for the save to take, where the click took the focus from the cell and the text was dropped.
        for (TKovBitButton* button : {&tbOk, &tbCancel})
            button->setFocusPolicy(Qt::TabFocus);
        tbOk.OnClick += [this] { tbOkClick(); };
        // While the save waits, İptal stops the wait, as closing the window does.
        tbCancel.OnClick += [this] { run_.StopOrClose(); };
        lblDurum.SetVisible(false);
        DefineColumns();
        SatirlariYukle(selection);
    }

private:
    void DefineColumns()
    {
        ncgtavyev.SetColumns({{"FISNO", 651},
                              {"TARIH", 429},
                              {"HES_KOD", 503},
                              {"HS_ADI", 504},
                              {"BA", 635},
                              TableColumn("TUTAR", 632, ndstTutar),
                              {"BFORMCARIKODU", 961},
                              {"BFORMBELGENO", 2103},
                              {"ACIKLAMA", 535},
                              {"ACIKLAMA2", 536},
                              {"HESAPISMI", 1553},
                              {"PROJE_KODU", 1222},
                              {"REF_KOD", 1244},
                              {"DURUM", 1386},
                              {"BELGE_TIPI", "Belge Türü"},
                              {"BELGE_NO", "Belge No"},
                              {"BELGE_TARIH", "Belge Tarihi"},
                              {"ODEME_TURU", "Ödeme Türü"},
                              {"KAYNAKDOVKUR", "Kaynak Döviz Kuru Bilgisi"},
                              {"SIRA", "Sıra No"}});
        ncgtavyev.ChangeColumn("PROJE_KODU")->ColVisible = Session().ProjeUygulamasi;
        ncgtavyev.ChangeColumn("REF_KOD")->ColVisible = Session().RefKullanim;
        const bool bforms = IsVersionAtLeast(4, 0, 10);
        ncgtavyev.ChangeColumn("BFORMCARIKODU")->ColVisible = bforms;
        ncgtavyev.ChangeColumn("BFORMBELGENO")->ColVisible = bforms;

        const std::pair<int, Control*> controls[] = {{cCariKod, &edtcarikod},
                                                     {cBformBelgeNo, &edtbelgeno},
                                                     {cAciklama, &edtAcik1},
                                                     {cAciklama2, &edtAcik2},
                                                     {cHesapIsmi, &edtAcik3},
                                                     {cProje, &edtprjkod},
                                                     {cRef, &edtrefkod},
                                                     {cDurum, &chkDurum},
                                                     {cBelgeTuru, &neBelgeTuru},
                                                     {cBelgeNo, &neFisNo},
                                                     {cBelgeTarihi, &NEBelgeTrh},
                                                     {cOdemeTuru, &neOdemeTuru},
                                                     {cKaynakDovKur, &neKaynakDovKur}};
        for (const auto& [col, control] : controls) {
            ncgtavyev.SetColumnControl(col, *control);
            control->Widget().hide();
        }
        ncgtavyev.OnCheckDataValue += [this](int col, int row, bool& allowed) {
            allowed = col >= kFirstEditable && IsLine(row) && RowIsOpen(row);
        };
        ncgtavyev.OnGetDataValue += [this](int col, int, const QString& text) {
            if (col == cDurum)
                chkDurum.SetChecked(text == kChanged);
            else
                EditOf(col).SetText(text);
        };
        ncgtavyev.OnSetDataValue += [this](int col, int row, QString& value) {
            if (!IsLine(row) || !RowIsOpen(row))
                return;
            if (col == cDurum) {
                value = chkDurum.Checked() ? kChanged : "";
                return;
            }
            value = EditOf(col).Text().trimmed();
            // An emptied date edit still shows its mask.
            if (col == cBelgeTarihi && !value.contains(QRegularExpression("\\d")))
                value.clear();
            if (value == ncgtavyev.Cells(col, row))
                return;
            // A code that names nothing, or a date that is none, is not taken: the cell stays open, to be corrected
            // or given up.
            RequireCode(col, value);
            if (col == cBelgeTarihi && !value.isEmpty() && !DateOfCell(value).isValid()) {
                Warn(msg::GecersizTarih);
                Abort();
            }
            if (col == cBelgeTarihi && !DocumentDateIsOpen(value, BranchOf(row))) {
                value = ncgtavyev.Cells(col, row);
                return;
            }
            ncgtavyev.SetCells(cDurum, row, kChanged);
        };
        ncgtavyev.OnCellStyle += [this](int column, int record, CellStyle& style) {
            const int col = column + ncgtavyev.FixedCols();
            if (col == cDurum) {
                const bool changed = ncgtavyev.Cells(cDurum, record + ncgtavyev.FixedRows()) == kChanged;
                style.icon = ThemeIcon(changed ? "document-edit" : "checkmark");
                style.iconAlone = true;
            }
            if (col <= cHesAdi)
                style.background = palette().color(QPalette::Button);
            if (!ncgtavyev.Cells(cCariKod, record + ncgtavyev.FixedRows()).isEmpty()) {
                style.background = palette().color(QPalette::ToolTipBase);
                style.bold = col == cTutar;
            }
        };
        // The codes are looked up from a button in their cells.
        PlaceInside(rhbcari, edtcarikod);
        PlaceInside(rhbprjkod, edtprjkod);
        PlaceInside(rhbrefkod, edtrefkod);

        ncgtavyev.SetPopupMenu(&menu);
        menu.OnPopup += [this] {
            menu.Item("mSatrlargncelle1").setEnabled(IsLine(ncgtavyev.Row()) && ncgtavyev.Col() >= kFirstEditable);
        };
    }

    /// Every cell that the user may change is a text but the status, which is a check box.
    TCustomEdit& EditOf(int col)
    {
        switch (col) {
        case cCariKod: return edtcarikod;
        case cBformBelgeNo: return edtbelgeno;
        case cAciklama: return edtAcik1;
        case cAciklama2: return edtAcik2;
        case cHesapIsmi: return edtAcik3;
        case cProje: return edtprjkod;
        case cRef: return edtrefkod;
        case cBelgeTuru: return neBelgeTuru;
        case cBelgeNo: return neFisNo;
        case cBelgeTarihi: return NEBelgeTrh;
        case cOdemeTuru: return neOdemeTuru;
        default: return neKaynakDovKur;
        }
    }

    /// The row of a line: a selection without lines still shows one empty row, which stands for none.
    bool IsLine(int row) const { return row >= ncgtavyev.FixedRows() && !ncgtavyev.Cells(cFisNo, row).isEmpty(); }

    /// The branch whose books hold the line: a head office that corrects a branch's line is bound by the e-ledger
    /// that the branch produced of its own.
    int BranchOf(int row) const
    {
        return branches_.value({ncgtavyev.Cells(cFisNo, row), ncgtavyev.Cells(cSira, row).toInt()},
                               Session().GetSubeKodu());
    }

    /// A line whose date, or whose document's, lies in a month of a produced e-ledger stays as it is, and so does one
    /// dated outside the user's date lock or of a voucher locked against the user.
    bool RowIsOpen(int row) const { return RowRefusal(row).isEmpty(); }

    /// Why the line stays as it is, or an empty text when it may change.
    QString RowRefusal(int row) const
    {
        const QDate date = DateOfCell(ncgtavyev.Cells(cTarih, row));
        const QDate document = DateOfCell(ncgtavyev.Cells(cBelgeTarihi, row));
        const int branch = BranchOf(row);
        if (!locks_.IsOpen(date, branch))
            return ClosedPeriodText(date).Text();
        if (document.isValid() && !locks_.IsOpen(document, branch))
            return ClosedPeriodText(document).Text();
        if (const QString refusal = JournalDetailRefusal(date); !refusal.isEmpty())
            return refusal;
        if (const QString voucher = ncgtavyev.Cells(cFisNo, row); lockedVouchers_.contains(voucher))
            return msg::FisKilitli.Format(voucher, msg::KilitliKayit.Text()).Text();
        return {};
    }

    /// A document of a line of `branch` may not be dated in a month of a produced e-ledger: the user is told so.
    bool DocumentDateIsOpen(const QString& text, int branch) const
    {
        const QDate date = DateOfCell(text);
        if (!date.isValid() || locks_.IsOpen(date, branch))
            return true;
        Warn(ClosedPeriodText(date));
        return false;
    }

    void SatirlariYukle(const TYevmiyeDetayData& selection)
    {
        const JournalDetailQuery query = JournalDetailStatement(selection);
        TableUpdate update(ncgtavyev);
        int row = ncgtavyev.FixedRows();
        for (const DbRow& line : Select(query.sql, query.params)) {
            const auto date = [](const Variant& value) {
                return value.IsNull() ? QString() : value.AsDate().toString("dd.MM.yyyy");
            };
            const QStringList cells{line["FISNO"].AsString(),
                                    date(line["TARIH"]),
                                    line["HES_KOD"].AsString(),
                                    line["HS_ADI"].AsString(),
                                    line["BA"].AsString() == "1" ? msg::Borc.Text() : msg::Alacak.Text(),
                                    QString(),
                                    line["BFORMCARIKODU"].AsString(),
                                    line["BFORMBELGENO"].AsString(),
                                    line["ACIKLAMA"].AsString(),
                                    line["ACIKLAMA2"].AsString(),
                                    line["HESAPISMI"].AsString(),
                                    line["PROJE_KODU"].AsString(),
                                    line["REF_KOD"].AsString(),
                                    QString(),
                                    line["BELGE_TIPI"].AsString(),
                                    line["BELGE_NO"].AsString(),
                                    date(line["BELGE_TARIH"]),
                                    line["ODEME_TURU"].AsString(),
                                    line["KAYNAKDOVKUR"].AsString(),
                                    line["SIRA"].AsString()};
            ncgtavyev.SetCells(0, row, row);
            for (int col = cFisNo; col <= cSira; ++col)
                ncgtavyev.SetCells(col, row, cells[col - cFisNo]);
            ncgtavyev.SetCells(cTutar, row, line["TUTAR"].AsDecimal());
            versions_[{cells[cFisNo - cFisNo], cells[cSira - cFisNo].toInt()}] = line["VERSION"].AsInt64();
            branches_[{cells[cFisNo - cFisNo], cells[cSira - cFisNo].toInt()}] = line["SUBE_KODU"].AsInteger();
            ++row;
        }
        ncgtavyev.SetRowCount(std::max(row, ncgtavyev.FixedRows() + 1));
        // The lines come by voucher.
        QList<VoucherKey> vouchers;
        for (row = ncgtavyev.FixedRows(); row < ncgtavyev.RowCount(); ++row) {
            if (const VoucherKey voucher{{FYilKod.toInt(), FAyKod.toInt()}, ncgtavyev.Cells(cFisNo, row)};
                !voucher.number.isEmpty() && (vouchers.isEmpty() || vouchers.last() != voucher))
                vouchers << voucher;
        }
        for (const VoucherKey& locked : LockedVouchers(vouchers, Access::Change))
            lockedVouchers_.insert(locked.number);
    }

    /// Stops at a code that names nothing, and says so; a current account's card, which it offers first, says it.
    void RequireCode(int col, const QString& code) const
    {
        if (CodeExists(col, code))
            return;
        if (col != cCariKod)
            Warn(msg::GirilenBulunamadi.Format(ncgtavyev.ColumnAt(col - ncgtavyev.FixedCols()).Title.Text(), code));
        Abort();
    }

    /// A current account that does not exist is offered as a new card first.
    static bool CodeExists(int col, const QString& code)
    {
        const auto exists = [&code](const char* sql) { return Exists(sql, {{"kod", code}}); };
        if (code.isEmpty())
            return true;
        switch (col) {
        case cCariKod:
            if (exists(kCurrentAccount))
                return true;
            Guarded([&code] { ShowCariKart(code); });
            return exists(kCurrentAccount);
        // The codes a line may take, as the voucher window takes them: a project that heads others takes none.
        case cProje: return ProjectExists(code);
        case cRef: return ReferenceExists(code);
        default: return true;
        }
    }

    /// The value for the column in every line that may change, which then counts as changed. On the status column
    /// itself this marks every line that may change as changed, to be written by the save.
    void mSatrlargncelle1Click()
    {
        const int col = ncgtavyev.Col();
        if (col < kFirstEditable || !IsLine(ncgtavyev.Row()))
            return;
        const Caption& title = ncgtavyev.ColumnAt(col - ncgtavyev.FixedCols()).Title;
        // The value is cut where its cells cut it, so that all lines take what one would.
        const InputValues values = ShowInputBox({.Caption = title,
                                                 .InitialValue = ncgtavyev.Cells(col, ncgtavyev.Row()),
                                                 .MaxLength = col == cDurum ? 1 : EditOf(col).MaxLength()});
        if (values.isEmpty())
            return;
        const QString value = values[0].AsString().trimmed();
        RequireCode(col, value);
        if (col == cBelgeTarihi && !value.isEmpty() && !DateOfCell(value).isValid())
            RaiseWarning(msg::GecersizTarih);
        // A month that the session's own e-ledger holds is refused whatever the line at hand; a line that another
        // branch's e-ledger binds keeps its value below.
        if (col == cBelgeTarihi && !DocumentDateIsOpen(value, Session().GetSubeKodu()))
            return;
        // The lines that keep their values are told, with why the first of them does, lest the save that follows be
        // taken for theirs.
        int kept = 0;
        QString why;
        const auto keep = [&kept, &why](const QString& refusal) {
            if (kept++ == 0)
                why = refusal;
        };
        {
            TableUpdate update(ncgtavyev);
            for (int row = ncgtavyev.FixedRows(); row < ncgtavyev.RowCount(); ++row) {
                if (!IsLine(row) || ncgtavyev.Cells(col, row) == value)
                    continue;
                if (const QString refusal = RowRefusal(row); !refusal.isEmpty()) {
                    keep(refusal);
                    continue;
                }
                // A date that the line's own branch has closed is not given to it.
                if (col == cBelgeTarihi && !value.isEmpty() && !locks_.IsOpen(DateOfCell(value), BranchOf(row))) {
                    keep(ClosedPeriodText(DateOfCell(value)).Text());
                    continue;
                }
                ncgtavyev.SetCells(col, row, value);
                ncgtavyev.SetCells(cDurum, row, kChanged);
            }
        }
        if (kept > 0)
            Warn(msg::SatirlarDegismedi.Format(kept, why));
    }

    std::vector<JournalDetailLine> ChangedLines() const
    {
        std::vector<JournalDetailLine> lines;
        for (int row = ncgtavyev.FixedRows(); row < ncgtavyev.RowCount(); ++row) {
            if (ncgtavyev.Cells(cDurum, row) != kChanged)
                continue;
            const auto cell = [this, row](int col) { return ncgtavyev.Cells(col, row); };
            const QDate document = DateOfCell(cell(cBelgeTarihi));
            if (!cell(cBelgeTarihi).trimmed().isEmpty() && !document.isValid())
                RaiseWarning(msg::BelgeTarihiGecersiz.Format(cell(cFisNo), cell(cSira), cell(cBelgeTarihi)));
            lines.push_back({.fisNo = cell(cFisNo),
                             .sira = cell(cSira).toInt(),
                             .tarih = DateOfCell(cell(cTarih)),
                             .bformCariKodu = cell(cCariKod),
                             .bformBelgeNo = cell(cBformBelgeNo),
                             .aciklama = cell(cAciklama),
                             .aciklama2 = cell(cAciklama2),
                             .hesapIsmi = cell(cHesapIsmi),
                             .refKod = cell(cRef),
                             .projeKodu = cell(cProje),
                             .belgeTipi = cell(cBelgeTuru),
                             .belgeNo = cell(cBelgeNo),
                             .belgeTarihi = document,
                             .odemeTuru = cell(cOdemeTuru),
                             .kaynakDovKur = cell(cKaynakDovKur),
                             .version = versions_.value({cell(cFisNo), cell(cSira).toInt()})});
        }
        return lines;
    }

    void tbOkClick()
    {
        // The save that waits for the month's numbers is the one asked for.
        if (run_.Running())
            return;
        if (!ncgtavyev.ClearActiveControl())
            return;
        if (MesajGoster(msg::KaydedilsinMi.Text() + "\n" + msg::EminMisiniz.Text(), MessageKind::YesNo) != Answer::Yes)
            return;
        Save();
    }

    /// Where another station works on the month's voucher numbers, as the e-ledger's preparation, a voucher's save or
    /// a renumbering does, the save waits for it beside the window, saying so, with İptal to stop it; it is then
    /// taken without a second question, with the lines as the grid then holds them.
    void Save()
    {
        const Period period{FYilKod.toInt(), FAyKod.toInt()};
        try {
            if (!SaveJournalDetails(period.year, period.month, ChangedLines(), [](Period month) {
                    return LockVoucherNumbersInTurnWithin(month, kNumbersWaitInTurn);
                })) {
                WaitForNumbers(period);
                return;
            }
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            MesajGoster(msg::Kaydedilemedi.Text() + "\n" + error.Message, MessageKind::Warning);
            return;
        }
        FCanClose = true;
        Tell(msg::BilgilerKaydedildi);
        Close();
    }

    void WaitForNumbers(Period period)
    {
        lblDurum.SetVisible(true);
        AwaitVoucherNumbers(
            run_, period,
            // Once the wait has ended: the window may then close.
            [this] {
                CallLater([this] {
                    if (ncgtavyev.ClearActiveControl())
                        Save();
                });
            },
            [this] { lblDurum.SetVisible(false); });
    }

    /// F2 in the grid opens the cell, as the grid's other keys do, rather than the lookup of an account.
    void PreviewKey(KeyStroke& key) override
    {
        if (key.Is(Qt::Key_F2) && ncgtavyev.hasFocus())
            return TBasisKovForm::PreviewKey(key);
        TFormChild::PreviewKey(key);
    }

    /// The lines are corrected in the grid: the window opens there, not on the save button above it.
    void FormShow() override
    {
        TFormChild::FormShow();
        ncgtavyev.SetFocus();
    }

    bool FormCloseQuery() override
    {
        return FCanClose || MesajGoster(msg::KaydedilmedenKapansinMi.Text() + "\n" + msg::EminMisiniz.Text(),
                                        MessageKind::YesNo) == Answer::Yes;
    }

    const QString FYilKod;
    const QString FAyKod;
    bool FCanClose = false;
    /// Of the lines' branches, each read as it is first asked about.
    mutable BranchELedgerLocks locks_;
    /// The vouchers locked against the user, by number.
    QSet<QString> lockedVouchers_;
    /// Of each line by voucher and line number, its version as the grid read it.
    QHash<std::pair<QString, int>, qint64> versions_;
    /// Of each line, its branch.
    QHash<std::pair<QString, int>, int> branches_;

    TKovBitButton& tbOk = Add<TKovBitButton>("tbOk", msg::Kaydet);
    TKovBitButton& tbCancel = Add<TKovBitButton>("tbCancel", Message{25, kGeneralMessageModule});
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    TKovCompGrid& ncgtavyev = Add<TKovCompGrid>("ncgtavyev");
    TKovEdit& edtcarikod = Add<TKovEdit>("edtcarikod", {.MaxLength = 15});
    TKovEdit& edtbelgeno = Add<TKovEdit>("edtbelgeno", {.MaxLength = 16});
    TKovEdit& edtAcik1 = Add<TKovEdit>("edtAcik1", {.MaxLength = 100});
    TKovEdit& edtAcik2 = Add<TKovEdit>("edtAcik2", {.MaxLength = 35});
    TKovEdit& edtAcik3 = Add<TKovEdit>("edtAcik3", {.MaxLength = 50});
    TKovEdit& edtprjkod = Add<TKovEdit>("edtprjkod", {.MaxLength = 15});
    TKovEdit& edtrefkod = Add<TKovEdit>("edtrefkod", {.MaxLength = 15});
    TRehberBtn& rhbcari = Add<TRehberBtn>(
        "rhbcari", edtcarikod,
        LookupRequest{.Table = "CASABIT", .Columns = {{"CARI_KOD", 961}, {"CARI_ISIM", -243}}, .Title = 497});
    TRehberBtn& rhbprjkod = Add<TRehberBtn>("rhbprjkod", edtprjkod, ProjectLookup());
    TRehberBtn& rhbrefkod = Add<TRehberBtn>("rhbrefkod", edtrefkod,
                                            LookupRequest{.Table = "TAVAREF",
                                                          .Columns = {{"GRUP_KOD", 630}, {"GRUP_ISIM", 540}},
                                                          .Title = "Referans Rehberi"});
    TKovCheckBox& chkDurum = Add<TKovCheckBox>("chkDurum", "");
    TKovEdit& neBelgeTuru = Add<TKovEdit>("neBelgeTuru", {.MaxLength = 50});
    TKovEdit& neFisNo = Add<TKovEdit>("neFisNo", {.MaxLength = 50});
    TDateEdit& NEBelgeTrh = Add<TDateEdit>("NEBelgeTrh");
    TKovEdit& neOdemeTuru = Add<TKovEdit>("neOdemeTuru", {.MaxLength = 50});
    TKovEdit& neKaynakDovKur = Add<TKovEdit>("neKaynakDovKur", {.MaxLength = 100});
    TPopupMenu& menu = Add<TPopupMenu>("pmGrid", TPopupMenu::Options{{"mSatrlargncelle1", msg::TumSatirlariGuncelle,
                                                                      [this] { mSatrlargncelle1Click(); }}});
    WindowRun run_{*this, lblDurum};
    /// As the voucher window's save: a short wait in turn with the other stations before waiting beside the window.
    static constexpr std::chrono::milliseconds kNumbersWaitInTurn{1000};
};

} // namespace

void OpenJournalDetailWindow(TBasisKovForm& owner, const TYevmiyeDetayData& selection)
{
    OpenWindow<TfrmdegisiklikOpr>(owner.OwnedContext(), selection);
}

} // namespace tavelmor
