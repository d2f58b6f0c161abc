#include "declarations/framework/declaration_form.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_rights.h"
#include "declarations/framework/gateway/json_writer.h"
#include "declarations/framework/gateway/web_buttons.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_default_rows.h"
#include "declarations/framework/grids/grid_drafts.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/lookups/tax_office_table.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/tab_order.h"
#include "ui/controls/field_place.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/input_box.h"
#include "ui/controls/memo.h"
#include "ui/forms/draft_values.h"
#include "ui/forms/form_navigator.h"
#include "ui/forms/lookup_keys.h"
#include "ui/services/window_run.h"

#include <QBoxLayout>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace tavelmor {
namespace {

/// The end of the name of the first of a pair of edits that one caption names, such as an area code and its number.
constexpr char kFirstOfPair[] = "__1";
/// In characters, an amount's edit.
constexpr int kAmountWidth = 18;

namespace msg {
constexpr Message FormuTemizle{3610};
constexpr Message DegisikliklerSaklansinMi{11507};
constexpr Message TumVerileriGetir{3611};
constexpr Message DegerlerGetiriliyor{3671};
constexpr Message DegerGetirmeDurduruldu{3672};
constexpr Message Iptal{-25};
constexpr Message ParametreKopyala{3612};
constexpr Message KaydetBaslik{-364};
constexpr Message Gonder{-1466};
constexpr Message Tahakkuk{2808};
constexpr Message Onay{-1934};
constexpr Message GibdenSil{3613};
constexpr Message Pdf{3614};
constexpr Message FarkliKaydet{3615};
constexpr Message XmlKaydet{3616};
constexpr Message FarkliSurumdeKaydet{3184};
constexpr Message Surum{3128};
constexpr Message Beyanname{3617};
constexpr Message Ihbarname{3618};
constexpr Message GenelBilgiler{619};
constexpr Message DuzenlemeBilgileri{3627};
constexpr Message IdariBilgiler{3619};
constexpr Message Mukellefin{3620};
constexpr Message BeyanimYok{3626};
constexpr Message Mukellef{2295};
constexpr Message Diger{708};
constexpr Message VergiDairesi{1433};
constexpr Message DonemTipi{3629};
constexpr Message Ay{1432};
constexpr Message Yil{3630};
constexpr Message TcKimlikNo{1445};
constexpr Message VergiKimlikNo{1436};
constexpr Message Soyadi{3621};
constexpr Message Adi{3622};
constexpr Message TicSicilNo{3623};
constexpr Message Eposta{3624};
constexpr Message IrtibatTel{3625};
constexpr Message HangiSifatla{3628};
constexpr Message KayitTamam{3654, 16};
constexpr Message OncesiScript{3631};
constexpr Message KodListedeYok{3200};
constexpr Message BicimeUymuyor{3633};
constexpr Message SonrasiScript{3632};
constexpr Message FarkliKaydedildi{3183};
constexpr Message GibdenSilinsinMi{3442};
} // namespace msg

/// The declarations belong to the accounting module.
constexpr int kDeclarationModule = 12;
/// The columns of a declaration's scripts, run before and after the window fetches all values.
constexpr char kOncesiScript[] = "VERIONCESISCRIPT";
constexpr char kSonrasiScript[] = "VERISONRASISCRIPT";
/// The draft's entry of the grids' rows, by grid; no component can have this name.
constexpr char kGridDrafts[] = "@grids";
/// The company's declaration settings: the taxpayer's identity (M) and another preparer's (O).
constexpr char kMukellefSql[] = R"(SELECT MTCKIMLIKNO, MVERGINUMARASI, MSOYADI, MADI, MTICSICILNO, MEPOSTA, MALANKOD,
                                          MTELNO, OTCKIMLIKNO, OVERGINUMARASI, OSOYADI, OADI, OTICSICILNO, OEPOSTA,
                                          OTELNO, OALANKOD FROM BFORMMAS)";

/// The identity fields and the column of the company row that an empty one takes: the taxpayer's, and for the
/// preparer's page the other preparer's too.
struct CompanyDefault {
    const char* control;
    const char* mukellef;
    const char* diger = nullptr;
};
constexpr CompanyDefault kCompanyDefaults[] = {
    {"txtTcKimlikNo", "MTCKIMLIKNO"},
    {"txtVergiKimlikNo", "MVERGINUMARASI"},
    {"txtSoyadi", "MSOYADI"},
    {"txtAdi", "MADI"},
    {"txtTicSicilNo", "MTICSICILNO"},
    {"txtEposta", "MEPOSTA"},
    {"txtDuzenlemeTCKimlikNo", "MTCKIMLIKNO", "OTCKIMLIKNO"},
    {"txtDuzenlemeVergiKNo", "MVERGINUMARASI", "OVERGINUMARASI"},
    {"txtDuzenlemeSoyadi", "MSOYADI", "OSOYADI"},
    {"txtDuzenlemeAdi", "MADI", "OADI"},
    {"txtDuzenlemeTicaretSicilNo", "MTICSICILNO", "OTICSICILNO"},
    {"txtDuzenlemeEPosta", "MEPOSTA", "OEPOSTA"},
};
/// The phone fields: area code and number, and their columns.
struct PhoneDefault {
    const char* alanKodu;
    const char* numara;
    const char* mukellefAlan;
    const char* mukellefNumara;
    const char* digerAlan = nullptr;
    const char* digerNumara = nullptr;
};
constexpr PhoneDefault kPhoneDefaults[] = {
    {"txtIrtibatTel__1", "txtIrtibatTel__2", "MALANKOD", "MTELNO"},
    {"txtDuzenlemeTelNo__1", "txtDuzenlemeTelNo__2", "MALANKOD", "MTELNO", "OALANKOD", "OTELNO"},
};
/// A phone number of this many characters holds its area code.
constexpr int kPhoneWithArea = 10;
constexpr int kAreaLength = 3;

/// The window's context, under the family's program unless the caller named one.
ProgramContext DeclarationContext(ProgramContext context, const TBeyannameBaseData& data)
{
    context.module = kDeclarationModule;
    if (context.program < 0)
        context.program = BeyannameTipiBilgisi(data.BeyannameTipi).program;
    return context;
}

} // namespace

TFrmBeyannameBase::TFrmBeyannameBase(const ProgramContext& context, TBeyannameBaseData data,
                                     const VersionDescriptor* descriptor)
    : TBasisKovForm(DeclarationContext(context, data)),
      tbbFormuTemizle(Add<TKovSpeedButton>("tbbFormuTemizle", msg::FormuTemizle, "edit-clear")),
      tbbTumVerileriGetir(Add<TKovSpeedButton>("tbbTumVerileriGetir", msg::TumVerileriGetir, "view-refresh")),
      tbbParametreKopyala(Add<TKovSpeedButton>("tbbParametreKopyala", msg::ParametreKopyala, "edit-copy")),
      tbbKaydet(Add<TKovSpeedButton>("tbbKaydet", msg::KaydetBaslik, "document-save")),
      tbbGonder(Add<TKovSpeedButton>("tbbGonder", msg::Gonder, "mail-send")),
      tbbTahakkuk(Add<TKovSpeedButton>("tbbTahakkuk", msg::Tahakkuk, "view-calendar")),
      tbbOnay(Add<TKovSpeedButton>("tbbOnay", msg::Onay, "dialog-ok-apply")),
      tbbGibSil(Add<TKovSpeedButton>("tbbGibSil", msg::GibdenSil, "edit-delete")),
      tbbPdf(Add<TKovSpeedButton>("tbbPdf", msg::Pdf, "application-pdf")),
      pmKaydet(
          Add<TPopupMenu>("pmKaydet",
                          TPopupMenu::Options{
                              // A menu's item leaves the active control no more than the toolbar's button does.
                              {"mniKaydet", msg::KaydetBaslik, [this] { Kaydet(); }},
                              {"mniFarkliKaydet", msg::FarkliKaydet, [this] { FarkliKaydet(); }},
                              {"mniXMLKaydet", msg::XmlKaydet, [this] { XmlKaydet(); }},
                              {"mniFarkliSurumdeKaydet", msg::FarkliSurumdeKaydet, [this] { FarkliSurumdeKaydet(); }},
                          })),
      pmPdf(Add<TPopupMenu>("pmPdf",
                            TPopupMenu::Options{
                                {"mniBeyanname", msg::Beyanname, [this] { webActions_->tbbPdfClick(); }},
                                {"mniTahakkuk", msg::Tahakkuk, [this] { webActions_->mniTahakkukClick(); }},
                                {"mniIhbarname", msg::Ihbarname, [this] { webActions_->mniIhbarnameClick(); }},
                            })),
      pgcBeyanname(Add<TPageControl>("pgcBeyanname")),
      tsGenelBilgiler(Add<TTabSheet>("tsGenelBilgiler", msg::GenelBilgiler)),
      tsDuzenlemeBilgileri(Add<TTabSheet>("tsDuzenlemeBilgileri", msg::DuzenlemeBilgileri)),
      grpbxIdariBilgiler(Add<TGroupBox>("grpbxIdariBilgiler", msg::IdariBilgiler)),
      txtVdKod(Add<TKovEdit>("txtVdKod", {.Width = 8})),
      txtVDAd(Add<TKovEdit>("txtVDAd", {.Width = kTaxOfficeNameWidth})),
      rdGrpDonemTipi(Add<TRadioGroup>("rdGrpDonemTipi", {.Columns = 2})),
      txtAy(Add<TKovEdit>("txtAy", {.Width = 10})),
      txtYil(Add<TKovEdit>("txtYil", {.Width = 6})),
      grpbxMukellefBilgileri(Add<TGroupBox>("grpbxMukellefBilgileri", msg::Mukellefin)),
      txtTcKimlikNo(Add<TKovEdit>("txtTcKimlikNo", {.TypeOfField = taInteger, .MaxLength = 11})),
      txtVergiKimlikNo(Add<TKovEdit>("txtVergiKimlikNo", {.TypeOfField = taInteger, .MaxLength = 10})),
      txtSoyadi(Add<TKovEdit>("txtSoyadi", {.Width = 40})),
      txtAdi(Add<TKovEdit>("txtAdi", {.Width = 40})),
      txtTicSicilNo(Add<TKovEdit>("txtTicSicilNo", {.Width = 20})),
      txtEposta(Add<TKovEdit>("txtEposta", {.MaxLength = 60, .Width = 40})),
      txtIrtibatTel__1(Add<TKovEdit>("txtIrtibatTel__1", {.TypeOfField = taInteger, .MaxLength = 3})),
      txtIrtibatTel__2(Add<TKovEdit>("txtIrtibatTel__2", {.TypeOfField = taInteger, .MaxLength = 7})),
      chkBeyanEdilecekBilgimYok(Add<TKovCheckBox>("chkBeyanEdilecekBilgimYok", msg::BeyanimYok)),
      // The writers read the capacity by the place of its choice, from 0.
      rgDuzenlemeHSV(Add<TRadioGroup>("rgDuzenlemeHSV", {.Items = {msg::Mukellef, msg::Diger}, .Values = {"0", "1"}})),
      txtDuzenlemeTCKimlikNo(Add<TKovEdit>("txtDuzenlemeTCKimlikNo", {.TypeOfField = taInteger, .MaxLength = 11})),
      txtDuzenlemeVergiKNo(Add<TKovEdit>("txtDuzenlemeVergiKNo", {.TypeOfField = taInteger, .MaxLength = 10})),
      txtDuzenlemeSoyadi(Add<TKovEdit>("txtDuzenlemeSoyadi", {.Width = 40})),
      txtDuzenlemeAdi(Add<TKovEdit>("txtDuzenlemeAdi", {.Width = 40})),
      txtDuzenlemeTicaretSicilNo(Add<TKovEdit>("txtDuzenlemeTicaretSicilNo", {.Width = 20})),
      txtDuzenlemeEPosta(Add<TKovEdit>("txtDuzenlemeEPosta", {.MaxLength = 60, .Width = 40})),
      txtDuzenlemeTelNo__1(Add<TKovEdit>("txtDuzenlemeTelNo__1", {.TypeOfField = taInteger, .MaxLength = 3})),
      txtDuzenlemeTelNo__2(Add<TKovEdit>("txtDuzenlemeTelNo__2", {.TypeOfField = taInteger, .MaxLength = 7})),
      pnlBottom(Add<TPanel>("pnlBottom")),
      pnlParamSearch(Add<TPanel>("pnlParamSearch")),
      cxpbMain(Add<TProgressBar>("cxpbMain")),
      btnIptal(Add<TKovBitButton>("btnIptal", msg::Iptal, nbtnCancel)),
      data_(std::move(data)),
      descriptor_(descriptor)
{
    Session().SetModulNo(kDeclarationModule);
    for (TKovSpeedButton* button : {&tbbFormuTemizle, &tbbTumVerileriGetir, &tbbParametreKopyala, &tbbKaydet,
                                    &tbbGonder, &tbbTahakkuk, &tbbOnay, &tbbGibSil, &tbbPdf})
        button->SetShowCaption(true);
    tbbKaydet.setMenu(&pmKaydet);
    tbbKaydet.setPopupMode(QToolButton::MenuButtonPopup);
    tbbPdf.setMenu(&pmPdf);
    tbbPdf.setPopupMode(QToolButton::InstantPopup);
    pmPdf.Item("mniTahakkuk").setEnabled(false);
    pmPdf.Item("mniIhbarname").setEnabled(false);
    for (TKovSpeedButton* web : {&tbbGonder, &tbbTahakkuk, &tbbOnay, &tbbGibSil})
        web->SetEnabled(false);
    tbbFormuTemizle.OnClick += [this] { FormuTemizle(); };
    tbbTumVerileriGetir.OnClick += [this] { TumVerileriGetir(); };
    tbbParametreKopyala.OnClick += [this] { ParametreKopyala(); };
    tbbKaydet.OnClick += [this] { Kaydet(); };
    // A bar that only moves would show no words, so the bar stands still and says what the job does.
    webRun_ = std::make_unique<WindowRun>(*this, [this](const QString& text) {
        cxpbMain.setFormat(text);
        cxpbMain.setMinimumWidth(cxpbMain.fontMetrics().horizontalAdvance(text) + 40);
        cxpbMain.setVisible(!text.isEmpty());
    });
    cxpbMain.setRange(0, 1);
    cxpbMain.setValue(0);
    cxpbMain.setTextVisible(true);
    webActions_ = std::make_unique<EBeyanWebActions>(EBeyanWebActions::Window{
        .form = *this,
        .data = data_,
        .run = *webRun_,
        .surum = [this] { return GetSurum(); },
        .createJsonHazirla = [this] { return CreateJsonHazirla(); },
        .focusToolbar = [this] { return FocusToolbar(); },
        .formData = [this] { return FormDataBytes(); },
        .draftKept = [this](const QByteArray& draft) { kept_ = draft; },
    });
    tbbGonder.OnClick += [this] { webActions_->tbbGonderClick(); };
    tbbTahakkuk.OnClick += [this] { webActions_->tbbTahakkukClick(); };
    tbbOnay.OnClick += [this] { webActions_->tbbOnayClick(); };
    tbbGibSil.OnClick += [this] { webActions_->tbbGibSilClick(); };
    cxpbMain.setVisible(false);
    btnIptal.SetVisible(false);
    btnIptal.OnClick += [this] { webRun_->Stop(); };
    // A return of many pages on a small screen at a large scale: its tabs go onto a second row rather than scroll
    // the last ones out of sight.
    pgcBeyanname.SetMultiLine(true);
    // The register holds the administrative data; here they are shown only.
    for (TKovEdit* display : {&txtVdKod, &txtVDAd, &txtAy, &txtYil})
        display->SetReadOnly(true);
    grpbxIdariBilgiler.SetEnabled(false);

    Form{
        Row{tbbFormuTemizle, tbbTumVerileriGetir, tbbParametreKopyala, tbbKaydet, tbbGonder, tbbTahakkuk, tbbOnay,
            tbbGibSil, tbbPdf, Stretch{}},
        Grow{Tabs{
            pgcBeyanname,
            // The pages of the declaration's parties scroll where a laptop's screen has not the room for them
            // and what a family adds to them.
            Page{tsGenelBilgiler,
                 Scroll{
                     Group{grpbxIdariBilgiler, Field{msg::VergiDairesi, txtVdKod, txtVDAd},
                           Field{msg::DonemTipi, rdGrpDonemTipi}, Field{msg::Ay, txtAy, Field{msg::Yil, txtYil}}},
                     // Each field's buttons stand after it in a row, so that those of the fields above and below
                     // line up.
                     Group{
                         grpbxMukellefBilgileri,
                         Row{Field{msg::TcKimlikNo, txtTcKimlikNo}, IdentityButtons(txtTcKimlikNo, ValueKind::Integer)},
                         Row{Field{msg::VergiKimlikNo, txtVergiKimlikNo},
                             IdentityButtons(txtVergiKimlikNo, ValueKind::Integer)},
                         Row{Field{msg::Soyadi, txtSoyadi}, IdentityButtons(txtSoyadi, ValueKind::Text)},
                         Row{Field{msg::Adi, txtAdi}, IdentityButtons(txtAdi, ValueKind::Text)},
                         Row{Field{msg::TicSicilNo, txtTicSicilNo}, IdentityButtons(txtTicSicilNo, ValueKind::Integer)},
                         Row{Field{msg::Eposta, txtEposta}, IdentityButtons(txtEposta, ValueKind::Text)},
                         Row{Field{msg::IrtibatTel, txtIrtibatTel__1, txtIrtibatTel__2},
                             IdentityButtons(txtIrtibatTel__2, ValueKind::Integer)}},
                     Row{chkBeyanEdilecekBilgimYok, IdentityButtons(chkBeyanEdilecekBilgimYok, ValueKind::Text, false),
                         Stretch{}},
                     Stretch{}}},
            Page{tsDuzenlemeBilgileri,
                 Scroll{
                     Row{Field{msg::HangiSifatla, rgDuzenlemeHSV},
                         IdentityButtons(rgDuzenlemeHSV, ValueKind::Integer, false)},
                     Row{Field{msg::TcKimlikNo, txtDuzenlemeTCKimlikNo},
                         IdentityButtons(txtDuzenlemeTCKimlikNo, ValueKind::Integer)},
                     Row{Field{msg::VergiKimlikNo, txtDuzenlemeVergiKNo},
                         IdentityButtons(txtDuzenlemeVergiKNo, ValueKind::Integer)},
                     Row{Field{msg::Soyadi, txtDuzenlemeSoyadi}, IdentityButtons(txtDuzenlemeSoyadi, ValueKind::Text)},
                     Row{Field{msg::Adi, txtDuzenlemeAdi}, IdentityButtons(txtDuzenlemeAdi, ValueKind::Text)},
                     Row{Field{msg::TicSicilNo, txtDuzenlemeTicaretSicilNo},
                         IdentityButtons(txtDuzenlemeTicaretSicilNo, ValueKind::Integer)},
                     Row{Field{msg::Eposta, txtDuzenlemeEPosta}, IdentityButtons(txtDuzenlemeEPosta, ValueKind::Text)},
                     Row{Field{msg::IrtibatTel, txtDuzenlemeTelNo__1, txtDuzenlemeTelNo__2},
                         IdentityButtons(txtDuzenlemeTelNo__2, ValueKind::Integer)},
                     Stretch{}}}}},
        Panel{pnlBottom, Row{Grow{Panel{pnlParamSearch}}, cxpbMain, btnIptal}},
    }
        .AttachTo(*this);
}

TFrmBeyannameBase::~TFrmBeyannameBase() = default;

TKovBeyannameParamSaveGetButtons& TFrmBeyannameBase::IdentityButtons(Control& control, ValueKind kind, bool fromCompany)
{
    TKovBeyannameParamSaveGetButtons& buttons = *AddParameterButtons(
        *this, control, FieldRow{.control = control.Name(), .kind = kind, .parameters = kSabitScriptSql});
    if (fromCompany)
        buttons.OnAfterValueClick += [this, name = control.Name()] { FillFromCompany(name); };
    return buttons;
}

// The hooks.

std::unique_ptr<IBeyannameEngine> TFrmBeyannameBase::CreateEngine()
{
    return std::make_unique<TBeyannameBaseEngine>(data_.BeyannameNo);
}

int TFrmBeyannameBase::GetMdlNo() const
{
    return kDeclarationModule;
}

int TFrmBeyannameBase::GetPrgNo() const
{
    return BeyannameTipiBilgisi(data_.BeyannameTipi).program;
}

void TFrmBeyannameBase::SetGridColumnTypes() {}

void TFrmBeyannameBase::InitParamControlList()
{
    AddUnsavedControl(grpbxIdariBilgiler.Name());
}

void TFrmBeyannameBase::InitGridColumnDictionary() {}

void TFrmBeyannameBase::SetupFamilyControls() {}

void TFrmBeyannameBase::ClearForm()
{
    const std::map<QString, int> counts = LoadGridDefaultRowCounts(engine_->GetBeyannameNo());
    for (const auto& grid : grids_) {
        if (grid->HasFixedRows())
            grid->FillFixedRows();
        const auto found = counts.find(grid->Name());
        if (found == counts.end())
            continue;
        auto* buttons = Find<TKovBeyannameGridButtons>("bgb" + grid->View().Name());
        if (!buttons) {
            grid->ApplyDefaultRowCounts(counts);
            continue;
        }
        // Each missing row is added as the user adds one, so that what the family puts into a new row is there too.
        // A row that the family refuses ends the adding for that grid only.
        for (int missing = found->second - grid->View().RecordCount(); missing > 0; --missing) {
            try {
                buttons->btnAddRow.Click();
            } catch (const EAbort&) {
                break;
            }
        }
    }
}

GridServices TFrmBeyannameBase::GridServicesOf()
{
    if (!cellParameters_)
        cellParameters_ =
            std::make_unique<DeclarationCellParameters>(*this, [this] { return engine_->GetBeyannameNo(); });
    // The engine is made with the window; the grids ask it only once they are shown.
    return {
        .Rehber = [this](const QString& name) { return engine_->GetRehber(name); },
        .PickFromRehber = [this](const QString& name,
                                 const Caption& caption) { return engine_->GetValueFromRehber(name, caption); },
        .Parameters = cellParameters_.get(),
        .ChoiceBox =
            [this](const QString& name) {
                const auto* box = Find<TKovComboBox>(name);
                return box ? std::pair(box->Values(), box->Items()) : std::pair<QStringList, QStringList>();
            },
        .ChoiceBoxIndex =
            [this](const QString& name) {
                const auto* box = Find<TKovComboBox>(name);
                return box ? box->ItemIndex() : -1;
            },
        .SetChoiceBoxIndex =
            [this](const QString& name, int index) {
                if (auto* box = Find<TKovComboBox>(name))
                    box->SetItemIndex(index);
            },
    };
}

void TFrmBeyannameBase::ApplyFieldRows()
{
    if (!descriptor_)
        return;
    for (const FieldRow& row : descriptor_->fields) {
        Control* control = Find<Control>(row.control);
        // A row that names a control the window lacks is a fault of the version's table.
        if (!control)
            throw EDescriptorKey(row.control);
        if (auto* edit = dynamic_cast<TKovEdit*>(control)) {
            const EditOptions options = EditOptionsOf(row, {.TypeOfField = edit->TypeOfField()});
            edit->SetTypeOfField(options.TypeOfField);
            if (options.TypeOfField == taDouble) {
                edit->SetNDSType(options.NDSType);
                edit->SetComma(true);
            }
            if (row.maxLength > 0)
                edit->SetMaxLength(row.maxLength);
        }
        if (row.mask.isEmpty() && row.lookup.isEmpty())
            continue;
        // Leaving the field refuses a text that its mask or its lookup table does not take.
        control->OnExit +=
            [this, control, masked = !row.mask.isEmpty(),
             mask = QRegularExpression(QRegularExpression::anchoredPattern(row.mask)), lookup = row.lookup] {
                const QString text = control->Text().trimmed();
                if (text.isEmpty())
                    return;
                if (masked && !mask.match(text).hasMatch())
                    RaiseWarning(msg::BicimeUymuyor);
                if (!lookup.isEmpty() && !engine_->ValidateRehberValue(lookup, text))
                    RaiseWarning(msg::KodListedeYok);
            };
    }
}

DeclarationGrid* TFrmBeyannameBase::Grid(const QString& name)
{
    for (const auto& grid : grids_) {
        if (grid->Name() == name)
            return grid.get();
    }
    // The grids are made with the engine, whose tables their choice columns offer.
    if (!engine_)
        throw std::logic_error("Grid(\"" + name.toStdString() + "\") asked before the window is created");
    const GridRow* row = descriptor_ ? descriptor_->grids.Find(name) : nullptr;
    TableView* view = Find<TableView>(name);
    if (!row || !view)
        return nullptr;
    DeclarationGrid& grid = *grids_.emplace_back(std::make_unique<DeclarationGrid>(*view, *row, GridServicesOf()));
    grid.OnSum += [this](const QString& target, Decimal sum) {
        // A count's total, such as of employees, is a whole number like the cells it sums.
        const FieldRow* field = descriptor_->fields.Find(target);
        if (auto* control = Find<Control>(target))
            control->SetText(field && field->kind == ValueKind::Integer ? QString::number(sum.Round(0).ToInteger())
                                                                        : GetFloatValueForText(sum));
    };
    return &grid;
}

const FieldRow& TFrmBeyannameBase::FieldRowOf(const QString& name) const
{
    const FieldRow* row = descriptor_ ? descriptor_->fields.Find(name) : nullptr;
    if (!row)
        throw EDescriptorKey(name);
    return *row;
}

EditOptions TFrmBeyannameBase::EditOptionsOf(const FieldRow& row, EditOptions options)
{
    switch (row.kind) {
    case ValueKind::Integer: options.TypeOfField = taInteger; break;
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity:
    case ValueKind::ExchangeRate:
        options.TypeOfField = taDouble;
        options.NDSType = row.kind == ValueKind::Amount         ? ndstTutar
                          : row.kind == ValueKind::Rate         ? ndstOran
                          : row.kind == ValueKind::ExchangeRate ? ndstKur
                                                                : ndstMiktar;
        options.Comma = true;
        break;
    default: break;
    }
    if (row.maxLength > 0)
        options.MaxLength = row.maxLength;
    return options;
}

void TFrmBeyannameBase::MadeField(Component& control, const FieldRow& row)
{
    if (row.computed)
        dynamic_cast<Control&>(control).SetEnabled(false);
    else
        AddParameterButtons(*this, control, row);
}

TKovEdit& TFrmBeyannameBase::AddAmountField(const FieldRow& row, std::function<void()> changed)
{
    auto& edit = AddField(row.control, {.Width = kAmountWidth});
    edit.OnExit += [this, &edit] { KovEditExit(edit); };
    if (!row.computed)
        edit.OnChange += std::move(changed);
    return edit;
}

TKovEdit& TFrmBeyannameBase::AddEditField(const FieldRow& row, std::function<void()> changed)
{
    if (row.kind == ValueKind::Amount || row.kind == ValueKind::Rate)
        return AddAmountField(row, std::move(changed));
    return AddField(row.control, {.Width = EditWidth(row)});
}

int TFrmBeyannameBase::EditWidth(const FieldRow& row)
{
    switch (row.kind) {
    case ValueKind::Amount:
    case ValueKind::Rate: return kAmountWidth;
    // As wide as its digits, as the window's own numbers are, so that a page's boxes of one kind of number line up.
    case ValueKind::Integer: return row.maxLength > 0 ? row.maxLength : 5;
    default: return 40;
    }
}

TKovBeyannameParamSaveGetButtons& TFrmBeyannameBase::FieldButtons(const Component& control) const
{
    auto* buttons = Find<TKovBeyannameParamSaveGetButtons>("nbpsb" + control.Name());
    if (!buttons)
        throw EDescriptorKey("nbpsb" + control.Name());
    return *buttons;
}

TKovBeyannameGridButtons& TFrmBeyannameBase::GridButtons(const QString& grid) const
{
    auto* buttons = Find<TKovBeyannameGridButtons>("bgb" + grid);
    if (!buttons)
        throw EDescriptorKey(grid);
    return *buttons;
}

TKovBeyannameGridButtons& TFrmBeyannameBase::MakeGridButtons(TableView& view)
{
    const GridRow* row = descriptor_ ? descriptor_->grids.Find(view.Name()) : nullptr;
    if (!row)
        throw EDescriptorKey(view.Name());
    return AddGridButtons(*this, view, *row);
}

LayoutItem TFrmBeyannameBase::RowField(const Component& control, bool paired) const
{
    const FieldRow& row = FieldRowOf(control.Name());
    auto& widget = dynamic_cast<QWidget&>(const_cast<Component&>(control));
    // The first of a pair, such as an area code, takes the second beside it, and the second's buttons.
    if (QString second = control.Name(); paired && second.endsWith(kFirstOfPair)) {
        second.replace(second.size() - 1, 1, '2');
        if (auto* number = Find<QWidget>(second)) {
            if (auto* buttons = Find<TKovBeyannameParamSaveGetButtons>("nbpsb" + second))
                return Row{Field{row.caption, widget, *number}, *buttons};
            return Field{row.caption, widget, *number};
        }
    }
    // The buttons stand after the field in a row, so that those of the fields above and below line up.
    if (auto* buttons = Find<TKovBeyannameParamSaveGetButtons>("nbpsb" + control.Name()))
        return Row{Field{row.caption, widget}, *buttons};
    return Field{row.caption, widget};
}

TLabel& TFrmBeyannameBase::TotalHeading(const GridRow& grid, const QString& column, const QString& total)
{
    const ColumnRow* row = grid.columns.Find(column);
    if (!row)
        throw EDescriptorKey(column);
    TLabel& heading = Add<TLabel>("Baslik_" + column, row->caption);
    heading.setFixedWidth(Find<QWidget>(total)->sizeHint().width());
    heading.setWordWrap(true);
    heading.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    return heading;
}

void TFrmBeyannameBase::AttachAboveFreeSpace(const LayoutItem& item, QWidget& page)
{
    // A page that scrolls takes the item into what it scrolls.
    QWidget* content = &page;
    if (auto* area = page.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); area && area->widget())
        content = area->widget();
    item.AttachTo(*content);
    auto* column = dynamic_cast<QBoxLayout*>(content->layout());
    if (!column)
        return;
    for (int index = column->count() - 2; index >= 0; --index) {
        if (column->itemAt(index)->spacerItem()) {
            delete column->takeAt(index);
            column->addStretch();
            return;
        }
    }
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameBase::CreateXmlHazirla()
{
    return std::make_unique<TBeyannameXmlHazirla>(*this, descriptor_);
}

std::unique_ptr<TBeyannameJsonHazirla> TFrmBeyannameBase::CreateJsonHazirla()
{
    return std::make_unique<TBeyannameJsonHazirla>(this, descriptor_);
}

// The window's life.

void TFrmBeyannameBase::FormCreate()
{
    TBasisKovForm::FormCreate();
    engine_ = CreateEngine();
    ApplyFieldRows();
    if (descriptor_) {
        // As with fields, a grid row that names a grid the window lacks is a fault of the version's table.
        for (const GridRow& row : descriptor_->grids) {
            if (!Grid(row.name))
                throw EDescriptorKey(row.name);
        }
    }
    SetGridColumnTypes();
    InitParamControlList();
    InitGridColumnDictionary();
}

void TFrmBeyannameBase::FormShow()
{
    TBasisKovForm::FormShow();
    if (orgCaption_.isEmpty())
        orgCaption_ = GetCaption();
    SetFormCaption();
    SetupFamilyControls();
    ClearForm();
    SetupDonemTipi();
    FillIdariBilgiler();
    // A draft that cannot be read leaves no empty window behind, whose save would overwrite it.
    if (!Guarded([this] { LoadSavedFormData(); })) {
        Close();
        return;
    }
    pmKaydet.Item("mniFarkliSurumdeKaydet").setVisible(GetPrgParamBool("BEYANNAME", "SURUMSORULSUN"));
    UpdateButtons();
    pgcBeyanname.SetActivePage(tsGenelBilgiler);
    kept_ = FormDataBytes();
}

bool TFrmBeyannameBase::FormCloseQuery()
{
    if (!TBasisKovForm::FormCloseQuery())
        return false;
    // A filed declaration cannot be saved here, nor by a user without the family's right; Escape closes as well
    // as the window's button, so a question stands between a day's typing and its loss.
    if (kept_.isEmpty() || IsFiled(data_.State()) ||
        !HakVeTarihKilidiKontrol(GetMdlNo(), GetPrgNo(), Access::Add, {}, false))
        return true;
    CommitActiveControl();
    if (FormDataBytes() == kept_)
        return true;
    switch (MesajGoster(msg::DegisikliklerSaklansinMi, MessageKind::Question)) {
    case Answer::Yes:
        // As the toolbar's button saves, with the checks that a family makes there; a refusal keeps the window open.
        return Guarded([this] { tbbKaydet.Click(); }) && FormDataBytes() == kept_;
    case Answer::No: return true;
    default: return false;
    }
}

void TFrmBeyannameBase::FormActivate()
{
    TBasisKovForm::FormActivate();
    Session().SetModulNo(GetMdlNo());
    Session().SetProgramNo(GetPrgNo());
}

void TFrmBeyannameBase::PreviewKey(KeyStroke& key)
{
    TBasisKovForm::PreviewKey(key);
    RunLookupKeys(*this, key);
}

void TFrmBeyannameBase::SetFormCaption()
{
    SetCaption(data_.BeyannameNo + " - " + orgCaption_);
}

void TFrmBeyannameBase::SetupDonemTipi()
{
    Choices items;
    QStringList values;
    for (const DonemTipiSecenegi& kind : BeyannameTipiBilgisi(data_.BeyannameTipi).donemTipleri) {
        items << kind.caption.Text();
        values << QString::number(kind.value);
    }
    rdGrpDonemTipi.SetItems(items, values);
    rdGrpDonemTipi.SetItemIndex(0);
}

void TFrmBeyannameBase::FillIdariBilgiler()
{
    txtVdKod.SetText(data_.VergiDairesiNo);
    txtVDAd.SetText(data_.VergiDairesiAdi);
    rdGrpDonemTipi.SetValue(QString::number(data_.DonemTipi));
    txtAy.SetText(GetAyText(data_.BasAy));
    txtYil.SetText(QString::number(data_.BasYil));
}

void TFrmBeyannameBase::LoadSavedFormData()
{
    const std::optional<QByteArray> saved = engine_->GetFormSavedData();
    if (!saved || saved->isEmpty())
        return;
    const QJsonObject values = QJsonDocument::fromJson(*saved).object();
    // The grids first: a control may offer what their rows hold, as a choice of the partners of an annex.
    const QJsonObject rows = values[kGridDrafts].toObject();
    for (const auto& grid : grids_) {
        if (rows.contains(grid->Name()))
            RestoreGridDraft(grid->View(), rows[grid->Name()].toArray());
    }
    // The register's data are shown from the register, whatever a draft of an earlier build kept of them.
    SetFormKontrolVerisi(DraftExclusions(*this, unsaved_).Without(values));
    AfterLoad();
}

void TFrmBeyannameBase::UpdateButtons()
{
    // The web buttons are the gateway's, for the versions it takes.
    webActions_->UpdateEBeyanButtons();
}

// What the writers read.

QString TFrmBeyannameBase::GetSurum() const
{
    return data_.YeniSurum.isEmpty() ? data_.Surum : data_.YeniSurum;
}

QString TFrmBeyannameBase::GetOrginalCaption() const
{
    return orgCaption_.isEmpty() ? GetCaption() : orgCaption_;
}

Variant TFrmBeyannameBase::FieldValue(const QString& control) const
{
    const Control* found = Find<Control>(control);
    if (!found)
        return {};
    if (const auto* check = dynamic_cast<const TKovCheckBox*>(found))
        return check->Checked();
    if (const auto* radio = dynamic_cast<const TRadioGroup*>(found))
        return radio->Value().isEmpty() ? Variant(radio->ItemIndex()) : Variant(radio->Value());
    if (const auto* combo = dynamic_cast<const TKovComboBox*>(found))
        return combo->Value();
    return found->Text();
}

int TFrmBeyannameBase::GridRowCount(const QString& grid) const
{
    const TableView* view = Find<TableView>(grid);
    return view ? view->RecordCount() : 0;
}

Variant TFrmBeyannameBase::CellValue(const QString& grid, int row, const QString& column) const
{
    const TableView* view = Find<TableView>(grid);
    return view ? view->ValueAt(column, row) : Variant();
}

void TFrmBeyannameBase::SetCellValue(const QString& grid, int row, const QString& column, const Variant& value)
{
    if (TableView* view = Find<TableView>(grid); view && row >= 0 && row < view->RecordCount())
        view->SetValueAt(column, row, value);
}

QString TFrmBeyannameBase::FieldPlace(const QString& control) const
{
    const Control* found = Find<Control>(control);
    // The second of a pair of edits stands under the caption of the first.
    if (found && FieldCaption(*found).isEmpty() && control.endsWith(u"__2")) {
        if (const Control* first = Find<Control>(control.chopped(3) + kFirstOfPair))
            found = first;
    }
    return found ? tavelmor::FieldPlace(*found) : QString();
}

void TFrmBeyannameBase::FocusControl(const QString& control, int row)
{
    Control* found = Find<Control>(control);
    auto* widget = dynamic_cast<QWidget*>(found);
    if (!widget)
        return;
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(parent); page && page->PageControl())
            page->PageControl()->SetActivePage(*page);
    }
    if (auto* grid = dynamic_cast<TableView*>(widget); grid && row >= 0 && row < grid->RecordCount())
        grid->SetCurrentRecord(row);
    if (found->CanFocus())
        found->SetFocus();
}

void TFrmBeyannameBase::FocusCell(const QString& grid, int row, const QString& column)
{
    FocusControl(grid, row);
    if (auto* view = Find<TableView>(grid);
        view && row >= 0 && row < view->RecordCount() && view->FindColumn(column) >= 0)
        view->SetCurrentCell(column, row);
}

void TFrmBeyannameBase::RaiseBeyanErr(const Caption& message)
{
    MesajGoster(message, MessageKind::Error);
    Abort();
}

// Helpers of the families.

QString TFrmBeyannameBase::GetMukellefBilgi(const QString& column)
{
    if (!mukellef_)
        mukellef_ = SelectRow(kMukellefSql);
    return *mukellef_ ? (*mukellef_)[column].AsString() : QString();
}

void TFrmBeyannameBase::FillFromCompany(const QString& control)
{
    // Any capacity but the taxpayer's own, the heir's or the legal representative's alike, is the other preparer's.
    const bool diger = rgDuzenlemeHSV.ItemIndex() != 0;
    for (const CompanyDefault& field : kCompanyDefaults) {
        if (control != field.control)
            continue;
        Control& edit = *Find<Control>(control);
        if (edit.Text().isEmpty())
            edit.SetText(GetMukellefBilgi(diger && field.diger ? field.diger : field.mukellef));
        return;
    }
    for (const PhoneDefault& phone : kPhoneDefaults) {
        if (control != phone.numara && control != phone.alanKodu)
            continue;
        Control& area = *Find<Control>(phone.alanKodu);
        Control& number = *Find<Control>(phone.numara);
        const QString text = number.Text();
        if (text.size() >= kPhoneWithArea) {
            area.SetText(text.left(kAreaLength));
            number.SetText(text.mid(kAreaLength));
        } else if (text.isEmpty()) {
            const bool other = diger && phone.digerAlan;
            // The taxpayer's pair is the company's whole; the preparer's keeps an area code already there.
            if (area.Text().isEmpty() || !phone.digerAlan)
                area.SetText(GetMukellefBilgi(other ? phone.digerAlan : phone.mukellefAlan));
            number.SetText(GetMukellefBilgi(other ? phone.digerNumara : phone.mukellefNumara));
        }
        return;
    }
}

QString TFrmBeyannameBase::GetTanimParamAciklama(const QString& alanAdi) const
{
    return TBynParamTanimEngine().GetTanimParamAciklama(engine_->GetBeyannameNo(), alanAdi);
}

QString TFrmBeyannameBase::GetFloatValueForText(Decimal value) const
{
    // A user who does not show trailing zeros sees "1.234,5" for "1.234,50".
    const int places = GetNDSVal()[ndstTutar];
    return GetControlNDSOndalikTipi(this) == notSifirGosterme ? FormatTrimmed(value, places)
                                                              : FormatNumber(value, places);
}

QString TFrmBeyannameBase::FormatFloatText(const QString& text) const
{
    return text.isEmpty() ? text : GetFloatValueForText(SafeStrToFloat(text));
}

void TFrmBeyannameBase::KovEditExit(Control& edit) const
{
    edit.SetText(GetFloatValueForText(SafeStrToFloat(edit.Text())));
}

void TFrmBeyannameBase::AddUnsavedControl(const QString& name)
{
    if (!unsaved_.contains(name))
        unsaved_ << name;
    // Named on the window too, for whoever checks what its draft keeps without knowing the window's kind.
    setProperty("unsavedControls", unsaved_);
}

// The toolbar.

bool TFrmBeyannameBase::FocusToolbar()
{
    return CommitActiveControl();
}

bool TFrmBeyannameBase::MayWrite() const
{
    return BeyannameYetkisi(data_.BeyannameTipi, Access::Add);
}

QByteArray TFrmBeyannameBase::FormDataBytes() const
{
    QJsonObject values = GetFormKontrolVerisi(unsaved_);
    // The grids' rows are no control's value; they are kept beside the controls.
    QJsonObject rows;
    for (const auto& grid : grids_)
        rows[grid->Name()] = GridDraft(grid->View());
    if (!rows.isEmpty())
        values[kGridDrafts] = rows;
    return QJsonDocument(values).toJson(QJsonDocument::Compact);
}

void TFrmBeyannameBase::Kaydet()
{
    // A family that saves from its own handler leaves the active field first too.
    if (!FocusToolbar() || !MayWrite())
        return;
    if (IsFiled(data_.State())) {
        // What the authority holds cannot change here; it can only be taken back there.
        if (Ask(msg::GibdenSilinsinMi))
            webActions_->tbbGibSilClick();
        return;
    }
    const QByteArray saved = FormDataBytes();
    engine_->SaveFormData(saved);
    kept_ = saved;
    data_.Durum = int(TBeyannameDurum::bdKaydedildi);
    data_.YeniSurum.clear();
    MesajGoster(msg::KayitTamam, MessageKind::Information);
    UpdateButtons();
}

void TFrmBeyannameBase::FarkliKaydet()
{
    if (!FocusToolbar() || !MayWrite())
        return;
    const QByteArray saved = FormDataBytes();
    engine_->SaveAs(data_, saved);
    kept_ = saved;
    SetFormCaption();
    webActions_->NewDeclaration();
    MesajGoster(msg::FarkliKaydedildi.Format(data_.BeyannameNo), MessageKind::Information);
}

void TFrmBeyannameBase::FarkliSurumdeKaydet()
{
    if (!FocusToolbar() || !MayWrite())
        return;
    // Saved in another version, a sent return would lose the figures and the state that the authority holds, and
    // could then be moved and sent again: as a plain save, it can only be taken back there.
    if (IsFiled(data_.State())) {
        if (Ask(msg::GibdenSilinsinMi))
            webActions_->tbbGibSilClick();
        return;
    }
    const InputValues answer = ShowInputBox(
        {.Caption = msg::FarkliSurumdeKaydet, .Type = iInteger, .Prompt = msg::Surum, .InitialValue = data_.Surum});
    const QString surum = answer.isEmpty() ? QString() : answer.first().AsString().trimmed();
    if (surum.isEmpty())
        return;
    const QByteArray saved = FormDataBytes();
    engine_->SaveAsDifferentVersion(data_, saved, surum);
    kept_ = saved;
    MesajGoster(msg::KayitTamam, MessageKind::Information);
}

void TFrmBeyannameBase::XmlKaydet()
{
    if (!FocusToolbar())
        return;
    CreateXmlHazirla()->Process();
}

void TFrmBeyannameBase::ParametreKopyala()
{
    if (!FocusToolbar() || !MayWrite())
        return;
    const std::optional<ParameterCopyChoice> source =
        RequireService<IParameterCopyDialog>().Ask(*this, engine_->GetBeyannameNo(), data_.BeyannameTipi);
    if (!source)
        return;
    engine_->CopyParams(source->sirket, source->beyannameNo);
    MesajGoster(msg::KayitTamam, MessageKind::Information);
}

void TFrmBeyannameBase::FormuTemizle()
{
    if (!FocusToolbar())
        return;
    ClearControls(*this);
    // A grid of fixed rows, such as an income statement's lines, has them back with their values emptied.
    for (const auto& grid : grids_) {
        if (grid->HasFixedRows())
            grid->FillFixedRows();
    }
    AfterClear();
}

void TFrmBeyannameBase::AfterClear() {}

void TFrmBeyannameBase::AfterLoad() {}

void TFrmBeyannameBase::ClearControls(QWidget& container)
{
    for (QObject* child : container.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == &grpbxIdariBilgiler || widget == &pnlBottom ||
            dynamic_cast<TKovrelFormNavigator*>(widget))
            continue;
        if (auto* part = dynamic_cast<DeclarationWindowPart*>(widget))
            part->ClearPart();
        // A memo is an edit of several lines, and is emptied as one.
        if (auto* edit = dynamic_cast<TCustomEdit*>(widget))
            edit->SetText({});
        else if (auto* memo = dynamic_cast<TMemo*>(widget))
            memo->SetText({});
        else if (auto* check = dynamic_cast<TKovCheckBox*>(widget))
            check->SetChecked(false);
        else
            ClearControls(*widget);
    }
}

void TFrmBeyannameBase::TumVerileriGetir()
{
    if (!FocusToolbar() || webRun_->Running())
        return;
    RunScript(kOncesiScript);
    AskBeforeFetch();
    // The definitions are read once, and each period's balances once for all of them, on the run's thread; the
    // window is written only once all that has been read.
    auto prepared = std::make_shared<PreparedParameters>();
    const QString beyannameNo = engine_->GetBeyannameNo();
    btnIptal.SetVisible(true);
    webRun_->Start({
        .subject = {msg::TumVerileriGetir.Text()},
        .run =
            [this, prepared, beyannameNo] {
                webRun_->Progress(msg::DegerlerGetiriliyor.Text());
                // What the family reads for the fill, such as invoices, agrees with the balances of the parameters:
                // both are read as the books stood when the fill began.
                ReadOnOneSnapshot([&] {
                    *prepared = PrepareParameters(beyannameNo, [this] { webRun_->AbortIfStopped(); });
                    webRun_->AbortIfStopped();
                    PrepareFetch();
                });
            },
        .done = [] { return Caption(); },
        // What the family kept for the fill goes once the fill has been written, has failed or was stopped.
        .stoppedText =
            [this] {
                FetchEnded();
                return Caption(msg::DegerGetirmeDurduruldu);
            },
        .after =
            [this, prepared](bool worked) {
                if (worked)
                    Guarded([&] { ApplyFetched(std::move(*prepared)); });
                FetchEnded();
            },
        .ownFailureWords = true,
        .logged = false,
        .ended = [this] { btnIptal.SetVisible(false); },
    });
}

void TFrmBeyannameBase::AskBeforeFetch()
{
    for (const auto& part : fetchParts_)
        part->AskBeforeFetch();
}

void TFrmBeyannameBase::PrepareFetch()
{
    for (const auto& part : fetchParts_)
        part->PrepareFetch();
}

void TFrmBeyannameBase::FetchEnded()
{
    for (const auto& part : fetchParts_)
        part->FetchEnded();
}

void TFrmBeyannameBase::KeepFetchPart(std::unique_ptr<DeclarationFetchPart> part)
{
    fetchParts_.push_back(std::move(part));
}

bool TFrmBeyannameBase::RunGoing() const
{
    return webRun_->Running();
}

void TFrmBeyannameBase::WaitForRun()
{
    webRun_->WaitFor();
}

void TFrmBeyannameBase::ApplyFetched(PreparedParameters prepared)
{
    FieldParameterRun run(std::move(prepared));
    // The grids work out each written row, but their sums and the window's totals once, at the end; a definition
    // that reads the window's fields meanwhile sees them worked out.
    std::vector<std::unique_ptr<DeclarationGrid::SumsHold>> holds;
    for (const auto& grid : grids_)
        holds.push_back(std::make_unique<DeclarationGrid::SumsHold>(*grid));
    run.BeforeFormRead = [this] {
        for (const auto& grid : grids_)
            grid->SettleSums();
    };
    FetchAll();
    holds.clear();
    RunScript(kSonrasiScript);
}

void TFrmBeyannameBase::FetchAll()
{
    // The parts in the order of the window's tab stops; a part without one comes after them.
    const std::vector<QWidget*> stops = FocusStops(*this);
    std::vector<std::pair<qsizetype, DeclarationWindowPart*>> parts;
    for (QWidget* widget : findChildren<QWidget*>()) {
        auto* part = dynamic_cast<DeclarationWindowPart*>(widget);
        if (!part || grpbxIdariBilgiler.isAncestorOf(widget) || pnlBottom.isAncestorOf(widget))
            continue;
        const auto first = std::find_if(stops.begin(), stops.end(),
                                        [&](QWidget* stop) { return stop == widget || widget->isAncestorOf(stop); });
        parts.emplace_back(first - stops.begin(), part);
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, part] : parts) {
        try {
            part->FetchPartValue();
        } catch (const EKovrelWarning&) {
            // A parameter that stops the fetch, such as a statement the server refuses, is told with its field in
            // front of the user, who could not tell otherwise which of the window's parameters it was.
            Control* field = nullptr;
            if (const auto* buttons = dynamic_cast<TKovBeyannameParamSaveGetButtons*>(part))
                field = dynamic_cast<Control*>(buttons->OwnedControl());
            else if (const auto* grid = dynamic_cast<TKovBeyannameGridButtons*>(part))
                field = grid->OwnedGridView();
            if (field)
                FocusOnItsPage(*field);
            throw;
        }
    }
}

void TFrmBeyannameBase::RunScript(const QString& column)
{
    // Scripts are not built yet: a declaration that has one says so rather than fetch without it.
    if (!GetBeyannameBlobText(engine_->GetBeyannameNo(), column).trimmed().isEmpty())
        RaiseUnavailable(column == kOncesiScript ? msg::OncesiScript : msg::SonrasiScript);
}

} // namespace tavelmor
