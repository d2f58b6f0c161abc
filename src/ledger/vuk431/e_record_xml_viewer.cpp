#include "ledger/vuk431/e_record_xml_viewer.h"

#include "ledger/vuk431/xml_preview.h"

#include "core/lib/environment.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/pages.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"
#include "ui/services/window_run.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message XmlBasiGosteriliyor{13795};
constexpr Message XmlSayfasiGosterilemedi{13796};
} // namespace msg

/// The most of the parts' files that the pages are given together, of which a year's sales make some 85 MB: a page of
/// a megabyte of text takes its page process some 130 MB (the engine's own tree of the same megabyte took 800 MB, and
/// its process gives up at about four gigabytes).
constexpr qint64 kShownXmlBytes = 1024 * 1024;

class TFrmVUK431XMLGoruntule : public TKovForm {
public:
    TFrmVUK431XMLGoruntule(const ProgramContext& context, const EKayitSet& records, TVUK431ExportPartType part)
        : TKovForm(context), records_(records), part_(part)
    {
        SetCaption("VUK431 E-Kayıt XML");
        std::vector<TKovWebBrowser*> browsers;
        for (int kind = vuk431detSatisFat; kind <= vuk431detUretimRecete; ++kind) {
            const EKayitKind& row = KindOf(TVUK431DetayKayitTipi(kind));
            // The tab's view is named by it without the documents' "Fatura": "nwbXMLSatisContent".
            const QString tab = EKayitTabName(row.kind);
            sheets_.push_back(&Add<TTabSheet>(tab, EKayitTabCaption(row.kind)));
            browsers.push_back(&Add<TKovWebBrowser>("nwbXML" + tab.mid(5).remove("Fatura") + "Content"));
            // A page that could not be drawn would otherwise look like a part without records.
            browsers.back()->OnPageLost +=
                [caption = EKayitTabCaption(row.kind)] { Warn(msg::XmlSayfasiGosterilemedi.Format(caption)); };
        }
        Form{Grow{Tabs{PCVUK431, Page{*sheets_[0], Grow{*browsers[0]}}, Page{*sheets_[1], Grow{*browsers[1]}},
                       Page{*sheets_[2], Grow{*browsers[2]}}, Page{*sheets_[3], Grow{*browsers[3]}},
                       Page{*sheets_[4], Grow{*browsers[4]}}, Page{*sheets_[5], Grow{*browsers[5]}},
                       Page{*sheets_[6], Grow{*browsers[6]}}, Page{*sheets_[7], Grow{*browsers[7]}}}},
             Buttons{btnTamam, btnKaydet, btnPanoyaKopyala}}
            .AttachTo(*this);
        SetDesignedSize(135, 30);

        // Each part is shown as a document of its own.
        if (!folder_.isValid())
            RaiseTemporaryFileFailure(GetTempDir(), folder_.errorString());
        std::vector<ShownPart> parts;
        for (int index = 0; index < 8; ++index) {
            const auto shown = TVUK431ExportPartType(index + 1);
            const bool visible = part_ == vuk431eptWhole || part_ == shown;
            sheets_[size_t(index)]->SetVisible(visible);
            if (visible)
                parts.push_back({browsers[size_t(index)], shown,
                                 QString::fromLatin1(KindOf(GetDetayKayitTip(shown)).xmlPart) + ".xml"});
        }
        PCVUK431.SetActivePage(*sheets_[part_ == vuk431eptWhole ? 0 : size_t(part_) - 1]);
        ShowParts(std::move(parts));

        btnTamam.OnClick += [this] { Close(ModalResult::Ok); };
        btnKaydet.OnClick += [this] {
            // A single part is proposed under the name of its part, as its page shows it.
            const QString proposed = part_ == vuk431eptWhole
                                         ? QString()
                                         : QString::fromLatin1(KindOf(GetDetayKayitTip(part_)).xmlPart) + ".xml";
            const QString name = AskSaveFile({.Title = "XML Dokümanı Kaydet",
                                              .Filter = "XML file|*.xml",
                                              .FileName = proposed,
                                              .DefaultExt = "xml",
                                              .Purpose = FileRequest::Kind::Save});
            // Each button closes the window after its action, also when the user saves nothing.
            if (name.isEmpty()) {
                Close(ModalResult::Ok);
                return;
            }
            // A year's records make a file of many megabytes: it is written on a thread of its own, while the window
            // answers, and the window closes once it is written; a file that could not be written is told, and the
            // window stays.
            run_.Start({.subject = {name},
                        .run =
                            [this, name] {
                                if (QString error;
                                    !SaveVUK431Xml(name, records_, part_, &error, [this] { run_.AbortIfStopped(); }))
                                    RaiseWarning(error);
                            },
                        .done = [] { return Caption(); },
                        .stopped = WindowRun::Stopped,
                        .after = WindowRun::ClosingOnceWorked(*this),
                        .ownFailureWords = true,
                        .logged = false});
        };
        btnPanoyaKopyala.OnClick += [this] {
            // The document is made on the run's thread, as the file is; the clipboard takes it on the window's.
            auto text = std::make_shared<QString>();
            run_.Start({.run = [this, text] { *text = VUK431XmlText(records_, part_); },
                        .done = [] { return Caption(); },
                        .stopped = WindowRun::Stopped,
                        .after =
                            [this, text](bool worked) {
                                if (!worked)
                                    return;
                                QApplication::clipboard()->setText(*text);
                                Close(ModalResult::Ok);
                            },
                        .logged = false});
        };
    }

private:
    struct ShownPart {
        TKovWebBrowser* browser;
        TVUK431ExportPartType part;
        /// The part's file name, the title of its page.
        QString name;
        XmlPreview preview = {};
        /// The page that shows the preview's text.
        QString page = {};
    };

    /// A year's records make parts of many megabytes: the parts are made on the run's thread while the window
    /// answers, and shown once all are made. A page that cannot show a part is told, and the window goes: a tab would
    /// show nothing, as if the part had no records.
    ///
    /// A page shows its part's text as the file has it, in a page of our own: the engine's own view of an XML file
    /// heads it with a line of its own, in English, and draws a tree, which for a year's sales takes more memory than
    /// the engine may have. A part bigger than a page can hold is shown by its first records, and the user is told
    /// so; saving and copying still take the whole document. Of a part only what a page may show is kept, and the
    /// rest is made only to be counted for the size told: nothing of the part is written, only the pages are. The
    /// pages load while the window answers.
    void ShowParts(std::vector<ShownPart> parts)
    {
        auto shown = std::make_shared<std::vector<ShownPart>>(std::move(parts));
        TKovWebBrowser::PrepareEngine();
        run_.Start({.run =
                        [this, shown] {
                            std::vector<XmlBeginning> made;
                            std::vector<qint64> sizes;
                            for (const ShownPart& part : *shown) {
                                run_.AbortIfStopped();
                                XmlBeginning& document = made.emplace_back(kShownXmlBytes);
                                WriteVUK431Xml(records_, part.part, [this, &document](QByteArrayView piece) {
                                    run_.AbortIfStopped();
                                    document.Add(piece);
                                });
                                sizes.push_back(document.Size());
                            }
                            run_.AbortIfStopped();
                            const std::vector<qint64> limits = ShareXmlBudget(sizes, kShownXmlBytes);
                            for (size_t index = 0; index < shown->size(); ++index) {
                                ShownPart& part = (*shown)[index];
                                part.preview = PrepareXmlPreview(made[index], limits[index]);
                                part.page = folder_.filePath(part.name.chopped(4) + ".html");
                                try {
                                    WriteXmlPage(part.preview.shown, part.page, part.name);
                                } catch (const EFileError& failed) {
                                    RaiseWarning(VUK431XmlFailure(failed.Message));
                                }
                                part.preview.shown.clear();
                            }
                        },
                    .done = [] { return Caption(); },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this, shown](bool worked) {
                            try {
                                for (const ShownPart& part : *shown) {
                                    if (worked)
                                        part.browser->NavigateUrl(
                                            QUrl::fromLocalFile(part.page).toString(QUrl::FullyEncoded));
                                }
                            } catch (const Exception& error) {
                                Warn(VUK431XmlFailure(error.Message));
                                worked = false;
                            } catch (const std::exception& error) {
                                Warn(VUK431XmlFailure(QString::fromUtf8(error.what())));
                                worked = false;
                            }
                            if (!worked) {
                                Close(ModalResult::Cancel);
                                return;
                            }
                            for (const ShownPart& part : *shown) {
                                if (part.preview.Cut())
                                    Tell(msg::XmlBasiGosteriliyor.Format(EKayitTabCaption(GetDetayKayitTip(part.part)),
                                                                         Megabytes(part.preview.wholeBytes),
                                                                         Megabytes(part.preview.shownBytes)));
                            }
                        },
                    .ownFailureWords = true,
                    .logged = false});
    }

    static QString Megabytes(qint64 bytes)
    {
        constexpr double megabyte = 1024.0 * 1024.0;
        return QString::number(double(bytes) / megabyte, 'f', 1).replace('.', ',');
    }

    const EKayitSet& records_;
    TVUK431ExportPartType part_;
    QTemporaryDir folder_{GetTempDir() + "/vuk431-XXXXXX"};
    std::vector<TTabSheet*> sheets_;
    TPageControl& PCVUK431 = Add<TPageControl>("PCVUK431");
    TKovBitButton& btnTamam = Add<TKovBitButton>("btnTamam", "Tamam", nbtnOk);
    TKovBitButton& btnKaydet = Add<TKovBitButton>("btnKaydet", "Kaydet");
    TKovBitButton& btnPanoyaKopyala = Add<TKovBitButton>("btnPanoyaKopyala", "Panoya Kopyala");
    WindowRun run_{*this, [](const QString&) {}};
};

} // namespace

QString VUK431XmlFailure(const QString& cause)
{
    return "XML veri aktarımı esnasında hata oluştu. Hata detayı : \r\n" + cause;
}

bool SaveVUK431Xml(const QString& fileName, const EKayitSet& records, TVUK431ExportPartType part, QString* error,
                   const std::function<void()>& stopCheck)
{
    // Whole or not at all: a write cut short, or stopped, leaves no half file under the name, and an earlier file
    // stays as it was.
    try {
        WriteFileBlocks(fileName, [&](const auto& write) {
            WriteVUK431Xml(records, part, [&](QByteArrayView piece) {
                if (stopCheck)
                    stopCheck();
                write(piece);
            });
        });
    } catch (const EFileError& failed) {
        if (error)
            *error = failed.Message;
        return false;
    }
    return true;
}

void ShowVUK431XMLGoruntule(const ProgramContext& owner, const EKayitSet& records, TVUK431ExportPartType part)
{
    TFrmVUK431XMLGoruntule viewer(owner, records, part);
    viewer.ShowModal();
}

} // namespace tavelmor
