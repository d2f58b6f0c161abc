#include "ui/forms/base_form_state.h"

#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_extensions.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message VeritabaniAracCubugu{-4};
constexpr Message KullaniciIslemleri{-16};
constexpr Message YevmiyeFisi{-1352};
constexpr Message BasimBilgileri{-1968};
constexpr Message BetikTasarimi{-2443};
constexpr Message FormTasarimi{-2444};
constexpr Message EtiketSihirbazi{-6133};
constexpr Message OrtakIslemTipi{-7228};
constexpr Message KasaSecimi{83, nmKasa};
} // namespace msg

constexpr int voucherEntryProgram = 4;
const char* const inHouseCustomer = "64085";

QString TransactionTypeCaption(const TBasisKovForm& window, const TBasGFrmDM& module)
{
    const QString code = module.OrtakRefKod.isEmpty() ? window.FormData().GetData(formdata::OrtakIslemTipi).AsString()
                                                      : module.OrtakRefKod;
    return code.isEmpty() ? msg::OrtakIslemTipi.Text() : QString("%1 (%2)").arg(msg::OrtakIslemTipi.Text(), code);
}

} // namespace

QMenu& TBasisKovForm::WindowMenu()
{
    if (!state_->windowMenu) {
        state_->windowMenu = new QMenu(this);
        OnSignal(state_->windowMenu, &QMenu::aboutToShow, [this] { state_->FillWindowMenu(); });
    }
    state_->FillWindowMenu();
    return *state_->windowMenu;
}

void TBasisKovForm::State::FillWindowMenu()
{
    // An entry is made once and then kept up to date, since one of them may be running.
    const auto entry = [this](const char* name, bool offered, const Caption& caption, std::function<void()> run) {
        auto* action = windowMenu->findChild<QAction*>(name);
        if (!action) {
            // Each entry stands apart from the others.
            windowMenu->addSeparator()->setObjectName(QString(name) + "Cizgi");
            action = windowMenu->addAction(QString());
            action->setObjectName(name);
            OnSignal(action, &QAction::triggered, std::move(run));
        }
        windowMenu->findChild<QAction*>(QString(name) + "Cizgi")->setVisible(offered);
        action->setVisible(offered);
        if (offered)
            action->setText(caption.Text());
        return action;
    };
    const auto command = [this](FormCommand which) {
        return [this, which] { FormCommandHandler::Run(which, window); };
    };

    TBasGFrmDM* module = window.GetMainForm();
    if (!module || !HasSession())
        return;
    const TBasisClass& session = Session();
    const int product = session.GetUrunTipi();
    auto* document = dynamic_cast<IIntegration*>(&window);

    QAction* bar = entry("mnDbNavigator", navigator, msg::VeritabaniAracCubugu, [this] {
        navigatorWanted = !navigatorWanted;
        UpdateNavigator();
    });
    bar->setCheckable(true);
    bar->setChecked(NavigatorShown());
    bar->setEnabled(navigatorEnabled);

    entry("mnFormDesigner",
          session.FormBazliGuvenlik && session.GetAdminKullanici() && data.GetData(formdata::NFDUygulanacak).AsBool(),
          msg::FormTasarimi, command(FormCommand::FormDesigner));
    entry("mnScriptDesigner", session.ScriptDesignSystem() && data.GetData(formdata::ScriptUygulanacak).AsBool(),
          msg::BetikTasarimi, command(FormCommand::ScriptDesigner));
    entry("mnYevmiye",
          document && session.EntegreFisKoruma &&
              RightsRefusal(nmTavelmor, voucherEntryProgram, Access::Query).isEmpty(),
          msg::YevmiyeFisi, [document] { RequireService<IntegratedDocuments>().EntegreFisAc(*document); });
    entry("mnKasa", module->KovrelModul() == nmKasa, msg::KasaSecimi, command(FormCommand::CashDesk));
    entry("mnOrtakIslemTipi", product == ptCommercial && session.OtomatikIslemTipi,
          TransactionTypeCaption(window, *module), [this] { window.ChooseReferenceCode(); });
    entry("mnDovizRehberi", product == ptCommercial || product == ptPayroll, "Döviz Rehberi",
          [this] { window.RehberValueYaz(FormCommandHandler::Run(FormCommand::CurrencyLookup, window)); });
    entry("mnBasimBilgileri", product < ptBusiness && IsVersionAtLeast(3, 0, 6), msg::BasimBilgileri,
          command(FormCommand::PrintList))
        ->setEnabled(window.BasimListesi().has_value());
    entry("mnEtiket", true, msg::EtiketSihirbazi, command(FormCommand::WindowTags));
    entry("mnShowUnitname", session.MusteriNumarasi == inHouseCustomer, "ShowUnitname", [this] {
        Tell(QString("%1\n%2 %3").arg(window.ClassName()).arg(Session().GetModulNo()).arg(Session().GetProgramNo()));
    });
}

void TBasisKovForm::ChooseReferenceCode()
{
    const QString code = FormCommandHandler::Run(FormCommand::ReferenceCodeLookup, *this);
    if (TBasGFrmDM* module = GetMainForm())
        module->OrtakRefKod = code;
}

void TBasisKovForm::SetPopupMenu(TPopupMenu* menu)
{
    state_->popupMenu = menu;
}

void TBasisKovForm::BuildUserOperationsMenu(bool attach, const QString& items)
{
    if (!FormData().GetData(formdata::SupportCustomMenu).AsBool())
        return;
    ClearCustomMenu();
    const QStringList lines = items.trimmed().split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;

    TPopupMenu& root = Add<TPopupMenu>("mnKullaniciIslemleri");
    state_->userOperations = &root;
    root.setTitle(msg::KullaniciIslemleri.Text());
    for (const QString& line : lines)
        root.AddItem({line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed()});
    if (attach)
        return;
    if (!state_->popupMenu)
        state_->popupMenu = state_->customMenu = &Add<TPopupMenu>("pmCustomPerForm");
    state_->popupMenu->addMenu(&root);
}

void TBasisKovForm::ClearCustomMenu()
{
    if (!FormData().GetData(formdata::SupportCustomMenu).AsBool())
        return;
    if (auto* root = static_cast<TPopupMenu*>(state_->userOperations.data()))
        root->Clear();
    delete state_->userOperations;
    delete state_->customMenu;
}

} // namespace tavelmor
