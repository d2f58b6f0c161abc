/*
 * Shows one attachment of a record at a time and turns button presses, double clicks and dropped
 * files into moves, edits and opening. SetCode and SetTableType change the record and call Reload,
 * which fetches the list; MoveTo then clamps the index and Refresh redraws from attachments_ and
 * index_. An edit goes through EvrakSakla, and the number it returns leads Reload back to the same
 * attachment. When ManagedOutside is true, only the management button works, and adding a file
 * opens the document service instead of the dialog.
 */
#include "ui/attachments/attachment_panel.h"

#include "core/lib/desktop.h"
#include "core/lib/rights.h"
#include "core/session/host.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/widgets/guarded.h"
#include "ui/attachments/attachment_dialogs.h"
#include "ui/controls/buttons.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Aciklama{-201};
constexpr Message DosyaAdi{-787};
constexpr Message KayitSilinsinMi{-1398};
constexpr Message DosyaAcilamadi{-1482};
constexpr Message KayitTarihi{-1490};
constexpr Message Boyut{-1491};
constexpr Message DokumanServisi{-7316};
} // namespace msg

// The rows stand in the order of TKovImage::Button, because the constructor takes row `index` for
// the button of that number: row 4, btnEkle, becomes Insert. A new enumerator before buttonCount
// needs its row at the same place, or the loop reads a wrong row or runs past the end.
const struct {
    const char* name;
    Message hint;
    const char* icon;
} buttonLooks[] = {
    {"btnIlk", Message{-30}, "go-first"},           {"btnOnceki", Message{-31}, "go-previous"},
    {"btnSonraki", Message{-32}, "go-next"},        {"btnSon", Message{-33}, "go-last"},
    {"btnEkle", Message{-34}, "list-add"},          {"btnDegistir", Message{-541}, "document-edit"},
    {"btnSil", Message{-35}, "edit-delete"},        {"btnListe", Message{-117}, "view-list-details"},
    {"btnSigdir", Message{-1483}, "zoom-fit-best"}, {"btnAc", Message{-1277}, "document-open"},
    {"btnBilgi", Message{-189}, "documentinfo"},    {"btnYonetim", Message{-6049}, "folder-documents"},
};

// Values of the session's DokumanYonetimi. With any other value ManagedOutside is false, and the
// panel's own buttons are used.
enum DocumentMode { outsideProduct = 2, webService = 3 };

bool ManagedOutside()
{
    return Session().DokumanYonetimi == outsideProduct || Session().DokumanYonetimi == webService;
}

QString Description(const Attachment& attachment)
{
    const auto line = [](Message caption, const QString& value) { return QString(caption.Text() + " : " + value); };
    return QStringList{
        line(msg::Aciklama, attachment.Aciklama), line(msg::KayitTarihi, Variant(attachment.KayitTar).AsString()),
        line(msg::DosyaAdi, attachment.DosyaAdi), line(msg::Boyut, QString::number(attachment.BilgiBoyut) + " bytes")}
        .join(u'\n');
}

QIcon FileTypeIcon(const QString& fileName)
{
    // Goes by the extension alone, so the file need not exist on this machine. An unknown
    // extension still yields a valid general type, and the icon falls back from the exact type to
    // its generic one and then to the theme's "document-open".
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), ThemeIcon("document-open")));
}

} // namespace

/// An image, or the icon of a document.
class AttachmentPicture : public QWidget, public Control {
public:
    AttachmentPicture() : Control(this)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        SetTabStop(false);
    }

    QSize sizeHint() const override { return {WidthOfCharacters(*this, 24), 9 * fontMetrics().height()}; }

    QImage image;
    QIcon icon;
    bool stretched = false;
    std::function<void()> doubleClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setBrush(palette().base());
        painter.setPen(ThemeColor(Tone::Border));
        // One pixel less each way, because drawRect puts the right and bottom lines just outside
        // the given size, where they would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);

        constexpr QSize iconSize(48, 48);
        // Unstretched, an image keeps its own size, and one larger than the widget shows only its
        // middle. Stretched, it grows or shrinks to fit with its proportions kept: 400 x 200 in a
        // widget of 300 x 300 becomes 300 x 150.
        QRect place({}, image.isNull() ? iconSize
                                       : image.size().scaled(stretched ? size() : image.size(), Qt::KeepAspectRatio));
        place.moveCenter(rect().center());
        if (image.isNull())
            icon.paint(&painter, place);
        else
            painter.drawImage(place, image);
    }

    void mouseDoubleClickEvent(QMouseEvent*) override { Guarded(doubleClick); }
};

TKovImage::TKovImage(TTableType type)
    : record_{type}, info_(Add<TLabel>("EkBilgisi")), picture_(Add<AttachmentPicture>("EkResmi"))
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    for (int index = 0; index < buttonCount; ++index) {
        const auto& look = buttonLooks[index];
        const bool service = index == Manage && Session().DokumanYonetimi == webService;
        buttons_[index] =
            &Add<TKovSpeedButton>(look.name, service ? msg::DokumanServisi : look.hint, QString(look.icon));
        buttons_[index]->OnClick += [this, index] { Press(Button(index)); };
        bar->addWidget(buttons_[index]);
    }
    bar->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(&info_);
    column->addWidget(&picture_, 1);
    column->addLayout(bar);

    // SetDown is what makes these two toggles, even with false; without it Down() would stay false
    // however often they are clicked.
    buttons_[Stretch]->SetDown(false);
    buttons_[Describe]->SetDown(false);
    picture_.doubleClick = [this] { ToggleFullSize(); };
    setAcceptDrops(true);
    // The code is still empty here, so this draws an empty panel and disables the buttons without
    // a query. It must follow the loop that fills buttons_.
    Refresh();
}

void TKovImage::SetTableType(TTableType type)
{
    if (std::exchange(record_.type, type) != type)
        Reload();
}

void TKovImage::SetCode(const QString& code)
{
    // Stores the trimmed code and compares it with the previous one, so that setting the same code
    // again, with or without blanks around it, costs no query.
    if (std::exchange(record_.code, code.trimmed()) == code.trimmed())
        return;
    // Zero means that nothing has been previewed, so the first image of the new record counts as
    // new.
    lastPreview_ = 0;
    Reload();
}

void TKovImage::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    EnableButtons();
}

bool TKovImage::Founded() const
{
    return !attachments_.isEmpty();
}

QImage TKovImage::Picture() const
{
    return picture_.image;
}

void TKovImage::Reload(int number)
{
    attachments_.clear();
    if (!record_.code.isEmpty())
        attachments_ = ListAttachments(record_, JustImages);
    // The default number 0 selects the first attachment. So does a number missing from the list,
    // such as that of a document just stored while JustImages is set.
    const auto found = std::ranges::find(attachments_, number, &Attachment::KayitNo);
    MoveTo(found == attachments_.end() ? 0 : int(found - attachments_.begin()));
}

void TKovImage::MoveTo(int index)
{
    // With three attachments, 3 becomes 2 and -1 becomes 0. An empty list gives 0 as well, which
    // is no valid element, so Founded() must be checked before attachments_[index_] is used.
    index_ = std::max(0, std::min(index, int(attachments_.size()) - 1));
    Refresh();
}

void TKovImage::Refresh()
{
    EnableButtons();
    // The full-size cover shows the previous image. The QPointer is null once the cover has gone
    // by itself, and deleting null does nothing.
    delete fullSize_;
    picture_.image = {};
    picture_.icon = {};
    picture_.update();
    const QString description = Founded() ? Description(attachments_[index_]) : QString();
    info_.SetCaption(description);
    info_.SetVisible(Founded() && buttons_[Describe]->Down());
    // Converted, because a tooltip would take a description that contains tags for rich text.
    picture_.setToolTip(Founded() ? Qt::convertFromPlainText(description) : QString());
    if (!Founded()) {
        lastPreview_ = 0;
        return;
    }
    // A copy, because a handler of OnImagePreview that loads another record would replace
    // attachments_ while this one is in use.
    const Attachment current = attachments_[index_];
    // Documents are remembered too, so going from an image to a document and back announces the
    // image again.
    const bool isNew = std::exchange(lastPreview_, current.KayitNo) != current.KayitNo;
    picture_.icon = FileTypeIcon(current.DosyaAdi);
    if (!current.IsImage())
        return;
    // Content kept by a document service is not read here, and the icon stays in view. The icon
    // also remains when the bytes cannot be decoded, since fromData then gives a null image.
    if (!ManagedOutside() && current.EvrakGuid.isEmpty()) {
        const BusyCursor busy;
        picture_.image = QImage::fromData(current.Content());
    }
    if (isNew)
        OnImagePreview(current);
}

bool TKovImage::May(int right) const
{
    return !readOnly_ && !record_.code.isEmpty() &&
           (GetKullaniciProgramHakki(Session().GetModulNo(), Session().GetProgramNo()) & right);
}

void TKovImage::EnableButtons()
{
    const bool outside = ManagedOutside();
    // The comparison enables Manage alone when documents are managed outside, and all the others
    // but Manage when they are not. The three lines after the loop then narrow the editing buttons
    // by the user's rights.
    for (int index = 0; index < buttonCount; ++index)
        buttons_[index]->SetEnabled(!record_.code.isEmpty() && outside == (index == Manage));
    buttons_[Insert]->SetEnabled(!outside && May(rightAdd));
    buttons_[Modify]->SetEnabled(!outside && May(rightChange));
    buttons_[Delete]->SetEnabled(!outside && May(rightDelete));
}

void TKovImage::Press(Button button)
{
    // Moves may pass an index beyond either end, since MoveTo clamps it. EnableButtons does not
    // look at whether the list is empty, so the cases that use the current attachment check
    // Founded() themselves.
    switch (button) {
    case First: return MoveTo(0);
    case Prior: return MoveTo(index_ - 1);
    case Next: return MoveTo(index_ + 1);
    case Last: return MoveTo(int(attachments_.size()));
    case Insert: return AddFile({});
    case Modify:
        if (Founded() && May(rightChange)) {
            OnBeforeModify();
            Edit(attachments_[index_], {});
        }
        return;
    case Delete:
        if (Founded() && May(rightDelete) && Ask(msg::KayitSilinsinMi)) {
            DeleteAttachment(attachments_[index_].KayitNo);
            Reload();
        }
        return;
    case List:
        if (const auto chosen = Listele(attachments_))
            MoveTo(*chosen);
        return;
    case Stretch: picture_.stretched = buttons_[Stretch]->Down(); return picture_.update();
    case Open: return OpenCurrent();
    case Describe: return info_.SetVisible(Founded() && buttons_[Describe]->Down());
    default: return OpenManagement();
    }
}

void TKovImage::AddFile(const QString& file)
{
    if (!May(rightAdd))
        return;
    OnBeforeInsert();
    if (ManagedOutside())
        OpenManagement();
    else
        Edit({}, file);
}

void TKovImage::Edit(const Attachment& attachment, const QString& file)
{
    if (const auto stored = EvrakSakla(record_, attachment, file)) {
        // Changed content keeps its number, so without this reset Refresh would not announce the
        // new image.
        lastPreview_ = 0;
        Reload(*stored);
    }
}

void TKovImage::OpenCurrent()
{
    if (!Founded())
        return;
    const Attachment current = attachments_[index_];
    // Outside the try, so that a failure to read or write the content keeps its own message; only
    // a failed launch is told as DosyaAcilamadi, and then OnOpenContent does not run.
    const QString file = current.SaveForOpening();
    try {
        if (IsDesktopWebStyle())
            SendWebActionData({webActionDownload, file});
        else
            ShellCalistir("open", file);
    } catch (const EKovrelWarning&) {
        return Tell(msg::DosyaAcilamadi);
    }
    OnOpenContent(current);
}

void TKovImage::OpenManagement()
{
    if (RequireService<DocumentManagement>().Open(record_, Founded() ? attachments_[index_].EvrakGuid : QString()))
        Reload();
}

void TKovImage::ToggleFullSize()
{
    if (picture_.image.isNull() || !parentWidget())
        return;
    fullSize_ = new AttachmentPicture;
    fullSize_->image = picture_.image;
    fullSize_->stretched = true;
    // Deleted later, because this function runs inside the cover's own mouse event and belongs to
    // the cover.
    fullSize_->doubleClick = [cover = fullSize_] { cover->deleteLater(); };
    fullSize_->setParent(parentWidget());
    fullSize_->setGeometry(parentWidget()->rect());
    fullSize_->show();
}

void TKovImage::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && May(rightAdd))
        event->acceptProposedAction();
}

void TKovImage::dropEvent(QDropEvent* event)
{
    // Later, so that the program that the files come from is not kept waiting by the dialogs.
    RunLater(this, [this, urls = event->mimeData()->urls()] {
        // The addresses were copied into the capture, because the event and its data are gone by
        // now. Files are added one after another, and anything that is not a local file is
        // skipped.
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                AddFile(url.toLocalFile());
        }
    });
    event->acceptProposedAction();
}

} // namespace tavelmor
