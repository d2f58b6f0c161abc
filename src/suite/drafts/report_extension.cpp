// What is kept for a report under its key: for each user the header and footer of its pages and a copy of a result,
// and for all the set-up of its dot-matrix printing.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/widgets/layout.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "reporting/result/sheet_view.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/workbook/page_setup.h"
#include "ui/workbook/workbook_file.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavelmor {

namespace msg {
constexpr Message SonucSizeOzelSaklandi{14801};
constexpr Message SaklanmisSonucYok{14802};
} // namespace msg
namespace {

// The names are the stored format and have to match those in FromJson. A null ColSpace is written
// as a string of one zero character, not as an empty one, and FromJson turns that back into a null
// character.
QJsonObject ToJson(const TDraftParam& setup)
{
    return {{"TopSkipRow", setup.TopSkipRow},
            {"RowDist", setup.RowDist},
            {"SheetIntv1", setup.SheetIntv1},
            {"SheetIntv2", setup.SheetIntv2},
            {"NewPageOnBreak", setup.NewPageOnBreak},
            {"TitleRow", setup.TitleRow},
            {"Condense", setup.Condense},
            {"ColSpace", QString(setup.ColSpace)},
            {"NewPageColNo", setup.NewPageColNo},
            {"NewPageBegin", setup.NewPageBegin},
            {"PrinterCode", setup.PrinterCode}};
}

// A name missing from the JSON reads as 0, false or empty text, so a field added later needs a
// meaning for that value in set-ups stored before.
TDraftParam FromJson(const QJsonObject& json)
{
    const QString space = json["ColSpace"].toString();
    // Designated initialisers have to keep the order in which TDraftParam declares its fields.
    return {.TopSkipRow = json["TopSkipRow"].toInt(),
            .RowDist = json["RowDist"].toInt(),
            .SheetIntv1 = json["SheetIntv1"].toInt(),
            .SheetIntv2 = json["SheetIntv2"].toInt(),
            .NewPageOnBreak = json["NewPageOnBreak"].toBool(),
            .TitleRow = json["TitleRow"].toInt(),
            .Condense = json["Condense"].toBool(),
            .ColSpace = space.isEmpty() ? QChar() : space.front(),
            .NewPageColNo = json["NewPageColNo"].toInt(),
            .NewPageBegin = json["NewPageBegin"].toString(),
            .PrinterCode = json["PrinterCode"].toString()};
}

// Nothing means that no row exists for the report. A row whose text is not a JSON object still
// gives a set-up, with zeros and empty texts throughout.
std::optional<TDraftParam> StoredDraftSetup(const QString& reportId)
{
    // OKBtnClick writes to TBLRAPORTASLAKAYAR while this reads RAPORTASLAKAYAR; both names have to
    // lead to the same rows. The other queries below pair their names in the same way.
    const DbRow row = SelectRow("SELECT AYAR FROM RAPORTASLAKAYAR WHERE RAPNO = :rapno", {{"rapno", reportId}});
    if (!row)
        return std::nullopt;
    return FromJson(QJsonDocument::fromJson(row["AYAR"].AsString().toUtf8()).object());
}

/// The set-up of a report's dot-matrix printing, which its runs follow when they are asked to.
class TTaslakAyarForm : public TKovForm {
public:
    // The result window owns the form, and the report's key is copied once, so that reading here
    // and writing at OK use the same one.
    TTaslakAyarForm(TRaporForm& result) : TKovForm({.owner = &result}), reportId_(result.ReportUnqId())
    {
        SetCaption(-1422);
        Form{
            Group{"Sayfa", Field{"Sayfa başında boş satır", TopSkipRow}, Field{"Satırlar arasında boş satır", RowDist},
                  Field{"Her sayfada tekrarlanan başlık satırı", TitleRow}, Condense},
            Group{"Yeni sayfa", NewPageOnBreak, Field{"Şu metinle başlayan satırda", NewPageBegin},
                  Field{"Metnin arandığı sütun", NewPageColNo}},
            Group{"Basılacak çalışma sayfaları", Row{Field{"İlk", SheetIntv1}, Field{"Son", SheetIntv2}}},
            Group{"Yazıcı", Field{"Sütun ayracı", ColSpace},
                  Field{"Başta gönderilen kod (ESC'den sonra)", PrinterCode}},
            OkCancel{"OKBtn", [this] { OKBtnClick(); }, "CancelBtn"},
        }
            .AttachTo(*this);
        // A report without a stored set-up starts from the defaults of TDraftParam; nothing is
        // stored until OK is pressed.
        Show(StoredDraftSetup(reportId_).value_or(TDraftParam()));
    }

private:
    void Show(const TDraftParam& setup)
    {
        TopSkipRow.SetValue(setup.TopSkipRow);
        RowDist.SetValue(setup.RowDist);
        TitleRow.SetValue(setup.TitleRow);
        Condense.SetChecked(setup.Condense);
        NewPageOnBreak.SetChecked(setup.NewPageOnBreak);
        NewPageColNo.SetValue(setup.NewPageColNo);
        NewPageBegin.SetText(setup.NewPageBegin);
        SheetIntv1.SetValue(setup.SheetIntv1);
        SheetIntv2.SetValue(setup.SheetIntv2);
        // A null character turned into a QString would give a text of length one, so a missing
        // separator is shown as an empty field explicitly.
        ColSpace.SetText(setup.ColSpace.isNull() ? QString() : QString(setup.ColSpace));
        PrinterCode.SetText(setup.PrinterCode);
    }

    // Collects the fields into a whole new set-up and writes it over the stored one. A field added
    // to TDraftParam has to be added here, in Show and in both JSON functions, or OK would reset
    // it.
    void OKBtnClick()
    {
        const QString space = ColSpace.Text();
        const TDraftParam setup{.TopSkipRow = TopSkipRow.AsInteger(),
                                .RowDist = RowDist.AsInteger(),
                                .SheetIntv1 = SheetIntv1.AsInteger(),
                                .SheetIntv2 = SheetIntv2.AsInteger(),
                                .NewPageOnBreak = NewPageOnBreak.Checked(),
                                .TitleRow = TitleRow.AsInteger(),
                                .Condense = Condense.Checked(),
                                .ColSpace = space.isEmpty() ? QChar() : space.front(),
                                .NewPageColNo = NewPageColNo.AsInteger(),
                                .NewPageBegin = NewPageBegin.Text(),
                                .PrinterCode = PrinterCode.Text()};
        // One row per report and none per user: whoever presses OK changes the set-up for
        // everybody. ON CONFLICT needs a unique key on RAPNO.
        Execute(R"(INSERT INTO TBLRAPORTASLAKAYAR (RAPNO, AYAR) VALUES (:rapno, :ayar)
                   ON CONFLICT (RAPNO) DO UPDATE SET AYAR = EXCLUDED.AYAR)",
                {{"rapno", reportId_}, {"ayar", QString(QJsonDocument(ToJson(setup)).toJson(QJsonDocument::Compact))}});
        // Reached only when the statement went through; an exception from it leaves the window
        // open with its entries.
        Close(ModalResult::Ok);
    }

    // Two characters at most, so 99 is the largest number that fits.
    TKovEdit& Count(const QString& name) { return Add<TKovEdit>(name, {.TypeOfField = taInteger, .MaxLength = 2}); }

    QString reportId_;
    // The edits are made in this order as members are initialised, before the constructor's body
    // lays them out and fills them.
    TKovEdit& TopSkipRow = Count("TopSkipRow");
    TKovEdit& RowDist = Count("RowDist");
    TKovEdit& TitleRow = Count("TitleRow");
    TKovCheckBox& Condense = Add<TKovCheckBox>("Condense", "Sıkıştırılmış yazı");
    TKovCheckBox& NewPageOnBreak = Add<TKovCheckBox>("NewPageOnBreak", "Her grup yeni sayfada başlasın");
    TKovEdit& NewPageColNo = Count("NewPageColNo");
    TKovEdit& NewPageBegin = Add<TKovEdit>("NewPageBegin", {.MaxLength = 30});
    TKovEdit& SheetIntv1 = Count("SheetIntv1");
    TKovEdit& SheetIntv2 = Count("SheetIntv2");
    // One character, as ColSpace holds a single QChar; OKBtnClick takes the first one or, from an
    // empty field, a null character.
    TKovEdit& ColSpace = Add<TKovEdit>("ColSpace", {.MaxLength = 1, .Width = 3});
    TKovEdit& PrinterCode = Add<TKovEdit>("PrinterCode", {.MaxLength = 2, .Width = 4});
};

// Keeps no state of its own: each call goes to the database by the report's key and, except for
// the dot-matrix set-up, the user's number. A report without a key is turned away in every method,
// as such reports would otherwise share the rows of one empty key.
struct ReportExtension : ReportExtensionService {
    /// Replaces the user's earlier copy of this report.
    void RaporSakla(TRaporForm& result) override
    {
        if (result.ReportUnqId().isEmpty())
            return;
        // ON CONFLICT needs a unique key on RAPNO and KULNO together; it is what limits each user
        // to one copy per report.
        Execute(R"(INSERT INTO TBLRAPOROZELKOPYA (RAPNO, KULNO, SONUC) VALUES (:rapno, :kullanici, :sonuc)
                   ON CONFLICT (RAPNO, KULNO) DO UPDATE SET SONUC = EXCLUDED.SONUC)",
                {{"rapno", result.ReportUnqId()},
                 {"kullanici", Session().GetKullaniciNo()},
                 {"sonuc", SaveToBytes(result.Report.Book)}});
        Tell(msg::SonucSizeOzelSaklandi);
    }

    /// Shows the user's copy in place of the result; the window stays as it was when there is none.
    void RaporOku(TRaporForm& result) override
    {
        if (result.ReportUnqId().isEmpty())
            return;
        const DbRow row = SelectRow("SELECT SONUC FROM RAPOROZELKOPYA WHERE RAPNO = :rapno AND KULNO = :kullanici",
                                    {{"rapno", result.ReportUnqId()}, {"kullanici", Session().GetKullaniciNo()}});
        if (!row)
            return Tell(msg::SaklanmisSonucYok);
        const QByteArray copy = row["SONUC"].AsBytes();
        // A copy that cannot be read must leave the result on the screen whole.
        TRaporBook trial;
        // An exception here leaves the method before the view and the book are touched.
        LoadFromBytes(trial, copy);
        TRaporBook& book = result.Report.Book;
        // The view lets go of its sheet before Clear removes the sheets, or it would go on
        // pointing to one that is gone.
        result.View().SetSheet(nullptr);
        book.Clear();
        // The same bytes are read a second time, now into the book of the result, after the trial
        // showed that they load.
        LoadFromBytes(book, copy);
        // The view was left without a sheet above, so one has to be selected again.
        result.Report.SelectSheet(1);
        // Set only once the copy stands in the book; the ways out above leave it as it was.
        result.ReportFileLoading = true;
    }

    // Lays the user's kept header and footer over `page`. True means that a row was found, even if
    // its sections are all empty and the page did not change.
    bool SayfaDuzeniOku(const QString& reportId, PageSetup& page) override
    {
        if (reportId.isEmpty())
            return false;
        const DbRow row =
            SelectRow("SELECT USTBILGI, ALTBILGI FROM RAPORSAYFADUZENI WHERE RAPNO = :rapno AND KULNO = :kullanici",
                      {{"rapno", reportId}, {"kullanici", Session().GetKullaniciNo()}});
        if (!row)
            return false;
        // A section that the user left as the report makes it is kept empty: it names the period of each run.
        const auto take = [](PageBand& band, const PageBand& kept) {
            // With only a left section kept, the left one is replaced while centre and right stay
            // as the report made them.
            for (const auto section : {&PageBand::Left, &PageBand::Center, &PageBand::Right}) {
                if (!(kept.*section).isEmpty())
                    band.*section = kept.*section;
            }
        };
        take(page.PrintHeader, PageBand::FromCodes(row["USTBILGI"].AsString()));
        take(page.PrintFooter, PageBand::FromCodes(row["ALTBILGI"].AsString()));
        return true;
    }

    void SayfaDuzeniSakla(const QString& reportId, const PageSetup& page) override
    {
        if (reportId.isEmpty())
            return;
        // Empty sections are stored as well, so a section the user has emptied stops replacing the
        // report's own at the next read.
        Execute(R"(INSERT INTO TBLRAPORSAYFADUZENI (RAPNO, KULNO, USTBILGI, ALTBILGI)
                   VALUES (:rapno, :kullanici, :ust, :alt)
                   ON CONFLICT (RAPNO, KULNO) DO UPDATE SET USTBILGI = EXCLUDED.USTBILGI, ALTBILGI = EXCLUDED.ALTBILGI)",
                {{"rapno", reportId},
                 {"kullanici", Session().GetKullaniciNo()},
                 {"ust", page.PrintHeader.ToCodes()},
                 {"alt", page.PrintFooter.ToCodes()}});
    }

    // An empty result lets the caller tell a report without a set-up from one whose set-up is all
    // zeros.
    std::optional<TDraftParam> TaslakParamOku(const QString& reportId) override
    {
        return reportId.isEmpty() ? std::nullopt : StoredDraftSetup(reportId);
    }

    // The form lives just for this modal call. Its result is not looked at, because OK has already
    // stored the set-up by then.
    void TaslakGoster(TRaporForm& result) override
    {
        if (!result.ReportUnqId().isEmpty())
            TTaslakAyarForm(result).ShowModal();
    }
};

const Provide<ReportExtensionService, ReportExtension> provide;

} // namespace
} // namespace tavelmor
