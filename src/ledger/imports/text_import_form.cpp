/*
 * Takes a fixed-width text file from the choice of its name to a background import. A derived
 * window calls `CheckFileName`, then `LoadFile`, then `Run`; the work given to `Run` reports back
 * through `Progress` and `StopIfCancelled`. `Run` keeps the path in `fileName_`, from which
 * `RaiseErrors` places the error file, so `RaiseErrors` belongs inside a run. The lines handed on
 * still include the three heading lines, so an index plus 1 is the line's number in the file.
 */
#include "ledger/imports/text_import_form.h"

#include "ledger/imports/fixed_width_file.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"

#include <QFileInfo>

namespace tavelmor {

namespace {

namespace msg {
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
} // namespace msg

// Counted from 0, so it is also the number of heading lines: a file of 10 lines must say 7 in its
// third.
constexpr int kFirstDetailLine = 3;

} // namespace

TTextImportForm::TTextImportForm(const ProgramContext& context, FileKind kind)
    : TKovForm(context), kind_(std::move(kind))
{
    NRSablon.OnClick += [this] { ChooseFile(); };
    Okbtn.OnClick += [this] { OkbtnClick(); };
    Iptbtn.OnClick += [this] { CancelClick(); };
    Okbtn.setDefault(true);
}

void TTextImportForm::LayOut(LayoutItems fields)
{
    LayoutItems items{Field{"Dosya Adı", Sablon, NRSablon}};
    items.insert(items.end(), fields.begin(), fields.end());
    items.push_back(Buttons{Okbtn, Iptbtn});
    items.push_back(StatusBar);
    Form(std::move(items)).AttachTo(*this);
}

void TTextImportForm::ChooseFile()
{
    const QString chosen =
        AskOpenFile({.Filter = "Metin Belgeleri (*.txt)|*.txt|Tüm Dosyalar (*.*)|*.*", .FileName = Sablon.Text()});
    // An empty answer leaves the name that was there before.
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
    // An empty name is not absolute either and is refused here.
    if (!QFileInfo(name).isAbsolute())
        return refuse(msg::TamYolGerekli);
    // A folder exists but is no file, so it is refused too.
    if (!QFileInfo(name).isFile())
        return refuse(msg::DosyaYok);
    return true;
}

std::optional<QStringList> TTextImportForm::LoadFile()
{
    if (MesajGoster(msg::AktarilsinMi, MessageKind::Question) != Answer::Yes)
        return std::nullopt;
    // Trimmed as in `CheckFileName`, so that the name checked is the name read. A file that cannot
    // be read raises here and does not reach `refuse`.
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
    // With fewer than three lines `value` gives an empty text, which is no number and is refused
    // below.
    const int count = lines.value(2).trimmed().toInt(&isNumber);
    // A count of 0 is refused even when it matches, so callers get at least one detail line. Blank
    // lines at the end were dropped by the reader and do not upset the count.
    if (!isNumber || count <= 0 || count != lines.size() - kFirstDetailLine)
        return refuse(msg::SatirSayisiTutmuyor);
    if (kind_.lineLimit && count >= *kind_.lineLimit)
        return refuse(msg::SatirSayisiCokFazla);
    return lines;
}

void TTextImportForm::Run(const QString& importName, std::function<void()> work, std::function<void()> done)
{
    fileName_ = Sablon.Text().trimmed();
    // Off until `ended`, so that the button cannot start a second run that changes `fileName_`
    // under the first.
    Okbtn.SetEnabled(false);
    run_.Start({.run = std::move(work),
                .stoppedText = [this] { return CancelledMessage(); },
                .after =
                    [done = std::move(done)](bool worked) {
                        if (worked && done)
                            done();
                    },
                .ownFailureWords = true,
                .logLine = [importName](Message stage) { return stage.Text() + " " + importName; },
                .ended = [this] { Okbtn.SetEnabled(true); }});
}

void TTextImportForm::CancelClick()
{
    run_.StopOrClose();
}

void TTextImportForm::StopIfCancelled()
{
    run_.AbortIfStopped();
}

Caption TTextImportForm::CancelledMessage() const
{
    return msg::AktarimDurduruldu;
}

void TTextImportForm::Progress(const QString& text)
{
    run_.Progress(text);
}

void TTextImportForm::RaiseErrors(const QStringList& errors) const
{
    // The folder and name may differ from those asked for, so the message takes both from the
    // returned path.
    const QFileInfo written(WriteErrorFile(fileName_, kind_.errorFile, errors.join(u'\n') + u'\n'));
    RaiseWarning(Caption(msg::HataliSatirlarVar.Text() + " " + written.absolutePath() + "/ " +
                             msg::HatalarDosyada.Format(written.fileName()).Text(),
                         msg::HataliSatirlarVar));
}

} // namespace tavelmor
