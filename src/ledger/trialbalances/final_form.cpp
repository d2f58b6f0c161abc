/*
 * Shows the identities of the filing for editing, keeps them in BFORMMAS, and turns the rows it
 * was opened with into a saved XML file. The edits are bound to XQMASTER through DSBFORMMAS, and
 * every post first runs the checks of XQMASTERBeforePost, which stop at the field to be corrected.
 * The report button posts, checks the rows, makes the document, and only then asks for a path.
 * Posting has to come first, because the document takes its identities from the table and not from
 * the controls.
 */
#include "ledger/trialbalances/final_form.h"

#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/desktop.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "ledger/accounts/party_fields.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/memo.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DosyaAcilsinMi{2126};
constexpr Message DosyayiKaydet{2301};
constexpr Message HataliHesaplarVar{2302};
} // namespace msg

constexpr int kNameWidth = 30;

// The controls are members, created before the constructor's body runs; the body lays them out,
// wires their events and opens the query.
class TKesinMizan : public TFormChild {
public:
    // `rows` is taken by value and moved in, so the window keeps its own list whatever becomes of
    // the caller's.
    TKesinMizan(const ProgramContext& context, FinalRows rows, TKMMukellefTip mukellefTip, int year)
        : TFormChild(context), rows_(std::move(rows)), year_(year)
    {
        SetCaption("Kesin Mizan");
        Form{Tabs{pgKesinMizan,
                  Page{ParamTabSheet, Tabs{pgParametreler, TaxpayerPage(), CapacityPage(), SenderPage()}, golge_text,
                       Buttons{btnRapor}},
                  Page{SonucTabSheet, Hata}}}
            .AttachTo(*this);
        // The caller has settled the kind of taxpayer, so the group only shows it; btnRaporClick
        // reads it back from here.
        rdgMukellef.SetItemIndex(mukellefTip);
        rdgMukellef.SetEnabled(false);

        btnRapor.OnClick += [this] { btnRaporClick(); };
        // Changes are posted when the focus enters golge_text, laid out between the parameter
        // pages and the button, and when the outer page changes.
        golge_text.OnEnter += [this] { PostChanges(); };
        pgKesinMizan.OnChange += [this] { PostChanges(); };
        // The check and the options are set before Open, so that they hold from the first opening
        // on.
        XQMASTER.BeforePost += [this] { XQMASTERBeforePost(); };
        XQMASTER.AfterOpenOpr = aoFirst;
        XQMASTER.AfterInsertOpr = aiFirst;
        XQMASTER.AfterUpdateOpr = auFirst;
        XQMASTER.Open();
        // Needs the open record, whose tax number it reads and may fill.
        OfferBranchTaxNumber();
        BindNavigator(DSBFORMMAS, NavigatorUse::Parameters);
    }

private:
    Page TaxpayerPage()
    {
        return Page{Add<TTabSheet>("tsMukellef", "İdari ve Mükellef Bilgiler"),
                    Row{Column{fields_.Text("Vergi Dairesi Kodu", "MVERGIDAIRESI", 10), rdgDonem}, rdgMukellef},
                    Row{Group{"Mükellef Kimlik Bilgileri", Identity("M")},
                        Group{"Dar Mükellef Temsilcisi Kimlik Bilgileri", Identity("DMT")}},
                    Stretch{}};
    }

    Page CapacityPage()
    {
        return Page{Add<TTabSheet>("tsHsv", "HSV ve Düzenleyen Bilgileri"),
                    Row{Group{"Hangi Sıfatla Verildiği", Field{"HSV Tipi", CmbHTip}, Identity("H")},
                        Group{"Düzenleyen Bilgileri", Field{"Düzenleyen Tipi", CBOnayTip}, Identity("O")}},
                    Stretch{}};
    }

    Page SenderPage()
    {
        // These two parties give a chamber number in place of a trade register number, matching
        // the ODASICILNO that KesinMizanXML passes for "G" and "YMM".
        return Page{Add<TTabSheet>("tsGonderen", "Gönderen ve YMM Bilgileri"),
                    Row{Group{"YMM Bilgileri", Identity("YMM", true), Stretch{}},
                        Group{"Bildirimi Gönderen Kimlik Bilgileri",
                              fields_.Profession("Gönderen Tipi", "GONDERENTIPI"), Identity("G", true)}},
                    Stretch{}};
    }

    /// The file's fields are shorter than the table's, except the sworn accountant's.
    LayoutItem Identity(const QString& prefix, bool chamberMember = false)
    {
        // Prefix and column together name both the edit and its field: "M" and "SOYADI" give
        // MSOYADI. ControlOf finds the edit by that name, so the two must stay the same.
        const auto text = [&](const char* caption, const char* column, int length) {
            return Field{caption, Add<TDBNEdit>(prefix + column, DSBFORMMAS,
                                                {.MaxLength = prefix == "YMM" ? 0 : length, .Width = kNameWidth})};
        };
        // Unlike the texts, numbers keep their limit for YMM too. The width leaves room for two
        // more characters: 12 for a tax number of 10 digits.
        const auto digits = [&](const char* caption, const char* column, int length) {
            auto& edit = Add<TDBNEdit>(prefix + column, DSBFORMMAS, {.MaxLength = length, .Width = length + 2});
            edit.SetDigitsOnly(true);
            return Field{caption, edit};
        };
        return Column{digits("Vergi Kimlik No", "VERGINUMARASI", 10),
                      text("Soyadı/Ünvan", "SOYADI", 50),
                      text("Adı", "ADI", 30),
                      digits("T.C. Kimlik No", "TCKIMLIKNO", 11),
                      chamberMember ? digits("Oda Sicil No", "ODASICILNO", 15)
                                    : digits("Tic. Sicil No", "TICSICILNO", 15),
                      text("E-Posta", "EPOSTA", 60),
                      digits("Alan Kodu", "ALANKOD", 3),
                      digits("Telefon No", "TELNO", 7)};
    }

    QString ValueOf(const QString& column) { return XQMASTER[column].AsString(); }

    // CmbHTip is the exception because it is not named after its column. Any other column passed
    // here must have a control of its own name.
    Control& ControlOf(const QString& column)
    {
        return column == "HSVTIPI" ? static_cast<Control&>(CmbHTip) : *dynamic_cast<Control*>(FindComponent(column));
    }

    void OfferBranchTaxNumber()
    {
        // A number already entered stays; blanks alone count as none, and the session's branch
        // then supplies it.
        if (!ValueOf("MVERGINUMARASI").trimmed().isEmpty())
            return;
        XQMASTER["MVERGINUMARASI"] =
            SelectValue("SELECT VNO FROM TBLSUBELER WHERE ISLETME_KODU = :isletme AND SUBE_KODU = :sube",
                        {{"isletme", Session().Isletme_Kodu}, {"sube", Session().GetSubeKodu()}});
    }

    void PostChanges()
    {
        // Posting is only for a record being edited or inserted. When the checks abort the post,
        // the caller ends too, so btnRaporClick makes no file.
        if (XQMASTER.State() == dsEdit || XQMASTER.State() == dsInsert)
            XQMASTER.Post();
    }

    // With type K the taxpayer files in person, and both identities must agree; with any other
    // type their numbers must differ. The first column that breaks the rule ends the post.
    void HsvKontrol()
    {
        const bool inPerson = ValueOf("HSVTIPI") == "K";
        const QStringList numbers{"VERGINUMARASI", "TCKIMLIKNO"};
        // Names are compared only for a filing in person: a representative may well share the
        // taxpayer's surname or first name.
        for (const QString& column : inPerson ? numbers + QStringList{"SOYADI", "ADI"} : numbers) {
            // Equal numbers pass for K (true == true) and are refused for T (true == false);
            // differing numbers the other way round.
            if ((ValueOf('M' + column) == ValueOf('H' + column)) == inPerson)
                continue;
            Warn(inPerson ? "HSV Tipi Alanına Mukellef Girildiyse Mukellef Bilgileri İle HSV Bilgileri Aynı Olmalıdır"
                          : "HSV Tipi Alanına  Kanuni Temsilci Girildiyse Mukellef Bilgileri İle HSV Bilgileri Ayrı "
                            "Olmalıdır");
            // The focus goes to the taxpayer's field, also where the other party's entry is the
            // one mistyped.
            AbortAt(ControlOf('M' + column));
        }
    }

    void XQMASTERBeforePost()
    {
        HsvKontrol();
        // Required of the taxpayer, the preparer and the filer only; the first column found empty,
        // in this order, gets the focus.
        for (const char* column : {"MVERGINUMARASI", "MVERGIDAIRESI", "MADI", "MSOYADI", "OVERGINUMARASI", "OSOYADI",
                                   "OADI", "HSVTIPI", "HVERGINUMARASI", "HADI", "HSOYADI"}) {
            if (ValueOf(column).trimmed().isEmpty())
                AbortAt(ControlOf(column));
        }
    }

    void btnRaporClick()
    {
        // Faults of an earlier run must not stay on the result page beside a run that succeeds.
        Hata.Clear();
        PostChanges();
        // Any fault ends the run before a document is made; the faults are listed on the result
        // page, one to a line.
        if (const QStringList faults = HesapKontrol(rows_); !faults.isEmpty()) {
            Hata.SetText(faults.join('\n'));
            Tell(msg::HataliHesaplarVar);
            pgKesinMizan.SetActivePage(SonucTabSheet);
            return;
        }

        // Only the second choice of rdgDonem passes the starting month; otherwise 0 stands for the
        // calendar year. With TavBasAy 7 the file says "12aylikozel" from month 7.
        const TKesinMizanXml file(TKMMukellefTip(rdgMukellef.ItemIndex()),
                                  rdgDonem.ItemIndex() == 1 ? TavSettings().TavBasAy : 0, year_);
        // The document is made before its name is asked: a text that it cannot hold is told at once, and the user is
        // taken to the field where it is typed.
        QString lost;
        QByteArray bytes;
        try {
            // `lost` is handed to the placing here and read again only when the document is
            // refused.
            bytes = file.KesinMizanXML(rows_, fields_.Placing(lost));
        } catch (const EKovrelWarning&) {
            fields_.TakeTo(lost);
            // Thrown on once the field is shown, so that no path is asked and nothing is written.
            throw;
        }
        const QString path = AskSaveFile({.Title = msg::DosyayiKaydet.Text(),
                                          .Filter = "Xml files (*.xml)|*.XML",
                                          .FileName = file.GetFileName(),
                                          .DefaultExt = "Xml"});
        // An empty path means that the user cancelled.
        if (path.isEmpty())
            return;
        WriteFileBytes(path, bytes);
        // In web style the saved file is sent as a download, without the question whether to open
        // it.
        if (IsDesktopWebStyle())
            SendWebActionData({webActionDownload, path});
        else if (Ask(msg::DosyaAcilsinMi))
            ShellCalistir("open", path);
    }

    const FinalRows rows_;
    const int year_;
    // Members are initialised in the order declared: the data source needs this query, and fields_
    // and the combo boxes need the data source.
    TXQuery& XQMASTER = AddQuery("XQMASTER", "BFORMMAS", {"ISLETME_KODU", "SUBE_KODU"});
    TDataSource& DSBFORMMAS = AddDataSource("DSBFORMMAS", XQMASTER);
    const PartyFields fields_{*this, DSBFORMMAS};
    TPageControl& pgKesinMizan = Add<TPageControl>("pgKesinMizan");
    TTabSheet& ParamTabSheet = Add<TTabSheet>("ParamTabSheet", "Kesin Mizan Parametreleri");
    TTabSheet& SonucTabSheet = Add<TTabSheet>("SonucTabSheet", "İşlem Sonucu");
    TPageControl& pgParametreler = Add<TPageControl>("pgParametreler");
    // btnRaporClick goes by position, taking item 1 for the special period, so the order of the
    // items matters.
    TRadioGroup& rdgDonem = Add<TRadioGroup>("rdgDonem", {.Caption = "Dönem Bilgisi", .Items = {2293, 2294}});
    TRadioGroup& rdgMukellef = Add<TRadioGroup>("rdgMukellef", {.Caption = 2356, .Items = {2357, 2358}});
    // HsvKontrol compares the stored value with "K", so the values must stay in step with it.
    TKovComboBox& CmbHTip =
        Add<TKovComboBox>("CmbHTip", DSBFORMMAS, {.Items = {2295, 2296}, .Values = {"K", "T"}, .DataField = "HSVTIPI"});
    TKovComboBox& CBOnayTip =
        Add<TKovComboBox>("CBOnayTip", DSBFORMMAS,
                          {.Items = {2297, 2298, 2299}, .Values = {"S", "M", "Y"}, .DataField = "ONAYLAYANTIPI"});
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovBitButton& btnRapor = Add<TKovBitButton>("btnRapor", "Rapor");
    TMemo& Hata = Add<TMemo>("Hata", {.ReadOnly = true});
};

} // namespace

void KesinMizanCreate(const ProgramContext& context, const FinalRows& rows, TKMMukellefTip mukellefTip, int year)
{
    OpenWindow<TKesinMizan>(context, rows, mukellefTip, year);
}

} // namespace tavelmor
