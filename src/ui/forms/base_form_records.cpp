// What a window tells locks, tags, scripts and plug-ins about its record, unless it knows better.

#include "ui/forms/base_form_state.h"

#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_extensions.h"

#include <QJsonDocument>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Kilitli{-6199};
}

/// The KILIT_DURUMU of a lock that nobody may change.
constexpr int finalLock = 4;

} // namespace

TLogLinkDataArray TBasisKovForm::GetLogKeyData()
{
    return {QString()};
}

bool TBasisKovForm::ValidateLogKeyData()
{
    return true;
}

bool TBasisKovForm::CheckLockBtnEnable()
{
    const TLogLinkDataArray values = GetLogKeyData();
    const QString key = KeyValuesToStr(QList<Variant>(values.begin(), values.end()));
    DbRow lock;
    if (!key.isEmpty()) {
        lock = SelectRow(R"(SELECT USERID, KILIT_DURUMU FROM LOCKEDDATAMAS
                            WHERE MODUL_NO = :modul AND PROGRAM_NO = :program AND KEYDATA = :anahtar)",
                         {{"modul", KovMdlNo()}, {"program", KovPrgNo()}, {"anahtar", key}});
    }
    ChangeCaptionForLock(bool(lock));
    if (!lock)
        return true;
    return lock["KILIT_DURUMU"].AsInteger() != finalLock &&
           (Session().GetAdminKullanici() || lock["USERID"].AsInteger() == Session().GetKullaniciNo());
}

void TBasisKovForm::ChangeCaptionForLock(bool locked)
{
    const QString mark = " " + msg::Kilitli.Text();
    // In any case as Turkish writes it: "(KİLİTLİ)" is the same mark. The folding keeps every letter in its place.
    const QString folded = TurkishLower(mark);
    QString caption = GetCaption();
    for (qsizetype at = TurkishLower(caption).indexOf(folded); at >= 0; at = TurkishLower(caption).indexOf(folded, at))
        caption.remove(at, mark.size());
    setWindowTitle(caption + (locked ? mark : QString()));
}

QList<TagTableView> TBasisKovForm::LoadHashTagViews()
{
    QList<TagTableView> views;
    for (const DbRow& row : Select(R"(SELECT DISTINCT TABLENAME, VIEWNAME FROM HASHTAGTABLEVIEW_MAPPING
                                      WHERE MODUL_NO = :modul AND PROGRAM_NO = :program)",
                                   {{"modul", KovMdlNo()}, {"program", KovPrgNo()}}))
        views.append({row["TABLENAME"].AsString(), row["VIEWNAME"].AsString()});
    return views;
}

std::optional<PrintDesigns> TBasisKovForm::BasimListesi()
{
    return std::nullopt;
}

bool TBasisKovForm::CanRunScript()
{
    return HasSession() && Session().ScriptSystemActive && FormData().GetData(formdata::ScriptUygulanacak).AsBool();
}

void TBasisKovForm::DataImportWizardShow(const QString& fileName)
{
    FormCommandHandler::Run(FormCommand::DataImport, *this, fileName);
}

void TBasisKovForm::DoPluginNotify(int eventType, const QJsonObject& data)
{
    if (TBasGFrmDM* module = GetMainForm())
        module->NotifyDataForPlugins(eventType, QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

} // namespace tavelmor
