/*
 * Edits one row of BFORMMAS on six pages and refuses to post it while its parts contradict each
 * other. Bound controls write to XQMASTER through DSBFORMMAS; the date and access boxes are not
 * bound, so ShowUnboundBoxes copies the row into them and StoreUnboundBoxes copies them back when
 * the data source asks for its data. The checks before a post read the columns, not the boxes, and
 * so rely on that copy having been made. An e-ledger that exists for the period locks the period,
 * and one in a certain state locks the sealing type.
 */
#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_checks.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/accounts/certification_form.h"
#include "ledger/accounts/signer_check.h"
#include "platform/dates.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Kaydedildi{2109};
constexpr Message DonemdeEDefterVarDevamMi{2477};
constexpr Message FaaliyetKoduUzun{2480};
constexpr Message FaaliyetKodundaRakamYok{2483};
constexpr Message DonemBirYilDegilDevamMi{2813};
constexpr Message MuhurlemeTipiDegismez{3403};
constexpr Message BilgiEksik{13971};
constexpr Message DonemBitisiBaslangictanOnce{14397};
} // namespace msg

constexpr int kLongestActivityCode = 64;
// Serves twice: as the type offered to a row that has none, and as the type that a change is
// measured against when no earlier one is known.
constexpr const char* kSealedByTaxpayer = "1";
// The stored code stays TRL although its caption reads TRY, so comparisons and defaults must use
// this constant and not the caption.
constexpr const char* kLira = "TRL";

// Fills codes and captions in one pass, so that both lists keep the same order and a caption
// picked by position gives its own code.
ComboOptions BookCurrencies()
{
    constexpr std::pair<const char*, const char*> currencies[] = {{"USD", "USD(ABD DOLARI)"},
                                                                  {"EUR", "EUR(AVRO)"},
                                                                  {"CAD", "CAD(KANADA DOLARI)"},
                                                                  {"DKK", "DKK(DANİMARKA KRONU)"},
                                                                  {"SEK", "SEK(İSVEÇ KRONU)"},
                                                                  {"CHF", "CHF(İSVİÇRE FRANGI)"},
                                                                  {"NOK", "NOK(NORVEÇ KRONU)"},
                                                                  {"JPY", "JPY(JAPON YENİ)"},
                                                                  {"SAR", "SAR(SUUDİ ARABİSTAN RİYALİ)"},
                                                                  {"AUD", "AUD(AVUSTRALYA DOLARI)"},
                                                                  {"GBP", "GBP(İNGİLİZ STERLİNİ)"},
                                                                  {"IRR", "IRR(İRAN RİYALİ)"},
                                                                  {"FYP", "FYP(SURİYE LİRASI)"},
                                                                  {"JOD", "JOD(ÜRDÜN DİNARI)"},
                                                                  {"BGL", "BGL(BULGAR LEVASI)"},
                                                                  {"ROL", "ROL(RUMEN LEYİ)"},
                                                                  {"ILS", "ILS(İSRAİL ŞEKELİ)"},
                                                                  {"RUB", "RUB(RUS RUBLESİ)"},
                                                                  {kLira, "TRY(TÜRK LİRASI)"},
                                                                  {"AED", "AED(BAE DİRHEMİ)"},
                                                                  {"CNY", "CNY(ÇİN YUANI)"}};
    ComboOptions options;
    for (const auto& [code, caption] : currencies) {
        options.Values << code;
        options.Items << caption;
    }
    return options;
}

/// The declaration service has one group for both kinds of income-tax payers.
ComboOptions TaxpayerGroups()
{
    // Captions and values pair by position, six of each. The fourth and fifth captions share one
    // value, so the two lists cannot be shortened or sorted separately.
    return {.Items = {"Sermaye Şirketler", "Birinci Sınıf Tüccarlar ve Serbst Meslek Erbabı ", "İkinci Sınıf Tüccarlar",
                      "Beyanname Usülü ile Gelir Vergisine Tabi Olanlar ", "Kazancı Basit Usülde Vergilendirilenler ",
                      "Gelir Vergisinden Muaf Esnaf"},
            .Values = {"SERMAYE_SIRKETLER", "BIRINCI_SINIF_TUCCARLAR_VE_SERBEST_MESLEK_ERBABI",
                       "IKINCI_SINIF_TUCCARLAR", "BEYANNAME_USULU_ILE_GELIR_VERGISINE_TABI_OLANLAR",
                       "BEYANNAME_USULU_ILE_GELIR_VERGISINE_TABI_OLANLAR", "GELIR_VERGISINDEN_MUAF_ESNAF"}};
}

// The last day of the twelve months that begin with the start: 2024-01-01 gives 2024-12-31, and
// 2024-07-01 gives 2025-06-30.
QDate EndOfYearFrom(QDate start)
{
    return start.addYears(1).addDays(-1);
}

/// The company's identity for filings, its e-ledger settings, and its access to the declaration services.
class TBFormMasParFrm : public TFormChild {
public:
    explicit TBFormMasParFrm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Mükellef ve Düzenleyen Bilgileri");
        Form{
            Tabs{pgParametreler, TaxpayerPage(), BookPage(), CapacityPage(), PreparerPage(), SenderPage(),
                 AccessPage()},
            Buttons{btnKaydetDek},
        }
            .AttachTo(*this);
        // What is hidden here matters beyond the layout: OfferDefaults proposes a sealing type or
        // a currency only where its panel is visible.
        pnlMuhurleme.SetVisible(IsVersionAtLeast(9, 0, 68));
        pnlDoviz.SetVisible(Session().Doviz_Takibi);
        EDEFTERBELGEKONTROL.SetVisible(IsVersionAtLeast(9, 0, 25));
        EDEFTERENVANTER.SetVisible(IsVersionAtLeast(9, 0, 70));
        lblTamTasdik.SetKovFormLinkEnabled(true);
        SetDesignedSize(120, 0); // Room for all the tabs.
        // The handlers are in place before the row is opened, so filling the boxes below already
        // sets off their OnChange; showingBoxes_ keeps that from counting as an edit.
        ConnectEvents();

        XQMASTER.AfterOpenOpr = aoFirst;
        XQMASTER.AfterInsertOpr = aiFirst;
        XQMASTER.AfterUpdateOpr = auFirst;
        XQMASTER.Open();
        // The order counts. The unit's values must be in the row before the boxes show it, and
        // before OfferDefaults fills what is still blank.
        StartOwnRowFromUnits();
        ShowUnboundBoxes();
        OfferDefaults();
        // The tick has no column of its own; it is derived from the branch code, where anything
        // above 0 means that the branch detail is in use.
        chkeDefterSubeDetay.SetChecked(XQMASTER["EDEFTERSUBE_KODU"].AsInteger() > 0);
        // An e-ledger within the stored period fixes the period and the use of branches. The
        // closed start box also tells XQMASTERBeforePost to leave out CheckPeriod.
        for (Control* part : std::initializer_list<Control*>{&chkeDefterSubeDetay, &neMKDonBaslangic, &neMKDonBitis})
            part->SetEnabled(EDefterDonemKaydiYokMu());
        // Must follow the loop above, because it looks at whether the tick box is enabled as well
        // as whether it is ticked.
        EnableBranchFields();
        BindNavigator(DSBFORMMAS, NavigatorUse::Parameters);
    }

private:
    /// Tabbing past a page's last field turns the page, and past the last page saves.
    TShadowEdit& PageEnd(int number)
    {
        // An extra edit at the end of a page that exists to receive the focus. The number makes
        // its name unique, as golge_text1 for the first page.
        auto& shadow = Add<TShadowEdit>(QString("golge_text%1").arg(number));
        shadow.OnEnter += [this] {
            // On the last of six pages the index is 5, and 5 + 1 equals the count. This saves
            // without the message and the closing that the button adds.
            if (pgParametreler.ActivePageIndex() + 1 == pgParametreler.PageCount())
                return Save();
            // The new page has to be active before its first control can be looked up and given
            // the focus.
            pgParametreler.SelectNextPage();
            SelectFirst(pgParametreler.ActivePage());
        };
        return shadow;
    }

    Page TaxpayerPage()
    {
        // The prefixes choose the columns: M for the taxpayer, MK for the address, DMT for the
        // representative. The checks on saving address the M columns by these names.
        return Page{Add<TTabSheet>("tsMukellef", "İdari ve Mükellef Bilgiler"),
                    // The taxpayer, the address with the activity and the limited taxpayer's representative stand side
                    // by side: one above the other they were taller than a laptop's screen.
                    Row{Column{Group{"Mükellef Kimlik Bilgileri",
                                     fields_.Text("Vergi Dairesi Kodu", "MVERGIDAIRESI", 14), fields_.Identity("M")},
                               Stretch{}},
                        Column{fields_.Address("MK"), Field{"Faaliyet Kodu (NACE)", MKFAALIYET}, Stretch{}},
                        Column{Group{"Dar Mükellef Temsilcisi Kimlik Bilgileri", fields_.Identity("DMT")}, Stretch{}}},
                    PageEnd(1)};
    }

    Page BookPage()
    {
        // The two period boxes here are not bound; their dates reach the row through dates_. The
        // other fields of the page write to it directly.
        return Page{Add<TTabSheet>("tsDefter", "Defter Bilgileri"),
                    chkeDefterSubeDetay,
                    Field{"E-Defter Şube Kodu", EDEFTERSUBE_KODU},
                    Field{"E-Defter Şube Unvan", EDEFTERSUBEUNVAN},
                    Field{"Dönem Başlangıcı", neMKDonBaslangic},
                    Field{"Dönem Bitişi", neMKDonBitis},
                    Panel{pnlDoviz,
                          Field{"E-Defterin Tutulduğu Para Birimi",
                                Add<TKovComboBox>("CURRENCYCODE", DSBFORMMAS, BookCurrencies())},
                          fields_.Text("Alış Faturaları Kaynak Döviz Kuru", "ALISFATDOVKUR"),
                          fields_.Text("Satış Faturaları Kaynak Döviz Kuru", "SATISFATDOVKUR"),
                          fields_.Text("Diğer Fişler için Kaynak Döviz Kuru", "DIGERDOVKUR")},
                    EDEFTERDONEMAYBASI,
                    EDEFTERBELGEKONTROL,
                    EDEFTERENVANTER,
                    Panel{pnlMuhurleme, Field{"E-Defter Mühürleme Tipi", neCmbDefterMuhurlemeTip}},
                    PageEnd(2),
                    Stretch{}};
    }

    Page CapacityPage()
    {
        // The identity with the prefix H is the one that SignerFaultOf compares, column by column,
        // with the taxpayer's M columns on the first page.
        return Page{
            Add<TTabSheet>("tsHSV", "HSV Bilgileri"),
            Row{Column{Group{"Hangi Sıfatla Verildiği", Field{"HSV Tipi", HSVTIPI}, fields_.Identity("H")}, Stretch{}},
                Column{fields_.Address("HSVS"), Stretch{}},
                Column{fields_.Contract("HSVS", neSozTarihi, "HSVS"), Stretch{}}},
            PageEnd(3)};
    }

    Page PreparerPage()
    {
        // CheckRequiredFields asks for a number, the surname and the first name under the prefix
        // O, so a save can be refused because of this page while another one is shown.
        return Page{
            Add<TTabSheet>("tsDuzenleyen", "Düzenleyen Bilgileri"),
            Row{Column{Group{"Düzenleyen Kimlik Bilgileri",
                             fields_.Profession("Düzenleyen Tipi", "ONAYLAYANTIPI", true), fields_.Identity("O")},
                       lblTamTasdik, Stretch{}},
                Column{fields_.Contract("HSVD", neDSozlesmeTarih, "HSVD"), Stretch{}},
                Column{fields_.Address("HSVD"), Stretch{}}},
            PageEnd(4)};
    }

    Page SenderPage()
    {
        // CheckRequiredFields asks for none of the YMM and G columns, so this page may stay blank.
        return Page{Add<TTabSheet>("tsGonderen", "Gönderen ve YMM Bilgileri"),
                    Row{Column{Group{"YMM Kimlik Bilgileri", fields_.Identity("YMM", true)}, Stretch{}},
                        Column{Group{"Bildirimi Gönderen Kimlik Bilgileri",
                                     fields_.Profession("Gönderen Tipi", "GONDERENTIPI"), fields_.Identity("G", true)},
                               Stretch{}}},
                    PageEnd(5)};
    }

    Page AccessPage()
    {
        // The access boxes are taken from secrets_ by position, and their labels must follow the
        // order there.
        return Page{Add<TTabSheet>("tsBeyanname", "Beyanname"),
                    Group{"e-Beyanname Parametreleri",
                          Field{"Mükellef Tipi", Add<TKovComboBox>("MUKELLLEFTIPI", DSBFORMMAS, TaxpayerGroups())},
                          Field{"GIB Token", *secrets_[0].second}, Field{"e-Vyra Kullanıcı Adı", *secrets_[1].second},
                          Field{"e-Vyra Şifre", *secrets_[2].second}},
                    PageEnd(6), Stretch{}};
    }

    void ConnectEvents()
    {
        // A box that is not bound does not tell the row that it was changed, so this puts the row
        // into edit. Otherwise a change of nothing but a date or a password could go unnoticed.
        const auto startEdit = [this] {
            if (!showingBoxes_)
                XQMASTER.Edit();
        };
        for (const auto& [column, box] : dates_)
            box->OnChange += startEdit;
        for (const auto& [column, box] : secrets_)
            box->OnChange += startEdit;
        // A start that is changed, or that has no end yet, proposes the end of a year; one passed over leaves the end
        // that the user set.
        neMKDonBaslangic.OnEnter += [this] { startEntered_ = neMKDonBaslangic.AsDate(); };
        neMKDonBaslangic.OnExit += [this] {
            const QDate start = neMKDonBaslangic.AsDate();
            // A start changed from 2024-01-01 to 2024-07-01 sets the end to 2025-06-30. With the
            // start untouched, an end of 2024-09-30 stays. An emptied start proposes nothing.
            if (!IsEmptyDate(start) && (start != startEntered_ || IsEmptyDate(neMKDonBitis.AsDate())))
                neMKDonBitis.SetValue(EndOfYearFrom(start));
        };
        chkeDefterSubeDetay.OnClick += [this] { EnableBranchFields(); };
        // Checked on leaving the box, so that the user hears of it at once, and again before the
        // post, which may come without the box having been left.
        neCmbDefterMuhurlemeTip.OnExit += [this] { DefterMuhurlemeTipiDegisebilirMi(); };
        lblTamTasdik.OnClick += [this] { lblTamTasdikClick(); };
        // The message and the closing come after the save, so one that a check breaks off reports
        // nothing and leaves the window open.
        btnKaydetDek.OnClick += [this] {
            Save();
            Tell(msg::Kaydedildi);
            Close(ModalResult::Ok);
        };
        // The data source asks for the data here, which brings the unbound dates and texts into
        // the row.
        DSBFORMMAS.OnUpdateData += [this] { StoreUnboundBoxes(); };
        XQMASTER.BeforePost += [this] { XQMASTERBeforePost(); };
        // A cancel takes the row back but not the unbound boxes, which would still show the
        // dropped input and store it with the next save. A branch without its own row begins it
        // anew first.
        XQMASTER.AfterCancel += [this] {
            StartOwnRowFromUnits();
            ShowUnboundBoxes();
        };
        XQMASTER.AfterPost += [this] { FocusOnItsPage(Box("MVERGIDAIRESI")); };
    }

    // Finds a control by its name, which for the fields checked here equals the column. The result
    // is used without a test, so pass only names that a control on the pages bears.
    Control& Box(const QString& name) const { return *Find<Control>(name); }
    QString Stored(const QString& column) const { return XQMASTER[column].AsString(); }
    // Spaces alone count as blank, so they satisfy no required field and do not keep a default
    // away.
    bool IsBlank(const QString& column) const { return Stored(column).trimmed().isEmpty(); }

    void ShowUnboundBoxes()
    {
        // The rollback resets the flag when the method is left, also by an exception; a flag left
        // at true would make later typing in these boxes go unnoticed.
        const QScopedValueRollback showing(showingBoxes_, true);
        for (const auto& [column, box] : dates_)
            box->SetValue(XQMASTER[column].Value());
        for (const auto& [column, box] : secrets_)
            box->SetText(UnprotectText(Stored(column)));
    }

    /// An empty date box leaves its column as it is. The access boxes show what is stored, so one emptied takes its
    /// token, user name or password away; one that could show nothing, as for a secret protected under another
    /// station's key, leaves it as it is. A box left as it was shown leaves its column to what another station may
    /// have saved meanwhile.
    void StoreUnboundBoxes()
    {
        for (const auto& [column, box] : dates_) {
            if (box->AsDate().isValid() && box->AsDate() != XQMASTER[column].AsDate())
                XQMASTER[column] = box->AsDate();
        }
        for (const auto& [column, box] : secrets_) {
            const QString shown = UnprotectText(Stored(column));
            // A text stored before it was protected is protected now, also where its box was left as it was.
            if (box->Text() == shown && shown != Stored(column))
                continue;
            // Where nothing is stored and nothing typed, both texts are empty and equal the
            // column, so the test above does not skip them; neither branch below then writes.
            if (!box->Text().isEmpty())
                XQMASTER[column] = ProtectText(box->Text());
            else if (!shown.isEmpty())
                XQMASTER[column].Clear();
        }
    }

    /// A branch begins its own row from its unit's (`StartBranchRowFromUnits`): the sealing type it begins with is no
    /// change of it.
    void StartOwnRowFromUnits()
    {
        // If the unit's row brings no sealing type, sealingAtStart_ keeps its value, at first
        // kSealedByTaxpayer, so the default that OfferDefaults puts in does not count as a change
        // either.
        if (StartBranchRowFromUnits(XQMASTER) && !IsBlank("EDEFTERMUHURLEMETIP"))
            sealingAtStart_ = Stored("EDEFTERMUHURLEMETIP");
    }

    void OfferDefaults()
    {
        // Only blank columns are filled, so what is stored or was taken from the unit's row stays.
        for (const char* flag : {"EDEFTERDONEMAYBASI", "EDEFTERBELGEKONTROL", "EDEFTERENVANTER"}) {
            if (IsBlank(flag))
                XQMASTER[flag] = "H";
        }
        // While the panel is hidden the column is left blank, so no value is stored that the user
        // could not see.
        if (pnlMuhurleme.Visible() && IsBlank("EDEFTERMUHURLEMETIP"))
            XQMASTER["EDEFTERMUHURLEMETIP"] = kSealedByTaxpayer;
        if (pnlDoviz.Visible() && IsBlank("CURRENCYCODE"))
            XQMASTER["CURRENCYCODE"] = kLira;
    }

    void EnableBranchFields()
    {
        // A tick box that is ticked but locked by an existing e-ledger keeps the branch code and
        // title closed too.
        const bool used = chkeDefterSubeDetay.Enabled() && chkeDefterSubeDetay.Checked();
        EDEFTERSUBE_KODU.SetEnabled(used);
        EDEFTERSUBEUNVAN.SetEnabled(used);
    }

    /// The row shown is the session branch's own, or the one that it begins from its unit's: its e-ledgers are the
    /// branch's.
    bool ELedgerExists(const QString& condition, const Params& params = {}) const
    {
        // The condition becomes part of the statement text, so its values belong in the
        // parameters, under names other than sirket, isletme and sube. It follows an AND: one that
        // contains OR needs brackets of its own.
        const int branch = Session().GetSubeKodu();
        return Exists(
            "SELECT INCKEYNO FROM " + GetDBTableName("KOVREL", "TBLEDEFTER") +
                " WHERE SIRKET = :sirket AND ISLETME_KODU = :isletme AND SUBE_KODU = :sube AND " + condition,
            params + Params{{"sirket", Session().CompanyKey()}, {"isletme", Session().Isletme_Kodu}, {"sube", branch}});
    }

    bool EDefterDonemKaydiYokMu() const
    {
        // Turns a date into the form that the statement computes from year and month: 2024-03-15
        // becomes 202403. The day is dropped, so a month that is only partly in the period counts
        // in full.
        const auto month = [this](const char* column) {
            const QDate date = XQMASTER[column].AsDate();
            return date.year() * 100 + date.month();
        };
        // The period 2024-07-01 to 2025-06-30 asks for 202407 to 202506. The columns are read, not
        // the boxes: the constructor thus tests the row as opened, CheckPeriod the dates about to
        // be saved.
        return !ELedgerExists("YIL_KODU * 100 + AY_KODU BETWEEN :ilk AND :son",
                              {{"ilk", month("MKHDONEMBAS")}, {"son", month("MKHDONEMBIT")}});
    }

    /// False, with the stored type put back, when it was changed while an e-ledger awaits its seal.
    bool DefterMuhurlemeTipiDegisebilirMi()
    {
        TField& type = XQMASTER["EDEFTERMUHURLEMETIP"];
        // A new row has no old value, nor has one that never had a type; those are measured
        // against the type they were begun with.
        const QString stored = type.OldValue().AsString().isEmpty() ? sealingAtStart_ : type.OldValue().AsString();
        // The e-ledgers are queried last, when the type has really changed. Going from one type to
        // another and back again is no change.
        if (!type.IsEdited() || type.AsString() == stored || !ELedgerExists("DURUM <> 2 AND TIP IN (0, 1)"))
            return true;
        // Put back before the message, so the window already shows the valid type. Before a post,
        // the false result also ends the save, and the user has to start it again.
        type = stored;
        Tell(msg::MuhurlemeTipiDegismez);
        return false;
    }

    void lblTamTasdikClick()
    {
        // The unit's row, which a branch without its own is shown, has another branch's preparer.
        const DbRow row = SelectRow("SELECT ISLETME_KODU, SUBE_KODU FROM BFORMMAS WHERE SUBE_KODU = :sube",
                                    {{"sube", Session().GetSubeKodu()}});
        // The second form is opened with the unit and branch of a stored row, so the session's
        // branch needs one of its own first.
        if (!row)
            return Tell("Önce mükellef ve düzenleyen bilgilerini kaydetmeniz gerekiyor.");
        TFrmBformMasEk(OwnedContext(), row[0].AsInteger(), row[1].AsInteger()).ShowModal();
    }

    void Save()
    {
        // Written also when nothing was typed, so that an empty window is checked and not reported as saved.
        XQMASTER["ISLETME_KODU"] = Session().Isletme_Kodu;
        XQMASTER.Post();
    }

    // Runs before each post of the row, whether it comes from the button, the end of the last page
    // or elsewhere. The contradiction between signer and taxpayer is told before any blank field.
    // A blank signer type passes the first check as that of a representative, and is refused by
    // the second.
    void XQMASTERBeforePost()
    {
        HSVBilgileriKontrol();
        CheckRequiredFields();
        if (!DefterMuhurlemeTipiDegisebilirMi())
            Abort();
        XQMASTER["ISLETME_KODU"] = Session().Isletme_Kodu;
        // The branch is set here and not in Save. A row begun from the unit's is thereby written
        // under the session's own branch and leaves the unit's as it was.
        XQMASTER["SUBE_KODU"] = Session().GetSubeKodu();
        CheckActivityCode();
        // The start box is closed when the period already has an e-ledger. The user cannot have
        // changed the period then, and the questions about it would come up at every save.
        if (neMKDonBaslangic.Enabled())
            CheckPeriod();
    }

    /// Who files is the taxpayer in every respect, or in none.
    void HSVBilgileriKontrol()
    {
        RefuseSignerFault([this](const QString& column) { return Stored(column); },
                          "HSV Tipi Alanına Mukellef Girildiyse Mukellef Bilgileri İle HSV Bilgileri Aynı Olmalıdır",
                          [this](const QString& column) -> Control& { return Box(column); });
    }

    /// Each refusal names the field that it puts the focus in, which may stand on another page.
    void CheckRequiredFields()
    {
        // An excused field is not asked for, which is how one of two numbers can stand in for the
        // other. The checks run in the order below, so the first blank field is the one told.
        const auto require = [this](const char* column, const char* field, bool excused = false) {
            if (excused || !IsBlank(column))
                return;
            Warn(msg::BilgiEksik.Format(field));
            AbortAt(Box(column));
        };
        require("MVERGINUMARASI", "Mükellefin vergi numarası ya da T.C. kimlik numarası", !IsBlank("MTCKIMLIKNO"));
        require("MVERGIDAIRESI", "Mükellefin vergi dairesi kodu");
        require("MSOYADI", "Mükellefin soyadı (unvanı)");
        require("OVERGINUMARASI", "Düzenleyenin vergi numarası ya da T.C. kimlik numarası", !IsBlank("OTCKIMLIKNO"));
        require("OSOYADI", "Düzenleyenin soyadı (unvanı)");
        require("OADI", "Düzenleyenin adı");
        require("HSVTIPI", "HSV tipi");
        // A signer of type K must equal the taxpayer in this number. If the taxpayer has given
        // only an identity number, the signer's tax number has to stay blank, and demanding it
        // would make the row impossible to save.
        require("HVERGINUMARASI", "HSV'nin vergi numarası", IsBlank("MVERGINUMARASI"));
        require("HSOYADI", "HSV'nin soyadı (unvanı)");
        require("MKFAALIYET", "Faaliyet kodu (NACE)");
    }

    void CheckActivityCode()
    {
        const QString code = Stored("MKFAALIYET");
        // A code of 64 characters passes and one of 65 does not. A code that is too long and also
        // has no digit is told for its length.
        const bool tooLong = code.size() > kLongestActivityCode;
        if (!tooLong && TTavUtilsOprLib::AtLeastOneNumeric(code))
            return;
        FocusOnItsPage(MKFAALIYET);
        RaiseWarning(tooLong ? msg::FaaliyetKoduUzun.Format(code.size(), kLongestActivityCode)
                             : msg::FaaliyetKodundaRakamYok.Format(code));
    }

    void CheckPeriod()
    {
        const auto agrees = [](Message question) {
            return MesajGoster(question, MessageKind::Question) == Answer::Yes;
        };
        const QDate start = XQMASTER["MKHDONEMBAS"].AsDate();
        const QDate end = XQMASTER["MKHDONEMBIT"].AsDate();
        // For a start of 2024-03-15 the year ends on 2025-03-14. Without the tick, any other end
        // is unusual. With it, only a later one is, so an end of 2025-02-28 passes without a
        // question.
        const bool unusual = EDEFTERDONEMAYBASI.Checked() ? end > EndOfYearFrom(start) : end != EndOfYearFrom(start);
        // Named as the required fields are: the box stands on another page than the one the save shows.
        if (start > end) {
            Warn(msg::DonemBitisiBaslangictanOnce);
            AbortAt(neMKDonBitis);
        }
        // An unusual length is a question and not a refusal: a yes goes on to the next check, and
        // anything else leads to the end box.
        if (unusual && !agrees(msg::DonemBirYilDegilDevamMi))
            AbortAt(neMKDonBitis);
        // Asked about the period as it is being saved, which may have been moved onto months with
        // e-ledgers since the window opened. No single box is at fault, so the save just stops.
        if (!EDefterDonemKaydiYokMu() && !agrees(msg::DonemdeEDefterVarDevamMi))
            Abort();
    }

    // Members are initialized in the order of their declaration, so the query must stand before
    // the data source, and both before the fields and controls bound to them.
    TXQuery& XQMASTER = AddQuery("XQMASTER", "BFORMMAS", {"ISLETME_KODU", "SUBE_KODU"});
    TDataSource& DSBFORMMAS = AddDataSource("DSBFORMMAS", XQMASTER);
    /// Three groups stand side by side on a page: their names give way, so that the window fits a laptop's screen.
    const PartyFields fields_{*this, DSBFORMMAS, PartyFields::LongTexts::Growing};
    // True while ShowUnboundBoxes fills the boxes, so that their OnChange does not put the row
    // into edit.
    bool showingBoxes_ = false;
    /// The period start as it was when the user entered its box.
    QDate startEntered_;
    /// The sealing type that a new row was begun with, which is no change.
    QString sealingAtStart_ = kSealedByTaxpayer;

    TPageControl& pgParametreler = Add<TPageControl>("pgParametreler");
    // The box limits what is typed to the same length that CheckActivityCode tests; the check also
    // covers a code that reached the row in another way.
    TDBNEdit& MKFAALIYET = Add<TDBNEdit>("MKFAALIYET", DSBFORMMAS, {.MaxLength = kLongestActivityCode});
    TKovCheckBox& chkeDefterSubeDetay =
        Add<TKovCheckBox>("chkeDefterSubeDetay", "E-Defter Şube Uygulaması kullanılacak");
    TDBNEdit& EDEFTERSUBE_KODU = Add<TDBNEdit>("EDEFTERSUBE_KODU", DSBFORMMAS, {.MaxLength = 4, .Width = 6});
    TDBNEdit& EDEFTERSUBEUNVAN = Add<TDBNEdit>("EDEFTERSUBEUNVAN", DSBFORMMAS);
    TTodayDateEdit& neMKDonBaslangic = Add<TTodayDateEdit>("neMKDonBaslangic");
    TTodayDateEdit& neMKDonBitis = Add<TTodayDateEdit>("neMKDonBitis");
    TPanel& pnlDoviz = Add<TPanel>("pnlDoviz");
    TKovDbCheckBox& EDEFTERDONEMAYBASI = Add<TKovDbCheckBox>(
        "EDEFTERDONEMAYBASI", DSBFORMMAS, "Mali yıl ay içinde başlıyorsa e-defter dönemi ay başından başlasın");
    TKovDbCheckBox& EDEFTERBELGEKONTROL = Add<TKovDbCheckBox>(
        "EDEFTERBELGEKONTROL", DSBFORMMAS, "E-defteri oluşturulan ayların belgeleri değiştirilemesin");
    TKovDbCheckBox& EDEFTERENVANTER =
        Add<TKovDbCheckBox>("EDEFTERENVANTER", DSBFORMMAS, "Envanter Defteri Oluşturulsun");
    TPanel& pnlMuhurleme = Add<TPanel>("pnlMuhurleme");
    // Its name differs from its column, so DataField binds it. Messages 3400 to 3402 pair with the
    // values 0 to 2 by position, which makes 3401 the caption of kSealedByTaxpayer.
    TKovComboBox& neCmbDefterMuhurlemeTip =
        Add<TKovComboBox>("neCmbDefterMuhurlemeTip", DSBFORMMAS,
                          {.Items = {3400, 3401, 3402}, .Values = {"0", "1", "2"}, .DataField = "EDEFTERMUHURLEMETIP"});
    // SignerFaultOf tests for the stored K; T, like any other value, is treated as a signer who
    // must differ from the taxpayer.
    TKovComboBox& HSVTIPI =
        Add<TKovComboBox>("HSVTIPI", DSBFORMMAS, {.Items = {"Mükellef", "Kanuni Temsilci"}, .Values = {"K", "T"}});
    TTodayDateEdit& neSozTarihi = Add<TTodayDateEdit>("neSozTarihi");
    TTodayDateEdit& neDSozlesmeTarih = Add<TTodayDateEdit>("neDSozlesmeTarih");
    TKovLabel& lblTamTasdik = Add<TKovLabel>("lblTamTasdik", "Tam Tasdik Düzenleyen Bilgileri");
    TKovBitButton& btnKaydetDek = Add<TKovBitButton>("btnKaydetDek", "&Kaydet", nbtnOk);

    /// The boxes that are not bound, by their column.
    const std::array<std::pair<const char*, TDateEdit*>, 4> dates_{{{"MKHDONEMBAS", &neMKDonBaslangic},
                                                                    {"MKHDONEMBIT", &neMKDonBitis},
                                                                    {"HSVSTARIHI", &neSozTarihi},
                                                                    {"HSVDTARIHI", &neDSozlesmeTarih}}};
    // Position 0 is the token, 1 the user name and 2 the password, as AccessPage expects. The
    // boxes are created here, before the constructor's body lays out the pages, so a new one
    // belongs at the end.
    const std::array<std::pair<const char*, TKovEdit*>, 3> secrets_{
        {{"GIBTOKEN", &Add<TKovEdit>("GIBTOKEN", {.MaxLength = 2000, .Password = true})},
         {"EVYRAKULAD", &Add<TKovEdit>("EVYRAKULAD", {.MaxLength = 100})},
         {"EVYRASIFRE", &Add<TKovEdit>("EVYRASIFRE", {.MaxLength = 100, .Password = true})}}};
};

} // namespace

// The class lies in an unnamed namespace and cannot be named from other sources, so the rest of
// the program reaches it through this registration.
REGISTER_FORM(TBFormMasParFrm);

} // namespace tavelmor
