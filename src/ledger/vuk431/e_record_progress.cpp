/*
 * Sets up the six steps that one kind passes through and moves them between states. The helper
 * takes the texts of steps 3 and 4 from a table by kind, the rest are the same for every kind, and
 * it appends the steps to the caller's list as waiting. A later change goes from the helper
 * through the list, which finds the step by number, to the step itself, which stores the state and
 * then calls its listener.
 */
#include "ledger/vuk431/e_record_progress.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message EKayitSaklamaAdimi{1232, 28};
} // namespace msg

/// Steps 3 and 4 of a kind: caption and description of each.
struct KindSteps {
    TVUK431DetayKayitTipi kind;
    const char* records;
    const char* recordsDescription;
    const char* lines;
    const char* linesDescription;
};

// Searched by kind, so the order of the rows is free. Stock and production kinds use one caption
// for both steps, so a caption does not identify a step; its sequence number does.
constexpr KindSteps kKindSteps[]{
    {vuk431detSatisFat, "Satış Kayıtları", "Satış kayıtları hazırlanıyor...", "Satış Kalemleri",
     "Belge kalemleri düzenleniyor..."},
    {vuk431detAlisFat, "Alış Kayıtları", "Alış kayıtları hazırlanıyor...", "Alış Kalemleri",
     "Belge kalemleri düzenleniyor..."},
    {vuk431detIthalat, "İthalat Kayıtları", "İthalat kayıtları hazırlanıyor...", "İthalat Kalemleri",
     "Belge kalemleri düzenleniyor..."},
    {vuk431detIhracat, "Ihracat Kayıtları", "Ihracat kayıtları hazırlanıyor...", "Ihracat Kalemleri",
     "Belge kalemleri düzenleniyor..."},
    {vuk431detStok, "Envanter Kayıtları", "Envanter kayıtları hazırlanıyor...", "Envanter Kayıtları",
     "Envanter kayıtları düzenleniyor..."},
    {vuk431detUretimGirdi, "Üretim Girdileri", "Üretim sarf kayıtları hazırlanıyor...", "Üretim Girdileri",
     "Üretim sarf kayıtları düzenleniyor..."},
    {vuk431detUretimCikti, "Üretim Çıktıları", "Üretim çıktı kayıtları hazırlanıyor...", "Üretim Çıktıları",
     "Üretim çıktı kayıtları düzenleniyor..."},
    {vuk431detUretimRecete, "Üretim Reçeteleri", "Üretim reçete kayıtları hazırlanıyor...", "Üretim Reçeteleri",
     "Üretim reçete kayıtları düzenleniyor..."},
};

// The result refers into the constant table and stays valid for the whole run of the program.
const KindSteps& StepsOf(TVUK431DetayKayitTipi kind)
{
    // Recipe serial numbers are gathered as the recipes are.
    const TVUK431DetayKayitTipi shown = kind == vuk431detUretimReceteSeri ? vuk431detUretimRecete : kind;
    for (const KindSteps& steps : kKindSteps) {
        if (steps.kind == shown)
            return steps;
    }
    // Reports the kind as it was asked for, not the one it was mapped to.
    throw Exception(QString("Bu kayıt türünün adımları yok: %1").arg(int(kind)));
}

} // namespace

TVUK431ProgressData::TVUK431ProgressData(int sequenceNo, QString caption, TStepStatusType status, QString description)
    : SequenceNo(sequenceNo), Caption(std::move(caption)), Description(std::move(description)), status_(status)
{
}

void TVUK431ProgressData::SetProgressStatusType(TStepStatusType status)
{
    // Stored before the event, so that a listener reading the step sees the new state.
    status_ = status;
    if (OnProgressDataStatusChanged)
        OnProgressDataStatusChanged(*this);
}

qint64 TVUK431ProgressData::Duration() const
{
    return StartTime.isNull() || EndTime.isNull() ? 0 : StartTime.msecsTo(EndTime);
}

QString TVUK431ProgressData::DurationAsStr() const
{
    return DurationText(StartTime, EndTime);
}

QString DurationText(const QDateTime& start, const QDateTime& end)
{
    // The remainder drops whole days: 25 h 1 min 1.234 s is 90061234 ms, which leaves 3661234 ms
    // and gives 01:01:01:234.
    const qint64 ms = (start.isNull() || end.isNull() ? 0 : start.msecsTo(end)) % (24 * 3600 * 1000);
    return QString("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QChar('0'))
        .arg(ms / 60000 % 60, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

void TVUK431ProgressDataList::AddProgressData(std::unique_ptr<TVUK431ProgressData> step, bool isLast)
{
    // The reference is to the step on the heap, so it holds even when the vector grows, while the
    // parameter is empty after the move.
    TVUK431ProgressData& added = *steps_.emplace_back(std::move(step));
    if (OnProgressDataAdded)
        OnProgressDataAdded(added);
    // Fires after the last step's own added event, when the list already holds that step.
    if (isLast && OnProgressListCompleted)
        OnProgressListCompleted(*this);
}

TVUK431ProgressData* TVUK431ProgressDataList::GetProgressData(int sequenceNo) const
{
    for (const auto& step : steps_) {
        if (step->SequenceNo == sequenceNo)
            return step.get();
    }
    return nullptr;
}

TVUK431ProgressHelper::TVUK431ProgressHelper(TVUK431DetayKayitTipi kind, TVUK431ProgressDataList& list) : list_(list)
{
    // Looked up before anything is added: a kind without a row raises and leaves the list as it
    // was.
    const KindSteps& steps = StepsOf(kind);
    const std::pair<QString, QString> texts[kStepCount]{
        {"E-Kayıt Saklama", msg::EKayitSaklamaAdimi.Text()},
        {"Sorgu", "Sorgular hazırlanıyor..."},
        {QString::fromUtf8(steps.records), QString::fromUtf8(steps.recordsDescription)},
        {QString::fromUtf8(steps.lines), QString::fromUtf8(steps.linesDescription)},
        {"Grid", "Grid üzerinde görüntüleniyor..."},
        {"HTML", "HTML içeriği hazırlanıyor..."},
    };
    // Numbers run from 1 in the order of the texts, so "Grid" gets 5 and "HTML" 6, as kGridStep
    // and kHtmlStep expect. Moving a text means changing those constants too.
    for (int i = 0; i < kStepCount; ++i) {
        list_.AddProgressData(std::make_unique<TVUK431ProgressData>(i + 1, texts[i].first, pstWaiting, texts[i].second),
                              i + 1 == kStepCount);
    }
}

void TVUK431ProgressHelper::ChangeProgressStatus(int sequenceNo, TStepStatusType status)
{
    // The time is set before the state, so that a listener told of the change already finds it.
    // Waiting and error touch neither time.
    if (status == pstContinue)
        SetProgressTime(sequenceNo, false, Now());
    else if (status == pstCompleted)
        SetProgressTime(sequenceNo, true, Now());
    if (TVUK431ProgressData* step = list_.GetProgressData(sequenceNo))
        step->SetProgressStatusType(status);
}

void TVUK431ProgressHelper::SetProgressTime(int sequenceNo, bool isEnd, const QDateTime& time)
{
    // The choice yields the field itself, so the assignment writes to the step. No event fires for
    // a time alone.
    if (TVUK431ProgressData* step = list_.GetProgressData(sequenceNo))
        (isEnd ? step->EndTime : step->StartTime) = time;
}

} // namespace tavelmor
