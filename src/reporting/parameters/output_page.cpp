/*
 * Lets the user choose where a report goes and how its pages look, and hands those choices to a
 * result window. The constructor lays out the controls and fills in the defaults, the save and
 * restore methods carry file names and scales to and from a draft's JSON, and MoveTo copies the
 * final state into the result's Output, Layout and Book. A file box that still holds just the
 * folder in RapSvDir counts as not filled in, both when saving and when moving. The scale grid has
 * no keys of its own: its rows follow kScales by position.
 */
#include "reporting/parameters/output_page.h"

#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "reporting/result/draft_print.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_output.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message TicaretSicili{-5209};
}

// The position of an entry is its row in the grid and its index in the array that a draft keeps.
// Inserting or reordering entries would give the divisors of existing drafts to other kinds of
// number; a new entry at the end merely reads as 1 from them.
constexpr struct {
    TNDSType kind;
    Message caption;
} kScales[] = {{ndstMiktar, Message{-623}},       {ndstFiyat, Message{-1713}},    {ndstTutar, Message{-1690}},
               {ndstKur, Message{-199}},          {ndstDovTutar, Message{-1691}}, {ndstDovFiyat, Message{-1714}},
               {ndstFirmaDovTut, Message{-1692}}, {ndstOran, Message{-1699}}};

/// The folder that the user named for report files.
QString OutputFolder()
{
    return SelectValue("SELECT DIZIN FROM " + GetDBTableName("KOVREL", "RAPSVDIR") +
                           " WHERE KULL_NO = :no AND SIRKET = :sirket",
                       {{"no", Session().GetKullaniciNo()}, {"sirket", Session().GetSirket()}})
        .AsString();
}

/// The moment a report runs, as its page header tells it on every page however late the result is printed.
QString HeaderTimeStamp()
{
    // The clock is read once, so that a run around midnight cannot pair the date of one day with
    // the time of the next.
    const QDateTime now = Now();
    return LocalizationConvert::DateToLocalStr(now.date()) + ' ' + now.time().toString("HH:mm");
}

} // namespace

TOutputPage::TOutputPage(const QString& title) : RapSvDir(OutputFolder()), ncOlcek(Add<TableView>("ncOlcek"))
{
    Column{
        Field{"Rapor Başlığı", Baslik},
        Row{EkranYazici, LandScape},
        Group{"Üst ve alt bilgi", Row{SirketAdi, BaslikYaz, TarihSaat, SayfaNo}},
        Row{Field{"Kopya", Kopya}, YaziciAyar, SifirBasma},
        Row{TaslakCB, cbSakTas, Field{"Sayfa boyu (satır)", Perfore}},
        Group{Dosyalar,
              Row{Column{Field{"Excel", ExcelDosya}, Field{"Metin", TextDosya}, Field{"HTML", HTMLDosya}},
                  Column{Field{"PDF", PdfDosya}, Field{"PDF Şifresi", PdfPassWordEdit, imgShowPass}, cbSignFiles}}},
        Stretch{},
    }
        .AttachTo(*this);

    // The branch's trade registry lines are kept only on the commercial line.
    if (Session().GetUrunTipi() != ptCommercial)
        SirketAdi.SetItems({-5206, -5207});
    Baslik.SetText(title);
    // The boxes start with the bare folder, so the user only has to add a file name to it.
    for (TKovEdit* file : {&ExcelDosya, &TextDosya, &HTMLDosya, &PdfDosya})
        file->SetText(RapSvDir);
    // MoveTo tests both boxes, so a tick left in cbSakTas while it is disabled has no effect.
    cbSakTas.SetEnabled(false);
    TaslakCB.OnClick += [this] { cbSakTas.SetEnabled(TaslakCB.Checked()); };
    imgShowPass.SetVisible(!GetPrgParamBool("GENEL", "PDFSIFREGOSTERME"));
    imgShowPass.SetDown(false);
    imgShowPass.OnClick +=
        [this] { PdfPassWordEdit.setEchoMode(imgShowPass.Down() ? QLineEdit::Normal : QLineEdit::Password); };

    ncOlcek.SetColumns({{"TUR", "Sayı Türü", 220}, TableColumn("OLCEK", "Bölen", ndstMiktar).Editable()});
    // The column is a divisor, so a typed 0 is turned into 1 before it reaches the grid.
    // RestoreScales keeps the same rule for values that come from a draft.
    ncOlcek.OnValidate += [](int, int, Variant& value) { value = value.AsDecimal().IsZero() ? 1 : value.AsDecimal(); };
    // An empty array still makes one row for each entry of kScales, with a divisor of 1.
    RestoreScales({});
    if (IsDesktopWebStyle())
        ApplyWebLayout();
}

/// Printers and files of this machine mean nothing to a user whose desktop is served over the web.
void TOutputPage::ApplyWebLayout()
{
    // The third choice differs from the one on the desktop; MoveTo turns it into a download. The
    // hidden controls below keep their values and are still read there, so a report's own choice
    // of landscape holds on the web too.
    EkranYazici.SetItems({-1244, -1245, -5417});
    EkranYazici.SetItemIndex(0);
    for (Control* control : std::initializer_list<Control*>{&LandScape, &YaziciAyar, &Kopya, &Dosyalar})
        control->SetVisible(false);
}

const QStringList& TOutputPage::FileControls()
{
    // These must equal the names given to the edits in the class, because SaveFiles uses Name() as
    // its key and the form picks file entries out of older drafts by this list.
    static const QStringList names{"ExcelDosya", "TextDosya", "HTMLDosya", "PdfDosya"};
    return names;
}

QJsonObject TOutputPage::SaveFiles() const
{
    QJsonObject files;
    // An untouched box is left out, so a draft does not carry one user's folder to another. A box
    // that was emptied on purpose differs from the folder and is saved as an empty text.
    for (const TKovEdit* file : {&ExcelDosya, &TextDosya, &HTMLDosya, &PdfDosya}) {
        if (!SameText(file->Text(), RapSvDir))
            files[file->Name()] = file->Text();
    }
    return files;
}

void TOutputPage::RestoreFiles(const QJsonObject& files)
{
    // A box that the object does not name goes back to the folder, so an empty object also clears
    // the names left by an earlier draft.
    for (TKovEdit* file : {&ExcelDosya, &TextDosya, &HTMLDosya, &PdfDosya})
        file->SetText(files.contains(file->Name()) ? files[file->Name()].toString() : RapSvDir);
}

QWidget& TOutputPage::ScaleGrid() const
{
    return ncOlcek;
}

QJsonArray TOutputPage::SaveScales() const
{
    QJsonArray scales;
    for (int record = 0; record < ncOlcek.RecordCount(); ++record)
        scales += FormatNumber(ncOlcek.ValueAt("OLCEK", record).AsDecimal(), 8);
    return scales;
}

void TOutputPage::RestoreScales(const QJsonArray& scales)
{
    ncOlcek.ClearRecords();
    for (const auto& [kind, caption] : kScales) {
        // The number of rows so far is the index of the next scale, which is why the grid is
        // cleared first. With the single saved text "1000" the first row gets 1000, and the rest
        // get 1 because reading past the end of the array yields an empty text.
        const Decimal scale = ParseNumber(scales.at(ncOlcek.RecordCount()).toString()).value_or(0);
        ncOlcek.AppendRecord({caption.Text(), scale.IsZero() ? Decimal(1) : scale});
    }
}

QString TOutputPage::CompanyHeader() const
{
    // The first choice, or none at all, prints no company; the second prints up to 40 characters
    // of its name. Only the third goes on to read the branch.
    if (SirketAdi.ItemIndex() < 2)
        return SirketAdi.ItemIndex() == 1 ? FirstCharacters(Session().GetSirketAdi(), 40) : QString();
    const DbRow branch = SelectRow("SELECT * FROM TBLSUBELER WHERE " + Session().WhereXValue());
    if (!branch)
        return {};
    // Two lines: the shortened company name with the web address, then the registry number and
    // registry address joined by a slash.
    return FirstCharacters(Session().GetSirketAdi(), 50) + ' ' + FirstCharacters(branch["WEBADRESI"].AsString(), 30) +
           '\n' + msg::TicaretSicili.Text() + ' ' + branch["TICARETSICILINO"].AsString() + '/' +
           branch["TICARETSICILIADRESI"].AsString();
}

void TOutputPage::ShowPageLength()
{
    FocusOnItsPage(Perfore);
}

void TOutputPage::MoveTo(TRaporForm& result) const
{
    const auto fileOf = [this](const TKovEdit& edit) {
        return SameText(edit.Text(), RapSvDir) ? QString() : edit.Text();
    };
    // Index 2 means a download only on the web. Everywhere else the index is cast straight to
    // TYaziciIslemi, so the order of the radio items has to follow that enumeration.
    const bool downloads = IsDesktopWebStyle() && EkranYazici.ItemIndex() == 2;
    result.Output = {.YaziciIslemi = downloads ? TYaziciIslemi::yiDownload : TYaziciIslemi(EkranYazici.ItemIndex()),
                     .KopyaSayisi = Kopya.Text().isEmpty() ? 1 : Kopya.AsInteger(),
                     .SaklanmisTaslak = TaslakCB.Checked() && cbSakTas.Checked(),
                     .ExcelFileName = fileOf(ExcelDosya),
                     .TextFileName = fileOf(TextDosya),
                     .HTMLFileName = fileOf(HTMLDosya),
                     .PdfFileName = fileOf(PdfDosya),
                     .PdfPassWord = PdfPassWordEdit.Text(),
                     .SignFiles = cbSignFiles.Checked(),
                     .DownloadReportFileName = Baslik.Text(),
                     .DosyaAck = Baslik.Text()};

    ReportLayout& layout = result.Report.Layout;
    layout.Numbers = NumberDisplayOf(*this);
    // The counter walks the grid rows in step with kScales, while the layout is indexed by the
    // kind itself.
    for (int record = 0; const auto& scale : kScales)
        layout.NDSOlcek[scale.kind] = ncOlcek.ValueAt("OLCEK", record++).AsDecimal();
    layout.RoundSums = GetPrgParamBool("RAPOR", "YUVARLAMA");
    layout.Taslak = TaslakCB.Checked();
    // A book that counts its own pages leaves room on each for the lines that the printing skips at its top.
    layout.TopSkipRow = layout.Taslak ? TaslakOku(result).TopSkipRow : 0;
    // An emptied page length keeps the value that the layout already has.
    layout.Perfore = Perfore.Text().isEmpty() ? layout.Perfore : Perfore.AsInteger();
    layout.Yazici = result.Output.YaziciIslemi != TYaziciIslemi::yiYazMa;
    layout.MirrorColumns = Session().IsRightToLeft();
    layout.FarsiDates = Session().KulturNo == cultureFarsi;

    TRaporBook& book = result.Report.Book;
    book.ShowZeroValues = !SifirBasma.Checked();
    book.PdfPassWord = PdfPassWordEdit.Text();
    book.Page.PrintLandscape = LandScape.ItemIndex() == 1;
    book.Page.PrintTitleRows = 1;
    // The texts go through PageBand::Literal because an ampersand starts a code in a page header,
    // as in the &P that prints the page number below. A title with an ampersand must not be taken
    // for such a code.
    book.Page.PrintHeader = {PageBand::Literal(CompanyHeader()),
                             BaslikYaz.Checked() ? PageBand::Literal(Baslik.Text()) : "",
                             TarihSaat.Checked() ? PageBand::Literal(HeaderTimeStamp()) : ""};
    book.Page.PrintFooter.Right = SayfaNo.Checked() ? "&P" : "";
    // This comes last, so the printer dialog opens on a result that already holds all the settings
    // above.
    if (YaziciAyar.Checked() && !result.IsRaporModu())
        FilePrintSetupDlg(result);
}

} // namespace tavelmor
