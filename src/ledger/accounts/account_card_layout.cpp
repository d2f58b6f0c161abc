// How the account card looks. What it does is in account_card.cpp.

#include "core/lib/accounting_settings.h"
#include "core/lib/packages.h"
#include "core/lib/special_parameters.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/accounts/account_card.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/accounts/chart_copy.h"
#include "ui/controls/distinct_combo.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapIsmi{504};
constexpr Message HesapTuru{509};
constexpr Message GrupKodu{537};
constexpr Message GrupIsmi{538};
constexpr Message DovizTipi{580};
constexpr Message YabanciIsim{1398};
constexpr Message Baglanti{1474};
constexpr Message CariBaglantili{1475};
constexpr Message EnflasyonFarki{1477};
constexpr Message HesapPlaniniKopyala{1814};
constexpr Message BankaBaglantili{2397};
constexpr Message Baglantisiz{2398};
constexpr Message IleBaslayanlarinSonuncusu{1402, 4};
/// The two halves of each account type's caption.
constexpr std::pair<Message, Message> HesapTipleri[] = {{Message{1679}, Message{556}},
                                                        {Message{1614}, Message{557}},
                                                        {Message{1615}, Message{558}},
                                                        {Message{1616}, Message{559}},
                                                        {Message{1617}, Message{560}}};
} // namespace msg

// Counts pairs, each with a text and a number field. It sizes both the extras page and the
// supplementary field count of the account query.
constexpr int kExtraFieldCount = 8;
constexpr const char* kPackageType = "J";

} // namespace

REGISTER_FORM(TTavHesapForm);

// EnfFHesKodRhb is initialised here rather than at its declaration; the edit that it serves is
// declared before it and so already exists.
TTavHesapForm::TTavHesapForm(const ProgramContext& context)
    : TFormChild(context),
      DataImportTarget(static_cast<TBasisKovForm&>(*this)),
      EnfFHesKodRhb(Add<TRehberBtn>("EnfFHesKodRhb", EnfFHesKod, AccountLookup(kInflationDifferenceAccounts)))
{
    Form{
        Tabs{HesapPageControl, Page{tsHesap, MainPage()}, Page{tsDoviz, CurrencyPage()}, Page{tsEkBilgi, ExtrasPage()},
             Page{tsToplamlar, Toplamlar}},
    }
        .AttachTo(*this);
    SetDesignedSize(146, 40);

    const AccountingSettings settings = TavSettings();
    HS_YD_ADI.SetEnabled(settings.Is("DIGER"));
    chkEnvanterDefterindeRaporlansin.SetVisible(IsVersionAtLeast(9, 0, 70));
    // Hidden only when the session's flag is T and the setting is not E. StartAccount looks at
    // this visibility before it copies the main account's currency settings.
    tsDoviz.SetVisible(Session().DovizliTavelmorVar != u'T' || settings.TavDovizliTavelmor == "E");
    tsToplamlar.SetVisible(Session().KulturNo != cultureFarsi);

    // Has to follow the layout above, because the list takes its column captions from the labels
    // of the card's fields.
    SetUpList();
    SetUpMenus();
    SubeIsl.Attach(muplan_ds);
    ConnectEvents();
    BindNavigator(muplan_ds);
    SetEnableDragDropExcelImport(true);
}

// Runs as the initialiser of Muplan_inq, the first of the form's own data members, so it must not
// touch the others, which are not yet constructed.
TXQuery& TTavHesapForm::AddAccountQuery()
{
    TXQuery& query = AddQuery("Muplan_inq", "MUPLAN", {"MUPLAN.HESAP_KODU", "*MUPLANEK.KOD"});
    query.SuppTableName = "MUPLANEK";
    // 2 * 8 + 1 = 17 fields.
    query.SuppFieldCount = 2 * kExtraFieldCount + 1;
    query.SetIsItWorkPlace(true);
    return query;
}

// Also runs while the members are being initialised. Either grid is used through the TKovrelGrid2
// interface, so the rest of the card need not know which one was chosen, but the control's name
// differs between the two.
TKovrelGrid2& TTavHesapForm::AddList()
{
    if (IsGridPerformanceProgram(12, 2))
        return Add<TKovrelGrid>("Muplan_gridOld");
    return Add<TKovrelGrid2>("Muplan_grid");
}

LayoutItem TTavHesapForm::MainPage()
{
    QStringList types;
    for (const auto& [letter, name] : msg::HesapTipleri)
        types << letter.Text() + name.Text();
    // Captions and letters are paired by position, so the order of msg::HesapTipleri and of these
    // letters must change together.
    HS_BLKZ.SetItems(types, {"A", "P", "G", "I", "N"});

    Choices links{msg::CariBaglantili, msg::BankaBaglantili, msg::Baglantisiz};
    if (Session().DovizliTavelmorVar != u'F')
        links << msg::EnflasyonFarki.Text();
    // Cut to the number of captions: three links give E, B and H, and the fourth caption brings in
    // F. The optional link must therefore stay last in both lists.
    Calis_Bag.SetItems(links, QStringList{"E", "B", "H", "F"}.first(links.size()));

    lbl.SetCaption(SessionLevelMask());
    // The mask is shown only under HesSevSab, yet a new code is checked against it in either case.
    lbl.SetVisible(Session().TavRec.HesSevSab);

    const LookupRequest groups{
        .Table = "MUGRUP", .Columns = {{"GRUP_KOD", msg::GrupKodu}, {"GRUP_ISIM", msg::GrupIsmi}}, .Title = 39};
    // The account's kind stands beside its code, the foreign name beside the name and the inventory book's option
    // beside the links: a line each less leaves the list room on a laptop's screen.
    return Column{
        Row{Field{msg::HesapKodu, HESAP_KODU, LookupButton{HESAP_KODU, AccountLookup()}, lbl},
            Field{msg::HesapTuru, agm}},
        Row{Field{msg::HesapIsmi, HS_ADI}, Field{msg::YabanciIsim, HS_YD_ADI}},
        Field{msg::GrupKodu, HS_GRKOD, LookupButton{HS_GRKOD, groups}, GrupIsmi},
        Row{Field{"Hesap Tipi", HS_BLKZ}, Field{"Ölçü Birimi", OLCU_BIRIM}, Field{"Çalışma Tipi", CALIS_TIP}},
        Row{Field{msg::Baglanti, Calis_Bag}, Stretch{}, chkEnvanterDefterindeRaporlansin},
        SubeIsl,
        golge_text,
        list_,
    };
}

LayoutItem TTavHesapForm::CurrencyPage()
{
    // golge_text2 plays the same part here: it follows the last field, and entering it saves the
    // account.
    return Column{
        yedek5,
        yedek6,
        Field{msg::DovizTipi, DOVIZ_TIPI, Add<TRehberBtn>("DovizRehber", DOVIZ_TIPI, CurrencyLookup()), DovizIsmi},
        Field{"Hesaplama Türü", HESAPLAMATURU},
        Field{"Enflasyon Fark Hesabı", EnfFHesKod, EnfFHesKodRhb},
        golge_text2,
        Stretch{},
    };
}

LayoutItem TTavHesapForm::ExtrasPage()
{
    LayoutItems texts;
    LayoutItems numbers;
    // Numbers start at 1 because they become part of the control names and select the title's
    // settings column.
    for (int number = 1; number <= kExtraFieldCount; ++number) {
        texts.push_back(ExtraField(number, false));
        numbers.push_back(ExtraField(number, true));
    }
    // Pairs a user with a moment on one line. Both are read-only, so the card shows these stamps
    // but does not let them be typed.
    const auto stamp = [this](const char* caption, const char* user, const char* moment) {
        return Field{caption, Add<TDBNEdit>(user, muplan_ds, {.Width = 18, .ReadOnly = true}),
                     Add<TDBNEdit>(moment, muplan_ds, {.Width = 18, .ReadOnly = true})};
    };
    // Who saved and who corrected share a line, which the user's fields need on a laptop's screen; there the page
    // scrolls, its own fields and the user's alike.
    return Scroll{
        Group{"Kayıt Bilgileri", Row{stamp("Kaydeden", "KAYITYAPANKUL", "KAYITTARIHI"),
                                     stamp("Düzelten", "DUZELTMEYAPANKUL", "DUZELTMETARIHI")}},
        Row{Grow{Column{Group{"Alfasayısal Sahalar", Column(texts)}}},
            Column{Group{"Sayısal Sahalar", Column(numbers)}}},
        Grow{EkSahalar, 100},
        edtGolgeEk,
        Stretch{},
    };
}

LayoutItem TTavHesapForm::ExtraField(int number, bool numeric)
{
    // The company's settings decide which extra fields are in use. A field without a title is
    // still built, under a stand-by caption such as "Saha 3", but is disabled.
    const QString title = TavSettings().TavParam[ExtraFieldTitleColumn(number, numeric)].AsString().trimmed();
    // Number 3 gives kull3s for the text field and kull3n for the numeric one, with labels
    // kull3s_L and kull3n_L.
    const QString name = QString("kull%1%2").arg(number).arg(numeric ? "n" : "s");
    Control* edit = nullptr;
    if (numeric) {
        edit = &Add<TDBNumber>(name, muplan_ds);
    } else {
        auto& combo = Add<TDBDistCombo>(name, muplan_ds, {.Width = 36});
        combo.TableName = "MUPLANEK";
        edit = &combo;
    }
    auto& label = Add<TLabel>(name + "_L", title.isEmpty() ? QString("Saha %1").arg(number) : title);
    edit->SetEnabled(!title.isEmpty());
    return Field{label, edit->Widget()};
}

void TTavHesapForm::SetUpList()
{
    QStringList fields;
    // Adds a field to the SELECT list and to the grid in one call, so the two keep the same order.
    // The control must have a companion label, since the caption is read from it.
    const auto column = [&](const char* field, const Control& control, int width = 0) {
        fields << field;
        list_.AddColumn({field, control.CompanionLabel()->GetCaption(), width});
    };
    column("HESAP_KODU", HESAP_KODU, 120);
    column("AGM", agm);
    column("HS_ADI", HS_ADI, 252);
    column("HS_YD_ADI", HS_YD_ADI);
    column("HS_GRKOD", HS_GRKOD);
    column("HS_BLKZ", HS_BLKZ);
    column("CALIS_BAG", Calis_Bag);
    column("OLCU_BIRIM", OLCU_BIRIM);
    column("CALIS_TIP", CALIS_TIP);
    list_.AsyncBinding = false;
    list_.SetSourceQuery(&Muplan_inq);
    list_.SetSQL("SELECT " + fields.join(", ") + " FROM MUPLAN ORDER BY HESAP_KODU");
    // Accounts of kinds other than M are set in bold, which makes the levels above the detail
    // accounts stand out. AGM must stay among the columns for this.
    list_.OnCellStyle +=
        [this](int, int record, CellStyle& style) { style.bold = list_.FieldValue("AGM", record) != "M"; };
}

void TTavHesapForm::SetUpMenus()
{
    list_.SetPopupMenu(&Add<TPopupMenu>("popListe", {{"DierirketeHesapPlanKopyalama1", msg::HesapPlaniniKopyala,
                                                      [this] { CopyChartToAnotherCompany(OwnedContext()); }}}));

    auto& codeMenu = Add<TPopupMenu>("popHesUpKod");
    // Captioned from the start: an item without a caption is a separator, which neither the mouse nor the keys choose.
    TAction& highest = codeMenu.AddItem(
        {"ilebalayanlarnsonuncusu1", msg::IleBaslayanlarinSonuncusu, [this] { TakeHighestCodeWithPrefix(); }});
    // The caption is renewed each time the menu opens, as the code may have changed. For
    // 120-01-0001 it shows 120-01-0, although the search takes the whole text as its prefix. With
    // no code there is no prefix, so the item is disabled.
    codeMenu.OnPopup += [this, &highest] {
        constexpr int shownCharacters = 8;
        highest.SetCaption(msg::IleBaslayanlarinSonuncusu.Text() + " (" + HESAP_KODU.Text().left(shownCharacters) +
                           ")");
        highest.SetEnabled(!HESAP_KODU.Text().isEmpty());
    };
    HESAP_KODU.SetPopupMenu(&codeMenu);

    // The menu entry is added only if a package of this type exists when the card is built; one
    // created later appears when the card is next opened.
    if (SablonVarMi(kPackageType))
        WindowMenu().addAction(
            &Add<TAction>("PaketCalistir", kPaketCalistirCaption, [] { PaketCalistir(kPackageType); }));
}

} // namespace tavelmor
