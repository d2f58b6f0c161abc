#include "ledger/imports/text_import_form.h"

#include "core/db/internal_log.h"
#include "ledger/imports/fixed_width_file.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemBasladi{454};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message DosyaYok{1601};
constexpr Message TamYolGerekli{1606};
constexpr Message AktarilsinMi{1703};
constexpr Message DosyaBos{1704};
constexpr Message IlkSatirYanlis{1705};
constexpr Message SatirSayisiTutmuyor{1706};
constexpr Message SatirSayisiCokFazla{1707};
constexpr Message HataliSatirlarVar{1716};
constexpr Message HatalarDosyada{1717};
constexpr Message AktarimDurduruldu{1719};
constexpr Message IslemDurduruldu{1720};
} // namespace msg

constexpr int kFirstDetailLine = 3;

void Log(Message stage, const QString& importName)
{
    WriteInternalLog("Tavelmor", stage.Text() + " " + importName);
}

} // namespace

TTextImportForm::TTextImportForm(const ProgramContext& context, FileKind kind)
    : TKovForm(context), kind_(std::move(kind))
{
    NRSablon.OnClick += [this] { ChooseFile(); };
    Okbtn.OnClick += [this] { OkbtnClick(); };
    Iptbtn.OnClick += [this] { CancelClick(); };
    Okbtn.setDefault(true);
    worker_.OnWork += [this] {
        try {
            work_();
        } catch (...) {
            failure_ = std::current_exception();
        }
    };
    worker_.OnWorkComplete += [this](bool) { Finish(); };
}

void TTextImportForm::LayOut(LayoutItems fields)
{
    Column{Field{"Dosya Adı", Sablon, NRSablon}}.AttachTo(*this);
    Column(std::move(fields)).AttachTo(*this);
    Column{Buttons{Okbtn, Iptbtn}, StatusBar}.AttachTo(*this);
}

void TTextImportForm::ChooseFile()
{
    const QString chosen =
        AskOpenFile({.Filter = "Metin Belgeleri (*.txt)|*.txt|Tüm Dosyalar (*.*)|*.*", .FileName = Sablon.Text()});
    if (!chosen.isEmpty())
        Sablon.SetText(chosen);
}

bool TTextImportForm::CheckFileName()
{
    // A name that does not start at the root would be read from wherever the program happens to run.
    const QString name = Sablon.Text().trimmed();
    const auto refuse = [this](Message message) {
        Tell(message);
        Sablon.SetFocus();
        return false;
    };
    if (!QFileInfo(name).isAbsolute())
        return refuse(msg::TamYolGerekli);
    if (!QFileInfo(name).isFile())
        return refuse(msg::DosyaYok);
    return true;
}

std::optional<QStringList> TTextImportForm::LoadFile()
{
    if (MesajGoster(msg::AktarilsinMi, MessageKind::Question) != Answer::Yes)
        return std::nullopt;
    const QStringList lines = ReadFixedWidthFile(Sablon.Text().trimmed());
    const auto refuse = [this](const Caption& message) -> std::optional<QStringList> {
        Tell(message);
        Sablon.SetFocus();
        return std::nullopt;
    };
    if (lines.isEmpty())
        return refuse(msg::DosyaBos);
    if (AsciiUpper(lines[0].trimmed()) != kind_.keyword)
        return refuse(msg::IlkSatirYanlis.Format(kind_.keyword));
    bool isNumber = false;
    const int count = lines.value(2).trimmed().toInt(&isNumber);
    if (!isNumber || count <= 0 || count != lines.size() - kFirstDetailLine)
        return refuse(msg::SatirSayisiTutmuyor);
    if (kind_.lineLimit && count >= *kind_.lineLimit)
        return refuse(msg::SatirSayisiCokFazla);
    return lines;
}

void TTextImportForm::Run(const QString& importName, std::function<void()> work, std::function<void()> done)
{
    fileName_ = Sablon.Text().trimmed();
    importName_ = importName;
    work_ = std::move(work);
    done_ = std::move(done);
    failure_ = nullptr;
    Okbtn.SetEnabled(false);
    setProperty("busy", true);
    Log(msg::IslemBasladi, importName_);
    worker_.Execute();
}

void TTextImportForm::CancelClick()
{
    if (worker_.IsWorking())
        worker_.Stop();
    else
        Close(ModalResult::Cancel);
}

void TTextImportForm::StopIfCancelled()
{
    worker_.AbortIfCancelled();
}

Caption TTextImportForm::CancelledMessage() const
{
    return msg::AktarimDurduruldu;
}

void TTextImportForm::Finish()
{
    Okbtn.SetEnabled(true);
    {
        const QMutexLocker lock(&progressLock_);
        progress_.clear();
    }
    StatusBar.SetText({});
    setProperty("busy", false);
    work_ = {};
    const std::function<void()> done = std::exchange(done_, {});
    const bool close = worker_.TakeCloseRequest();
    if (const std::exception_ptr failure = std::exchange(failure_, nullptr)) {
        if (worker_.EndedByStop(failure)) {
            Log(msg::IslemDurduruldu, importName_);
            Tell(CancelledMessage());
        } else {
            Log(msg::IslemTamamlanamadi, importName_);
            HandleException(failure);
        }
        if (close)
            Close(ModalResult::Cancel);
        return;
    }
    Log(msg::IslemTamamlandi, importName_);
    Tell(msg::IslemTamamlandi);
    if (done)
        done();
    else if (close)
        Close(ModalResult::Cancel);
}

bool TTextImportForm::FormCloseQuery()
{
    // Closing stops the run; the window goes once the run has ended, which takes a moment.
    return worker_.MayClose() && TKovForm::FormCloseQuery();
}

void TTextImportForm::FormClose()
{
    worker_.StopAndWait();
    TKovForm::FormClose();
}

void TTextImportForm::Progress(const QString& text)
{
    {
        const QMutexLocker lock(&progressLock_);
        progress_ = text;
    }
    if (QThread::currentThread() == thread()) {
        ShowProgress();
        return;
    }
    // One call waits at a time; the work goes on meanwhile, and the call shows whatever text is the last by then.
    if (!progressPosted_.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { ShowProgress(); }, Qt::QueuedConnection);
}

void TTextImportForm::ShowProgress()
{
    progressPosted_ = false;
    QString text;
    {
        const QMutexLocker lock(&progressLock_);
        text = progress_;
    }
    StatusBar.SetText(text);
}

void TTextImportForm::RaiseErrors(const QStringList& errors) const
{
    const QString folder = ErrorFileFolder(fileName_);
    WriteTextFile(folder + kind_.errorFile, errors.join(u'\n') + u'\n');
    RaiseWarning(
        Caption(msg::HataliSatirlarVar.Text() + " " + folder + " " + msg::HatalarDosyada.Format(kind_.errorFile).Text(),
                msg::HataliSatirlarVar));
}

} // namespace tavelmor
