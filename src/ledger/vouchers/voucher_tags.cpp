/*
 * Reads a voucher's tags into JSON, writes such JSON back as tags, and deletes the tag uses of a
 * whole list of vouchers. All three ways build the tagged data through one helper, so a tag saved
 * under a key is found again by that key. The writing and reading sides share the field names TAG,
 * PROGRAMID, TABLOLAR, TABLENAME and VIEWNAME, which must change together. Uses made by programs
 * other than the two voucher windows are left out on every way.
 */
#include "ledger/vouchers/voucher_tags.h"

#include "core/db/sql.h"
#include "core/session/modules.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ui/tags/tags.h"

#include <QJsonObject>

namespace tavelmor {

namespace {

/// The use of a tag on the voucher, as the voucher window of the program makes it.
TKovrelTagDetailItem Place(const VoucherKey& key, int program, const QList<TagTableView>& tableViews = {})
{
    TKovrelTagDetailItem place{nmTavelmor, program, nttData};
    place.PrepareData(VoucherKeyData(key), tableViews);
    return place;
}

bool IsVoucherWindow(int program)
{
    return program == kVoucherProgram || program == kIfrsVoucherProgram;
}

/// Of both voucher windows, which tag a voucher under the same key: the IFRS window under its own program.
std::vector<TKovrelTag> TagsOf(const VoucherKey& key)
{
    // The tagged data is built with kVoucherProgram, but the search itself names no program, so
    // the uses of both windows come back together.
    std::vector<TKovrelTag> tags = TKovrelTag::GetTags(
        {.module = nmTavelmor, .type = nttData, .taggedData = Place(key, kVoucherProgram).TaggedData});
    // A tag whose uses are all erased stays in the list with no items; it then adds nothing to the
    // image, which is built from the uses.
    for (TKovrelTag& tag : tags)
        std::erase_if(tag.Items, [](const TKovrelTagDetailItem& use) { return !IsVoucherWindow(use.ProgramNo); });
    return tags;
}

} // namespace

QJsonArray VoucherTagsImage(const VoucherKey& key)
{
    QJsonArray image;
    for (const TKovrelTag& tag : TagsOf(key)) {
        for (const TKovrelTagDetailItem& use : tag.Items) {
            QJsonArray tableViews;
            for (const TagTableView& view : use.TableViewList)
                tableViews.append(QJsonObject{{"TABLENAME", view.TableName}, {"VIEWNAME", view.ViewName}});
            // One object for each use: a tag given in both windows yields two, with the same TAG
            // and different PROGRAMID.
            image.append(QJsonObject{{"TAG", tag.TagValue}, {"PROGRAMID", use.ProgramNo}, {"TABLOLAR", tableViews}});
        }
    }
    return image;
}

void GiveVoucherTags(const VoucherKey& key, const QJsonArray& tags)
{
    for (const QJsonValue& value : tags) {
        const QJsonObject use = value.toObject();
        const QString text = use["TAG"].toString();
        // An entry without a number here counts as a use of kVoucherProgram; one with the number
        // of some other program is skipped below.
        const int program = use["PROGRAMID"].toInt(kVoucherProgram);
        if (text.isEmpty() || !IsVoucherWindow(program))
            continue;
        QList<TagTableView> tableViews;
        for (const QJsonValue& view : use["TABLOLAR"].toArray())
            tableViews.append({view["TABLENAME"].toString(), view["VIEWNAME"].toString()});
        TKovrelTag{text, {Place(key, program, tableViews)}}.SaveOrUpdate();
    }
}

void DeleteVoucherTags(const QList<VoucherKey>& keys)
{
    // With no keys the IN list of the tagged data would have no values, so the statement is not
    // run.
    if (keys.isEmpty())
        return;
    QList<Variant> tagged;
    for (const VoucherKey& key : keys)
        tagged << Place(key, kVoucherProgram).TaggedData;
    const QList<Variant> uses = SelectValues(R"(SELECT INCKEYNO FROM HASHTAGTRA
                                                WHERE MODULID = :modul AND PROGRAMID IN (:programlar) AND TAGTYPE = :tur
                                                  AND TAGGEDDATA IN (:veriler))",
                                             {{"modul", nmTavelmor},
                                              {"programlar", QList<Variant>{kVoucherProgram, kIfrsVoucherProgram}},
                                              {"tur", "D"},
                                              {"veriler", tagged}});
    for (const Variant& use : uses)
        TKovrelTag::DeleteTagTra(use.AsInteger());
}

} // namespace tavelmor
