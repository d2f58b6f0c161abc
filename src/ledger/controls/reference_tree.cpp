/*
 * Writes reference codes depth first, each followed by the codes linked below it, as rows of a
 * report. The constructor of ReferenceWalk loads the linked rows into children_ by parent; Run
 * then takes the rows that the criteria leave as starting points, and Walk descends from each. The
 * criteria choose only these starting points: a child that they exclude still appears below a
 * parent that they keep. Run and Walk share shown_, which keeps a code from being written twice.
 */
#include "ledger/controls/reference_tree.h"

#include "core/db/sql.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ReferansTipi{3011};
constexpr Message ReferansKodu{1244};
constexpr Message ReferansIsmi{540};
constexpr Message IsletmeKodu{1164};
constexpr Message SubeKodu{1369};
constexpr Message BagliReferansKodu{3018};
constexpr Message BagliReferansIsmi{3019};
constexpr Message BagliReferansTipi{3021};
constexpr Message RaporHazirlaniyor{1027};
} // namespace msg

constexpr int kDeepestIndent = 20;
constexpr int kBlanksPerLevel = 5;

// The fields stand in the order in which Of fills them by position; two strings exchanged here
// would still compile, but swap their values.
struct Reference {
    QString GRUP_KOD, GRUP_ISIM, AGM, BAGLIREFKOD, REF_GRUP_ISIM, REF_AGM;
    int ISLETME_KODU = 0, SUBE_KODU = 0;

    static Reference Of(const DbRow& row)
    {
        return {row["GRUP_KOD"].AsString(),      row["GRUP_ISIM"].AsString(),     row["AGM"].AsString(),
                row["BAGLIREFKOD"].AsString(),   row["REF_GRUP_ISIM"].AsString(), row["REF_AGM"].AsString(),
                row["ISLETME_KODU"].AsInteger(), row["SUBE_KODU"].AsInteger()};
    }
};

class ReferenceWalk {
public:
    ReferenceWalk(const ReferenceTreeOptions& options, ReportWriter& report) : options_(options), report_(report)
    {
        // The whole tree in one read: each code's direct children, in the order of their kind.
        for (const DbRow& row : Select("SELECT * FROM TAVREFERANSOTR WHERE BAGLIREFKOD IS NOT NULL "
                                       "ORDER BY AGM, GRUP_KOD"))
            children_[Folded(row["BAGLIREFKOD"].AsString())].push_back(Reference::Of(row));
    }

    void Run()
    {
        const QString where = options_.criteria.Where();
        const DbRows top = Select("SELECT * FROM TAVREFERANSOTR" + (where.isEmpty() ? QString() : " WHERE " + where) +
                                  " " + options_.criteria.OrderBy({"GRUP_KOD"}, {"AGM"}));
        for (const DbRow& row : top) {
            const Reference reference = Reference::Of(row);
            // With B linked to A, A first gives B below it and no row of its own; B first gives B
            // an unindented row, and A's walk then leaves it out.
            if (shown_.contains(Folded(reference.GRUP_KOD)))
                continue;
            report_.SetStatus(FormatTime(TimeOfDay()) + " " + msg::RaporHazirlaniyor.Text().trimmed() + " " +
                              reference.GRUP_KOD);
            Write(reference, 0);
            Walk(reference.GRUP_KOD, 1);
        }
    }

private:
    // Both children_ and shown_ are keyed by this, so "ab1" and "AB1" count as one code; a lookup
    // by the raw code could miss.
    static QString Folded(const QString& code) { return code.toUpper(); }

    void Walk(const QString& code, int level)
    {
        // Marked before the children are visited, so that links in a circle end: from A to B and
        // back, the second A is skipped.
        shown_.insert(Folded(code));
        // The descent goes on past the limit, only the indent stops: level 3 gives 15 blanks,
        // level 20 and deeper 100.
        if (options_.indented)
            level = std::min(level, kDeepestIndent);
        for (const Reference& child : children_.value(Folded(code))) {
            if (shown_.contains(Folded(child.GRUP_KOD)))
                continue;
            Write(child, options_.indented ? level : 0);
            // Walk marks the code it is given, so a child that is not descended into must be
            // marked here. Run walks below its own rows whatever their kind.
            if (child.AGM == "G")
                Walk(child.GRUP_KOD, level + 1);
            else
                shown_.insert(Folded(child.GRUP_KOD));
        }
    }

    void Write(const Reference& reference, int level)
    {
        report_.Line({QString(kBlanksPerLevel * level, u' ') + ReferenceKindCaption(reference.AGM), reference.GRUP_KOD,
                      reference.GRUP_ISIM, QString::number(reference.ISLETME_KODU),
                      QString::number(reference.SUBE_KODU), reference.BAGLIREFKOD, reference.REF_GRUP_ISIM,
                      reference.REF_AGM.isEmpty() ? QString() : ReferenceKindCaption(reference.REF_AGM)},
                     Bolum(1, 1));
    }

    const ReferenceTreeOptions& options_;
    ReportWriter& report_;
    QHash<QString, std::vector<Reference>> children_;
    QSet<QString> shown_;
};

} // namespace

void WriteReferenceTree(const ReferenceTreeOptions& options, ReportWriter& report)
{
    report.SetColumns({TextColumn(msg::ReferansTipi), TextColumn(msg::ReferansKodu).Linked(ActReferans),
                       TextColumn(msg::ReferansIsmi), TextColumn(msg::IsletmeKodu), TextColumn(msg::SubeKodu),
                       TextColumn(msg::BagliReferansKodu).Linked(ActReferans), TextColumn(msg::BagliReferansIsmi),
                       TextColumn(msg::BagliReferansTipi)});
    report.Titles(look::Title);
    ReferenceWalk(options, report).Run();
}

} // namespace tavelmor
