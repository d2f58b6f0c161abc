/*
 * Gives the contribution declarations their common column names, head rows, file identity and
 * preparer checks. The checks read the form's fields, while the identity is taken from the
 * document, so the head must have been written before ContributionIdentity is called.
 */
#include "declarations/recovery/contribution_file.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/framework/xml/xml_node.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DuzenleyenKimlikBos{10499};
constexpr Message Tckn11{10496};
constexpr Message Vkn10{10495};
constexpr Message DuzenleyenSoyadi{10500};
} // namespace msg

QString Trimmed(DeclarationSource& source, const char* control)
{
    return source.FieldValue(control).AsString().trimmed();
}

[[noreturn]] void Refuse(DeclarationSource& source, const char* control, const Caption& message)
{
    // The control is focused first because RaiseBeyanErr does not return.
    source.FocusControl(control, -1);
    source.RaiseBeyanErr(message);
}

} // namespace

QString Sutun(const QString& grid, int n)
{
    // The prefix is cut by its length and not compared: "cxgrdtblvwAbc" with 2 gives "clAbc_2".
    return "cl" + grid.mid(QStringView(u"cxgrdtblvw").size()) + "_" + QString::number(n);
}

RowList<XmlRow> ContributionHeadRows()
{
    return DeclarationHeadRows({.mukellefAsEntered = true, .duzenleyen = true});
}

QString ContributionIdentity(XmlDocument& document)
{
    XmlNode& mukellef = document.Root().Child("genel").Child("mukellef");
    const QString vergiNo = mukellef.Child("vergiNo").Text();
    const QString tcKimlikNo = mukellef.Child("tcKimlikNo").Text();
    return tcKimlikNo.isEmpty() ? vergiNo : tcKimlikNo;
}

void CheckContributionPreparer(DeclarationSource& source)
{
    // Either number is enough; when both are missing, the citizen number gets the focus.
    if (Trimmed(source, "txtBynDuzTCKimlikNo").isEmpty() && Trimmed(source, "txtBynDuzVergiKNo").isEmpty())
        Refuse(source, "txtBynDuzTCKimlikNo", msg::DuzenleyenKimlikBos);
    // An empty number passes here, as the check above has already dealt with the preparer's. Only
    // the length after trimming counts, not the characters.
    for (const char* control : {"txtTcKimlikNo", "txtDuzenlemeTCKimlikNo", "txtBynDuzTCKimlikNo"}) {
        const QString text = Trimmed(source, control);
        if (!text.isEmpty() && text.size() != 11)
            Refuse(source, control, msg::Tckn11);
    }
    for (const char* control : {"txtVergiKimlikNo", "txtBynDuzVergiKNo"}) {
        const QString text = Trimmed(source, control);
        if (!text.isEmpty() && text.size() != 10)
            Refuse(source, control, msg::Vkn10);
    }
    if (Trimmed(source, "txtBynDuzSoyadi").isEmpty())
        Refuse(source, "txtBynDuzSoyadi", msg::DuzenleyenSoyadi);
}

} // namespace tavelmor
