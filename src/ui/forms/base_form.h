#pragma once

#include "platform/event.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "platform/widgets/component.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/modal_result.h"

#include "ui/forms/navigator.h"
#include "ui/forms/program_context.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace tavelmor {

class TBasGFrmDM;
class TDataSet;
class TDataSource;
class TKovFormData;
class TKovrelFormNavigator;
class TPopupMenu;
class TXQuery;

/// The key of a window's current record, a text per key field.
using TLogLinkDataArray = QStringList;

/// The print designs of a window's documents.
struct PrintDesigns {
    int DizaynTipi = 0;
    QString DizaynKey;
};

/// A table whose rows carry tags, and the view through which reports read it.
struct TagTableView {
    QString TableName;
    QString ViewName;
};

/// The root of every window. Most derive from `TFormChild` or `TKovForm`; see docs/guide/windows.md.
///
/// A window lives through: constructor, `FormCreate`, `FormShow`, `FormActivate`, `DoFormReady`, any number of
/// `FormDeactivate` and `FormActivate`, `FormCloseQuery`, `FormClose`. Main thread only.
class TBasisKovForm : public QWidget, public ComponentOwner, public FocusScope {
public:
    explicit TBasisKovForm(const ProgramContext& context = {});
    ~TBasisKovForm() override;

    /// The window that the user works in: the topmost modal one, else the one activated last. May be null.
    static TBasisKovForm* Active();

    // Who it is.

    /// With the session's numbers in place of -1.
    const ProgramContext& Context() const;
    /// The context for a window of the same program that goes with this one.
    ProgramContext OwnedContext();
    int KovMdlNo() const;
    int KovPrgNo() const;
    /// Makes the window's numbers the session's. Activation does this by itself.
    void SetLocalMPNoToGlobal() const;
    QString ClassName() const;
    QString GetCaption() const;
    void SetCaption(const Caption& caption);
    /// The main data module; null when the module has none.
    TBasGFrmDM* GetMainForm() const;
    /// The window was opened to run a report draft unattended, and stays out of sight.
    bool IsRaporModu() const;

    // Showing and closing.

    /// Shows the window among the host's; it is ready when this returns. `OpenWindow` makes and shows one.
    void Show();
    /// Shows the window until it is closed: `if (TSoruForm(...).ShowModal() == ModalResult::Ok)`.
    ModalResult ShowModal();
    /// False when the window refused. In a modal window `result` is what `ShowModal` returns.
    bool Close(ModalResult result = ModalResult::Cancel);
    /// What the window is being closed with, or was.
    ModalResult Result() const;
    /// Whether Shift was held when the window began to close.
    bool ShiftPressed() const;
    bool Showing() const;
    bool IsModal() const;
    bool KovFormIsReady() const;
    /// A window made with `new` then deletes itself after closing, and goes with its owner.
    void SetFreeOnClose(bool free);
    /// A part of the window with a say in its closing, such as a run that closing stops: `mayClose` is asked before
    /// `FormCloseQuery`, and `closing` is called before `FormClose`. Both live as long as the window.
    void AddCloseGuard(std::function<bool()> mayClose, std::function<void()> closing);
    /// The host calls this when the window has become its active one.
    void Activate();
    void BringToFront();
    /// Runs the creation step, once. Showing does it; call it to work with a window before that.
    void AfterConstruction();
    /// The least size at first opening, in characters and lines, for a window that holds a grid or a list.
    void SetDesignedSize(int characters, int lines);
    /// On by default: place and size are kept per user.
    void SetCanDoSaveFormLayout(bool save);

    /// Runs `call` from the event loop. A second call before that replaces the first.
    void CallLater(std::function<void()> call);
    /// Focuses the control from the event loop.
    void KovFormFocus(Control& control);

    // Data.

    /// A query that belongs to the window, so that it asks before deleting and opens ready for a new row.
    TXQuery& AddQuery(const QString& name, const QString& table = {}, const QStringList& keyFields = {});
    TDataSource& AddDataSource(const QString& name, TDataSet& dataSet);
    /// From now on, whenever the window is active, the navigator and its keys work on this source's query.
    void BindNavigator(TDataSource& source, NavigatorUse use = NavigatorUse::Full);
    /// The same for a window that does the work itself, in `KovDSMes`.
    void BindNavigator(const ButtonPattern& buttons);
    void UnbindNavigator();
    /// A navigator button or key was pressed, and the bound query, if any, has done its part.
    virtual void KovDSMes(TKovDS operation);
    /// The window's own navigator bar; null when it has none.
    TKovrelFormNavigator* FormNavigator() const;
    /// Shows the bar, unless the user has hidden it. Binding a query does this.
    void SetEnableDbNavigationMenu(bool enable);

    // Menus.

    /// The commands that every window offers.
    QMenu& WindowMenu();
    /// What a right click on the window's background opens.
    void SetPopupMenu(TPopupMenu* menu);
    /// Makes a script's items from lines of "name=caption"; with `attach` the script places the menu itself.
    void BuildUserOperationsMenu(bool attach, const QString& items);
    void ClearCustomMenu();
    /// Lets the user choose the reference code that all windows share.
    void ChooseReferenceCode();

    // The window as links, imports and scripts see it.

    TKovFormData& FormData() const;
    bool ImportDataFlag() const;
    /// While it is set the window cannot be closed, and a value that a control refuses raises.
    void SetImportDataFlag(bool importing);
    bool EnableDragDropExcelImport() const;
    /// Enables the navigator's import button and takes dropped files; both go to `DataImportWizardShow`.
    void SetEnableDragDropExcelImport(bool enable);
    /// Fills controls as the user would, from {"Controls": [{"Name", "Value", "PropName"}]}.
    virtual void SetControlValues(const QString& json, bool keepFocusOnEmpty);
    /// `SetControlValues`, then `DoFormLinkApplied`.
    void ApplyLink(const QString& json);
    bool isOnAfterLinkExecute() const;
    /// The values of the window's controls by name, and their way back.
    QJsonObject GetFormKontrolVerisi(const QStringList& excluded = {}) const;
    void SetFormKontrolVerisi(const QJsonObject& values);
    virtual Variant GetData(int key);
    virtual void SetData(int key, const Variant& value);
    /// The name under which the window's settings are kept: its class.
    virtual QString GetSettingsName() const;
    /// Takes what a lookup returned: into the active control.
    virtual void RehberValueYaz(const QString& value);

    // What a window tells the services around it.

    /// The key of the current record; one empty text when there is none.
    virtual TLogLinkDataArray GetLogKeyData();
    /// Whether that key may be tagged and locked.
    virtual bool ValidateLogKeyData();
    /// Marks the caption of a locked document, and tells whether the user may change the lock.
    virtual bool CheckLockBtnEnable();
    void ChangeCaptionForLock(bool locked);
    virtual QList<TagTableView> LoadHashTagViews();
    virtual std::optional<PrintDesigns> BasimListesi();
    virtual bool CanRunScript();
    /// Opens the import of a file; an empty name lets the user choose.
    virtual void DataImportWizardShow(const QString& fileName);
    virtual void DoPluginNotify(int eventType, const QJsonObject& data = {});

    /// For listeners outside the window; the window itself overrides the functions below.
    Event<> OnKovFormIsReady, OnClosed;

    QSize sizeHint() const override;

protected:
    /// After the constructors have run, so virtual functions work.
    virtual void FormCreate();
    virtual void FormShow();
    /// Visible and focused. An override calls this one.
    virtual void DoFormReady();
    virtual void FormActivate();
    virtual void FormDeactivate();
    virtual bool FormCloseQuery();
    /// May still refuse, by raising.
    virtual void FormClose();
    /// Sees every key first; setting `Handled` keeps it from the shortcuts and from the control.
    virtual void FormKeyDown(KeyStroke& key);
    /// A link has filled the window; `values` are its "name=value" pairs. An override calls this one.
    virtual void DoFormLinkApplied(const QStringList& values);
    virtual bool HasFormNavigator() const;

    void PreviewKey(KeyStroke& key) override;
    bool EnterMovesOn() const override;
    bool event(QEvent* event) override;

private:
    friend class TBasGFrmDM;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavelmor
