/*
 * Turns a definition's tree of pages, tables, rows and cells into one HTML text, and later works
 * out the computed fields of the live page. The constructor does the building once: it picks the
 * style from the root's type, then walks the tree, and writing a cell also records what the
 * lookups answer from afterwards. The lookups are therefore a by-product of the HTML, and a cell
 * kind that is not recorded while it is written cannot be found later. ExpressionControl goes the
 * other way: it takes the recorded expressions, puts the page's present values into them,
 * evaluates them and writes the amounts back.
 */
#include "declarations/pages/page_builder.h"

#include "core/lib/text_helpers.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"
#include "ui/scripting/script_expression.h"

#include <cmath>

namespace tavelmor::pages {

namespace {

// The rows stand in the order of TBeyannameTip, because StyleOf uses the kind as an index and the
// constructor turns an index back into a kind. A new kind needs its row at the same position in
// both.
const PageStyle kStyles[] = {
    {"kdv", "KdvTxtInput", "KdvNumInput", "KdvDisabledInp", "bdyKdv", "red"},
    {"muh", "MuhTxtInput", "MuhNumInput", "MuhDisabledInp", "bdyMuh", "blue"},
    {"kdv2", "KdvTxtInput", "KdvNumInput", "KdvDisabledInp", "bdyKdv", "red"},
    // Their amounts stand on the right as the others' do.
    {"ggecici", "GnlTxtInput", "GnlNumInput", "MuhDisabledInp", "bdyGnl", "blue"},
    {"poset", "GnlTxtInput", "GnlNumInput", "", "bdyGnl", "red"},
    {"damga", "GnlTxtInput", "GnlNumInput", "", "bdyGnl", "blue"},
    {"turizm", "GnlTxtInput", "GnlNumInput", "", "bdyGnl", "blue"},
};

const QString kCrLf = "\r\n";
const QString kFiles = QString(kEmbeddedFiles) + "declarations/pages/resources/";

/// A text for a script's single quotes.
QString Quoted(QString text)
{
    return "'" + text.replace("'", "''") + "'";
}

/// An attribute's value inside double quotes: the page shows it as the definition holds it.
QString AttributeText(const QString& text)
{
    return HtmlEncodeStr(text);
}

QString IdPiece(const DefinitionNode& node)
{
    // An attribute that the definition lacks gives an empty text, so callers can join the piece
    // without testing for it.
    return node.Has("Id") ? " Id=\"" + AttributeText(node.Text("Id")) + "\" " : QString();
}

QString ValuePiece(const DefinitionNode& col)
{
    return col.Has("Value") ? "Value= \"" + AttributeText(col.Text("Value")) + "\" " : QString();
}

QString NamePiece(const DefinitionNode& col)
{
    return col.Has("Name") ? " Name=\"" + AttributeText(col.Text("Name")) + "\" " : QString();
}

QString DisabledPiece(const DefinitionNode& col)
{
    // Only an Enable that is present and 0 disables; a cell without it stays enabled.
    return col.Has("Enable") && col.Int("Enable") == 0 ? " disabled " : QString();
}

QString MaxLengthPiece(const DefinitionNode& col)
{
    return col.Has("MaxLength") ? " MaxLength=\"" + QString::number(col.Int("MaxLength")) + "\" " : QString();
}

/// Half the print width, rounded half to even.
QString SizePiece(const DefinitionNode& col)
{
    // Dividing by 2.0 keeps the half for the rounding: a PosLen of 5 gives 2.5 and size 2, one of
    // 7 gives 3.5 and size 4.
    return col.Has("PosLen") ? " size=" + QString::number(std::lrint(col.Int("PosLen") / 2.0)) : QString();
}

QString FontPiece(int size)
{
    return "  style=\"font-size='" + QString::number(size) + "';\"  ";
}

// With `closing` false the tag is left open, so that the caller can still add a class or a style
// to the cell before it writes the bracket. No end tag is written for cells or rows; the HTML
// parser ends each at the next one.
QString TdHtml(const DefinitionNode& col, bool closing)
{
    QString html = "<Td ";
    if (col.Has("RSpan"))
        html += " RowSpan=\"" + QString::number(col.Int("RSpan")) + "\" ";
    if (col.Has("CSpan"))
        html += " ColSpan=\"" + QString::number(col.Int("CSpan")) + "\" ";
    return closing ? html + " >" : html;
}

QString BlurPiece(const QString& id)
{
    // Quoted for the script first and encoded for the attribute second, because the browser undoes
    // them the other way round: it decodes the attribute, then runs the script.
    return " onblur=\" DataValidation(" + AttributeText(Quoted(id)) + ");\" ";
}

QString FocusPiece(const QString& id)
{
    return " onfocusin=\" ClearFormat(" + AttributeText(Quoted(id)) + ");\" ";
}

/// The page's only way back to its window: each function names its command, and hands it over.
const char* const kPageScripts = R"(function DataValidation(ObjName)
{
  frm1.action = "ObjName=" + ObjName;
  tavelmorCommand(frm1.action);
}
function ClearFormat(ObjName)
{
  frm1.action = "ClearFrm=" + ObjName;
  tavelmorCommand(frm1.action);
}
function SetChbValue(ObjName)
{
  if (ObjName.checked) ObjName.value = "X"; else ObjName.value = " ";
}
function CallHesKodRehber(ObjName)
{
  frm1.action = "RehberCall=" + ObjName;
  tavelmorCommand(frm1.action);
}
function CallSelfRehber(FldNames, RehberId)
{
  frm1.action = "SelfRhbCall=" + FldNames + "-" + RehberId;
  tavelmorCommand(frm1.action);
}
function SetOdemeTuru(ObjName)
{
  var clicked = document.getElementById(ObjName);
  var once = document.getElementById("defatenOdeme");
  var thrice = document.getElementById("ucEsitOdeme");
  if (!clicked || !once || !thrice) return;
  once.value = clicked === once ? "Y" : "N";
  thrice.value = clicked === thrice ? "Y" : "N";
}
function SetOdemeTuru2(ObjName)
{
}
function ShowHide(objname, obj)
{
  var shown = document.getElementById(objname);
  if (shown.style.display == 'none') shown.style.display = 'block'; else shown.style.display = 'none';
}
)";

} // namespace

const PageStyle& StyleOf(TBeyannameTip kind)
{
    // No range check: `kind` must be one of the enum's values.
    return kStyles[kind];
}

TBeyanObj::TBeyanObj(const Definition& definition, bool isParameterHtml)
    : definition_(definition), paramHtml_(isParameterHtml)
{
    const QString type = definition_.Root().Text("type");
    // A type that matches no row leaves kind_ at its default, BynKdv.
    for (int kind = BynKdv; kind <= BynTurizm; ++kind) {
        if (type == QLatin1String(kStyles[kind].type))
            kind_ = TBeyannameTip(kind);
    }
    // This stays in the body and comes last. CreateHtml reads kind_ for the style and fills cache_
    // and the lists, which are declared after html_ and would not be constructed yet if html_ were
    // set in the initializer list.
    html_ = CreateHtml();
}

DefinitionNode TBeyanObj::GetColNode(const QString& id) const
{
    const auto found = cache_.constFind(id.toLower());
    return found == cache_.cend() ? DefinitionNode() : found->col;
}

// Unlike GetColNode, this and EkAlan compare the id in its exact case.
DefinitionNode TBeyanObj::Rehber(const QString& id) const
{
    for (const PageField& list : rehberler_) {
        if (list.id == id)
            return list.col;
    }
    return {};
}

DefinitionNode TBeyanObj::EkAlan(const QString& id) const
{
    for (const PageField& annex : annexes_) {
        if (annex.id == id)
            return annex.col;
    }
    return {};
}

TLogicalType TBeyanObj::GetLogicalType(const DefinitionNode& col)
{
    if (col.IsNull() || !col.Has("LogicalTyp"))
        return lgcDinamik;
    // The position in kLogicalTypes is taken as the enum's value, so the list and TLogicalType
    // must keep the same order. A missing or unknown name counts as lgcDinamik.
    const qsizetype found = names::kLogicalTypes.indexOf(col.Text("LogicalTyp"));
    return found < 0 ? lgcDinamik : TLogicalType(found);
}

int TBeyanObj::PageOf(const DefinitionNode& col)
{
    // The three steps up lead from the cell to its row, its table and its page. Index counts from
    // 0, so an Index of 2 gives page 3; 0 is left to mean that no page with an Index was found.
    const DefinitionNode page = col.Parent().Parent().Parent();
    return page.Has("Index") ? page.Int("Index") + 1 : 0;
}

QString TBeyanObj::CreateHtml()
{
    QString html = GetHtmlHeader();
    try {
        for (const DefinitionNode& list : definition_.Rehberler())
            rehberler_ << PageField{list.Text("Id"), list};
        // The tables of all pages follow each other in the one form with no mark between pages; a
        // cell's page is found from the tree, by PageOf.
        for (const DefinitionNode& page : definition_.Sayfalar()) {
            for (const DefinitionNode& table : page.Children("Table")) {
                html += "<Table " + IdPiece(table) +
                        " class=\"tbl\" border=0 cellspacing=1 cellpadding=1 width=\"100%\" >" + kCrLf;
                for (const DefinitionNode& row : table.Children("Row")) {
                    html += "<Tr " + IdPiece(row) + ">" + kCrLf;
                    for (const DefinitionNode& col : row.Children("Col"))
                        html += GetColHtml(col);
                }
                html += "</Table>";
            }
        }
        // The form ends before the annexes, so their links stand outside it.
        html += kCrLf + "</Form>" + kCrLf + "<br>";
        html += CreateEkTable();
        html += kCrLf + "<br>" + "</BODY>" + kCrLf + "</HTML>";
    } catch (const Exception& error) {
        // Failures of the walk leave as EDefinition, the type that the constructor promises.
        throw EDefinition(msg::HtmlOlusturulamadi.Format(error.Message));
    }
    return html;
}

QString TBeyanObj::GetHtmlHeader() const
{
    QString html = "<HTML class=\"tbl\">" + kCrLf + "<HEAD>" + kCrLf +
                   "<META charset=\"utf-8\"><LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + kFiles +
                   "beyan.css\"> " + kCrLf;
    html += "<SCRIPT language=javascript>" + kCrLf + DomBridge::kCommandScript + kCrLf;
    // The raw string has bare line feeds; they are changed to match the line ends written around
    // it.
    html += QString(kPageScripts).replace("\n", kCrLf);
    html += "</SCRIPT>" + kCrLf + "</HEAD>" + kCrLf + "<style>" + kCrLf;
    html += "button.xx { width : 24; background-image : Url(" + kFiles +
            "rehimg.svg); background-color : whitesmoke; }" + kCrLf + "</style>" + kCrLf;
    html +=
        "<BODY tabindex=-1 id=\"bdy1\"  class=\"" + QString(Style().body) + "\"   onload=\"frm1.focus();\">" + kCrLf;
    // The scripts and the body's onload reach the form by the name frm1, so the id cannot change
    // without them.
    html += "<FORM method=post  id=\"frm1\" tabindex=-1   action=\" \">" + kCrLf;
    return html;
}

bool TBeyanObj::ParamDisabled(const DefinitionNode& col) const
{
    // On a parameter page a cell without a LogicalTyp has nothing to set, so it is shown but
    // closed to input. On a return's page this is always false.
    return paramHtml_ && !col.Has("LogicalTyp");
}

// A text input takes its class from the page's style: disabled first, then text or number. Every
// other case uses the object type's own name as the class, so `objType` must be a valid position
// in kObjTypes.
QString TBeyanObj::GetClassAttr(int objType, const DefinitionNode* col) const
{
    if (objType == names::Txt && col) {
        if (ParamDisabled(*col))
            return " class=\"" + QString(Style().disabledInput) + "\"  ";
        const QString type = col->Text("DataTyp");
        // A cell without a DataTyp counts as a number. A "Kovrel" cell of a parameter page is text
        // whatever its DataTyp, since it holds an account mask there and no amount.
        const bool text = type == "Str" || type == "DtTm" || (paramHtml_ && col->Text("LogicalTyp") == "Kovrel");
        return " class=\"" + QString(text ? Style().textInput : Style().numberInput) + "\"  ";
    }
    if (objType == names::BynTitle)
        return " class = " + Quoted(names::kObjTypes[objType] + " orange") + " ";
    return " class=\"" + names::kObjTypes[objType] + "\" ";
}

// Records an input cell for the lookups. Ids that differ only in case share one key, and the later
// cell replaces the earlier. With a null `hasExpression` an Expr is not registered: check boxes,
// radio buttons and fixed fields are recorded that way, so only text inputs and drop-down lists
// are computed.
void TBeyanObj::Cache(const DefinitionNode& col, bool* hasExpression)
{
    const QString id = col.Text("Id");
    cache_.insert(id.toLower(), {id, col});
    if (hasExpression) {
        *hasExpression = col.Has("Expr") && !col.Text("Expr").isEmpty();
        if (*hasExpression)
            expressions_ << id;
    }
}

QString TBeyanObj::TextInput(const DefinitionNode& col)
{
    bool expression = false;
    Cache(col, &expression);
    const QString id = col.Text("Id");
    const bool readOnly = expression || GetLogicalType(col) == lgcSelfRhb || ParamDisabled(col);
    const QString disabled = DisabledPiece(col);
    // With Enable 0 the attribute is already in `disabled`; `mark` adds it for the other reasons
    // only, so it is never written twice.
    const bool mark = readOnly && disabled.isEmpty();
    const bool lookup = paramHtml_ && col.Text("LogicalTyp") == "Kovrel" && !expression;
    // A field's length is its amount's: the account mask that the parameters keep in its place may name many
    // accounts, and a cut one would name others.
    const QString maxLength = lookup ? QString() : MaxLengthPiece(col);
    // A field and its lookup button share one line: the cell gives way to a long caption beside it by wrapping
    // the caption, not by putting the button under the field.
    QString html = TdHtml(col, false) + (lookup ? " style=\"white-space: nowrap;\" >" : " >") +
                   "<Input type=\"text\" " + GetClassAttr(names::Txt, &col) + IdPiece(col) + disabled + maxLength +
                   "  " + ValuePiece(col) + " ";
    if (col.Has("PosLen"))
        html += SizePiece(col) + kCrLf;
    if (mark)
        html += " disabled  ";
    else if (col.Has("Id"))
        html += BlurPiece(id) + FocusPiece(id);
    html += (mark ? "" : " ") + QString(" > ") + kCrLf;
    if (lookup) {
        // Not a submit button: the form's submission would send the command a second time.
        html += "<Button type=\"button\" class=xx  onclick=\" CallHesKodRehber(" + AttributeText(Quoted(id)) +
                ");\"  title=\"" + AttributeText(msg::HesapKoduRehberi.Text()) + "\" >";
        // This overwrites a command that an earlier list button left for the field, and the list
        // button's branch in GetColHtml does not replace this one, so the account list wins in
        // either order of the cells.
        listCommands_.insert(id.toLower(), "RehberCall=" + id);
    }
    return html;
}

QString TBeyanObj::DropDown(const DefinitionNode& col)
{
    bool expression = false;
    Cache(col, &expression);
    const bool paramDisabled = ParamDisabled(col);
    const QString disabled = DisabledPiece(col);
    const bool enableOff = !disabled.isEmpty();
    QString html = TdHtml(col, true) + "<SELECT  " + GetClassAttr(names::Txt, &col) + IdPiece(col) + disabled + "  ";
    if (col.Has("Value"))
        html += ValuePiece(col) + " ";
    // A list reports only that it was left; it has no command on entry, as a text input has.
    if (col.Has("Id"))
        html += BlurPiece(col.Text("Id"));
    // As in TextInput, the attribute is added only when Enable has not already written it.
    if (!enableOff && (paramDisabled || expression))
        html += " disabled  ";
    if (!paramDisabled && !enableOff && !expression)
        html += " ";
    html += " > " + kCrLf;
    if (col.Has("Options") && !col.Text("Options").trimmed().isEmpty()) {
        // Each item serves as both the option's value and its shown text.
        for (const QString& option : SplitDelimited(u',', col.Text("Options").trimmed()))
            html += "<Option Value=\"" + AttributeText(option) + "\" > " + option;
    }
    return html + "</SELECT> ";
}

QString TBeyanObj::GetColHtml(const DefinitionNode& col)
{
    // The case labels are positions in kObjTypes. A missing or unknown ObjType gives -1 and ends
    // in the default, an empty cell that still keeps its spans.
    const qsizetype type = col.Has("ObjType") ? names::kObjTypes.indexOf(col.Text("ObjType")) : -1;
    const QString caption = col.Text("Caption");
    const QString open = TdHtml(col, false);
    switch (type) {
    case names::Txt: return TextInput(col);
    case names::Lbl:
    case names::Grp: return open + GetClassAttr(int(type), nullptr) + "> " + caption;
    case names::Box: return open + "> " + caption;
    case names::BynTitle:
        // Writes two empty cells, each followed by a new row, so the title stands in the third row
        // with blank space above it.
        return open + "> " + "<Tr>" + open + "> " + "<Tr>" + open + GetClassAttr(names::BynTitle, nullptr) +
               FontPiece(16) + "> " + " <B>" + caption + "</B> ";
    case names::PageTitle:
        return open + GetClassAttr(names::PageTitle, nullptr) + FontPiece(14) + "> " + " <B>" + caption + "</B> ";
    case names::TblTitle:
    case names::ColTitle: return open + GetClassAttr(int(type), nullptr) + "> " + " <B>" + caption + "</B> ";
    case names::Chb: {
        Cache(col, nullptr);
        QString html = TdHtml(col, true) + "<Input type=\"checkbox\" " + GetClassAttr(names::Chb, nullptr) +
                       IdPiece(col) + DisabledPiece(col) + "  " + " onclick=\" SetChbValue( this );\" " + " ";
        if (col.Has("Value"))
            html += ValuePiece(col) + " ";
        // A check box's Name is not written to the page; "Hidden" only keeps the box out of sight,
        // while it stays in the page and can be found by its id.
        if (col.Text("Name") == "Hidden")
            html += " style='display:none;' ";
        return html + " > " + kCrLf;
    }
    case names::Rdo: {
        Cache(col, nullptr);
        // The shared Name is what makes radio buttons exclude each other in the browser. Their
        // values do not follow by themselves: SetOdemeTuru writes "Y" to the chosen one and "N" to
        // the other.
        QString html = TdHtml(col, true) + "<Input type=\"radio\" " + GetClassAttr(names::Rdo, nullptr) + IdPiece(col) +
                       NamePiece(col) + DisabledPiece(col) + " onclick=\" SetOdemeTuru(" +
                       AttributeText(Quoted(col.Text("Id"))) + " ); \" " + "  ";
        if (col.Has("Value"))
            html += ValuePiece(col) + " ";
        return html + " > " + kCrLf;
    }
    case names::Fix: {
        // A fixed field is recorded like an input, so that it can be found by id, but it is
        // written disabled and without commands.
        Cache(col, nullptr);
        QString html =
            TdHtml(col, true) + "<Input type=\"text\" " + GetClassAttr(names::Txt, &col) + IdPiece(col) + "  ";
        if (col.Has("Value"))
            html += ValuePiece(col) + " ";
        return html + SizePiece(col) + " DISABLED " + " > " + kCrLf;
    }
    case names::Slc: return DropDown(col);
    case names::RehBtn:
        // Opens no cell of its own: as cells are not closed, the button lands in the one before
        // it. Each field that the list fills gets the same command: RetFlds "A,B" with RehId "R"
        // stores "SelfRhbCall=A,B-R" under both "a" and "b". A field that already has a command
        // keeps it.
        for (const QString& field : col.Text("RetFlds").split(u',', Qt::SkipEmptyParts)) {
            if (!listCommands_.contains(field.trimmed().toLower()))
                listCommands_.insert(field.trimmed().toLower(),
                                     "SelfRhbCall=" + col.Text("RetFlds") + "-" + col.Text("RehId"));
        }
        // Not a submit button: the form's submission would open the list a second time.
        return "<Button type=\"button\" class=xx " + IdPiece(col) + " onclick=\" CallSelfRehber(" +
               AttributeText(Quoted(col.Text("RetFlds"))) + "," + AttributeText(Quoted(col.Text("RehId"))) + ");\"  >";
    default: return TdHtml(col, true);
    }
}

QString TBeyanObj::CreateEkTable()
{
    // A form without annexes shows no heading of them.
    if (definition_.EkAlanlar().isEmpty())
        return {};
    QString html = " <table class=\"tbl\" width=\"100%\" rules=\"groups\"  >" + QString("<THEAD>") + " <tr> <td  ><b>" +
                   msg::EkBaslik.Text() + "<br></b>" + "</THEAD>";
    for (const DefinitionNode& annex : definition_.EkAlanlar()) {
        const QString id = annex.Text("Id");
        const QString caption = annex.Text("Baslik");
        // The annexes are recorded while their rows are written, so this may run only once for an
        // object; a second run would list each annex twice.
        annexes_ << PageField{id, annex};
        html += "<tr Id=\"txt" + AttributeText(id) + "\"><td >";
        if (annex.Text("EkType").contains("AltEk"))
            html += " <span>&#8618;</span> ";
        // An "AnaEk" annex has no link, only its caption and an asterisk, so it sends no command.
        // Both tests look for a part of EkType, so a type that holds both names gets the arrow as
        // well.
        if (annex.Text("EkType").contains("AnaEk"))
            html += "<a style=\"text-decoration: none\"> " + caption + "*" + kCrLf;
        else
            html += "<a href=\"%EkAlan%" + AttributeText(id) + " \"title=\"" + AttributeText(caption) +
                    "\" style=\"text-decoration: none\"> " + caption + kCrLf;
    }
    return html + " </table>";
}

QString TBeyanObj::PrepareExpression(QString expression, const DomPage& page)
{
    // Each round replaces the first brace pair and searches again from the start. With A empty and
    // B a list holding 3, "{A}+{B}*2" becomes "0+{B}*2" and then "0+3*2".
    for (qsizetype open = expression.indexOf(u'{'); open >= 0; open = expression.indexOf(u'{')) {
        const qsizetype close = expression.indexOf(u'}');
        // Without a closing brace `close` is -1, so this one test catches a missing brace as well
        // as one that stands before the opening brace.
        if (close < open)
            throw EDefinition(msg::BagliAlanHesaplanamadi.Format(expression));
        const QString name = expression.mid(open + 1, close - open - 1).trimmed();
        expression.remove(open, close - open + 1);
        const DomElement& element = page.Element(name);
        QString value = element.value;
        // An empty field must still leave an operand behind, or the expression around it would no
        // longer parse.
        if (value.trimmed().isEmpty())
            value = "0";
        else if (element.type == "text")
            value = ScriptNumberStr(value);
        expression.insert(open, value);
    }
    return expression;
}

Decimal TBeyanObj::EvalExpression(const QString& script)
{
    try {
        const Variant result = EvaluateScriptExpression(script);
        Decimal amount;
        // True counts as -1, so an expression that is nothing but a condition gives 0 either way,
        // by the rule for negative amounts below.
        if (result.GetType() == Variant::Type::Bool)
            amount = result.AsBool() ? -1 : 0;
        else if (result.IsText()) {
            const auto number = Decimal::Parse(result.AsString().trimmed());
            // Text that is no number fails the field instead of counting as 0.
            if (!number)
                throw EScriptError(result.AsString());
            amount = *number;
        } else
            amount = result.AsDecimal();
        // A result of -5 is given back as 0, one of 12.5 unchanged.
        return amount < 0 ? Decimal() : amount;
    } catch (const Exception& error) {
        throw EDefinition(msg::BagliAlanHesaplanamadi.Format(error.Message));
    }
}

void TBeyanObj::ExpressionControl(DomPage& page) const
{
    for (const QString& id : expressions_) {
        const DefinitionNode col = GetColNode(id);
        // expressions_ keeps each id it was given, while cache_ holds only the last cell of an id;
        // where that later cell has no Expr, the entry is passed over.
        if (col.IsNull() || !col.Has("Expr"))
            continue;
        // The values are read from the page at this moment, so a result written earlier in the
        // pass already counts. With X at 3, A as "{X}+1" and then B as "{A}*2" give 4 and 8; with
        // B first, B would use the A from before the pass.
        const QString script = PrepareExpression(col.Text("Expr"), page);
        page.SetValue(id.trimmed(), FormatAmount(EvalExpression(script)));
    }
}

} // namespace tavelmor::pages
