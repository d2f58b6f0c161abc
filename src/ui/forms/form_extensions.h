#pragma once

// How services that live in files of their own take part in every window. Each registers at namespace scope:
//
//     const FormCommandHandler tags(FormCommand::RecordTags, [](TBasisKovForm& window) { ShowTagEditor(window); });
//     const FormListener scripts(FormStage::Created, [](TBasisKovForm& window) { AttachScripts(window); });

#include <QString>

#include <functional>

namespace tavelmor {

class TBasisKovForm;

enum class FormStage {
    Created, ///< After `FormCreate`.
    Shown,   ///< After `FormShow`, before the window is visible.
    Ready,
    Closed,
    Destroying, ///< Only the base of the window is left, with its components.
};

/// Hears of one stage of every window while it lives.
class FormListener {
public:
    FormListener(FormStage stage, std::function<void(TBasisKovForm&)> listener);
    ~FormListener();
    FormListener(const FormListener&) = delete;
    FormListener& operator=(const FormListener&) = delete;

    static void Tell(FormStage stage, TBasisKovForm& window);

private:
    FormStage stage_;
    std::function<void(TBasisKovForm&)> listener_;
};

/// What a key, a navigator button or an entry of the window menu asks for.
enum class FormCommand {
    // Navigator buttons. Tags, link and lock are asked only for a record with a key.
    RecordLog,
    RecordTags,
    RecordLink,
    RecordLock,
    DataImport, ///< The argument is the file, or empty.
    Visuals,

    // The window menu.
    FormDesigner,
    ApplyFormDesign, ///< For a user who may not design: when the window is first shown.
    ScriptDesigner,
    CashDesk,
    WindowTags,
    PrintList, ///< For a window that answers `BasimListesi`.

    // Keys.
    SmartCode,     ///< Ctrl+J
    MasterCard,    ///< Ctrl+K; the argument is the active control's text.
    RecordDetail,  ///< Ctrl+F2
    BarcodeReader, ///< Ctrl+Alt+K
    TestFile,      ///< Ctrl+Shift+F12

    // Lookups, which return the chosen value, or nothing.
    AccountLookup,       ///< F2
    SubCodeLookup,       ///< Ctrl+B; the argument is the active control's text.
    ReferenceCodeLookup, ///< Ctrl+R, and the window menu.
    CurrencyLookup,      ///< The window menu.
    /// Ctrl+0 to Ctrl+9; the argument is the digit. The lookup button of a user-defined field adds "&" and the page to
    /// open, which its lookup names.
    SpecialLookup,
};

/// Carries out one command for every window while it lives. The newest handler of a command wins.
class FormCommandHandler {
public:
    using Handler = std::function<QString(TBasisKovForm&, const QString& argument)>;

    FormCommandHandler(FormCommand command, Handler handler);
    FormCommandHandler(FormCommand command, std::function<void(TBasisKovForm&)> handler);
    ~FormCommandHandler();
    FormCommandHandler(const FormCommandHandler&) = delete;
    FormCommandHandler& operator=(const FormCommandHandler&) = delete;

    static bool Exists(FormCommand command);
    /// Without a handler it raises that the function is unavailable.
    static QString Run(FormCommand command, TBasisKovForm& window, const QString& argument = {});

private:
    static const FormCommandHandler* Find(FormCommand command);

    FormCommand command_;
    Handler handler_;
};

/// A window whose document is posted to accounting derives from this too.
class IIntegration {
public:
    virtual ~IIntegration() = default;
    /// The integration key of the document on screen.
    virtual QString GetEntegRefKey() = 0;
    /// Makes the window read-only, or editable again.
    virtual void SetEntegreKilit(bool locked) = 0;
    /// The voucher is printed after posting where the window wants that, unless this document forbids it.
    virtual bool FisBasilabilirMi() = 0;
    virtual bool FisBasimiKapaliMi() = 0;
};

/// What the ledger knows about such documents; supplied with `Provide`.
struct IntegratedDocuments {
    static constexpr const char* kServiceName = "Muhasebe entegrasyonu";
    virtual ~IntegratedDocuments() = default;
    /// The document's voucher lies in a closed e-ledger period or under a date lock.
    virtual bool EntegreBelgeKilitliMi(IIntegration& document) = 0;
    /// Opens the document's voucher.
    virtual void EntegreFisAc(IIntegration& document) = 0;
};

/// A parameter window derives from this too; it has no navigator bar.
class IKovrelParamNotification {
public:
    virtual ~IKovrelParamNotification() = default;
};

} // namespace tavelmor
