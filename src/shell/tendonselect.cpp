#include "shell/tendonselect.h"

#include "platform/messages.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace shell {

namespace {

const QString kSep = QStringLiteral(" , ");

int firstWithData(const std::vector<TendonSelection::Entry>& list, int16_t data)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Data == data)
            return static_cast<int>(i);
    return -1;
}

int indexOfText(const std::vector<TendonSelection::Entry>& list, const QString& text)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Text == text)
            return static_cast<int>(i);
    return -1;
}

} // namespace

QString GetCsvItem(QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const QString item = text.left(comma).trimmed();
    text = text.mid(comma + 1);
    return item;
}

GivenTendon ParseGivenTendon(const QString& text)
{
    QString rest = text;
    GivenTendon g;
    g.Kind = GetCsvItem(rest);
    g.Method = GetCsvItem(rest);
    g.Standard = GetCsvItem(rest);
    g.Name = GetCsvItem(rest);
    return g;
}

QString TendonDetails(const basDB::TendonRow& t, int16_t drillingDiameter)
{
    return vb::CStr(static_cast<int>(t.extraLength)) + kSep + vb::CStr(t.perimeter) + kSep + vb::CStr(t.tensileLoadSI)
        + kSep + vb::CStr(t.yieldLoadSI) + kSep + vb::CStr(static_cast<int>(drillingDiameter)) + kSep;
}

// ---- the lists ----------------------------------------------------------------------------------

void TendonSelection::fillKinds()
{
    Kinds.clear();
    KindIndex = -1;
    if (const auto rows = db_.Kinds())
        for (const basDB::KindRow& k : *rows)
            Kinds.push_back({k.name, k.code});
    KindCode = -1;
}

void TendonSelection::fillMethods()
{
    Methods.clear();
    MethodIndex = -1;
    clearDisplay();
    if (KindCode != -1)
        if (const auto rows = db_.Methods(KindCode))
            for (const basDB::MethodRow& m : *rows)
                Methods.push_back({m.name, m.code});
    MethodCode = -1;
}

void TendonSelection::fillStandards()
{
    StandardsEnabled = true;
    Standards.clear();
    StandardIndex = -1;
    StandardNo = -1;
    const auto list = db_.Standards(KindCode, MethodCode);
    if (!list || !list->found)
        return;
    if (list->count == 1) {
        StandardsEnabled = false;
        return;
    }
    // The list holds the names of at most five standards.
    const int n = std::clamp<int>(list->count, 0, static_cast<int>(list->names.size()));
    for (int i = 0; i < n; ++i)
        Standards.push_back({list->names[static_cast<size_t>(i)], static_cast<int16_t>(i)});
}

void TendonSelection::fillTendons()
{
    Tendons.clear();
    TendonIndex = -1;
    clearDisplay();
    int16_t column = 0;
    if (KindCode != -1 && MethodCode != -1) {
        const auto info = db_.Method(KindCode, MethodCode);
        if (info && info->found)
            column = info->drillingColumn(StandardNo);
    }
    column = std::clamp<int16_t>(column, 0, 4);
    if (const auto rows = db_.Tendons(KindCode, MethodCode, StandardNo))
        for (const basDB::TendonRow& t : *rows) {
            const int16_t drill = t.drilling[static_cast<size_t>(column)];
            Tendons.push_back({t.name, TendonDetails(t, drill), t.extraLength, drill});
        }
}

void TendonSelection::clearDisplay()
{
    ExtraText.clear();
    DrillText.clear();
}

void TendonSelection::showTendon()
{
    if (TendonIndex < 0 || TendonIndex >= static_cast<int>(Tendons.size())) {
        clearDisplay();
        return;
    }
    const Tendon& t = Tendons[static_cast<size_t>(TendonIndex)];
    ExtraText = QString::number(t.ExtraLength);
    DrillText = QString::number(t.DrillingDiameter);
}

// ---- loading and the user's choices --------------------------------------------------------------

void TendonSelection::Load(const GivenTendon& given)
{
    fillKinds();
    if (!given.Kind.isEmpty()) {
        const int i = indexOfText(Kinds, given.Kind);
        KindIndex = i;
        KindCode = i >= 0 ? Kinds[static_cast<size_t>(i)].Data : int16_t(-1);
    }
    fillMethods();
    if (!given.Method.isEmpty()) {
        const int i = indexOfText(Methods, given.Method);
        MethodIndex = i;
        MethodCode = i >= 0 ? Methods[static_cast<size_t>(i)].Data : int16_t(-1);
    }
    fillStandards();
    if (!given.Kind.isEmpty() && !given.Method.isEmpty()) {
        const int i = indexOfText(Standards, given.Standard);
        StandardIndex = i;
        StandardNo = i >= 0 ? Standards[static_cast<size_t>(i)].Data : int16_t(-1);
    }
    fillTendons();
    const bool standardsAgree = Standards.empty() ? StandardIndex < 0 : StandardIndex >= 0;
    if (!given.Name.isEmpty() && standardsAgree) {
        for (size_t i = 0; i < Tendons.size(); ++i)
            if (Tendons[i].Name == given.Name) {
                TendonIndex = static_cast<int>(i);
                break;
            }
    }
    if (const int i = firstWithData(Kinds, KindCode); i >= 0)
        KindIndex = i;
    if (const int i = firstWithData(Methods, MethodCode); i >= 0)
        MethodIndex = i;
    if (const int i = firstWithData(Standards, StandardNo); i >= 0)
        StandardIndex = i;
    showTendon();
}

void TendonSelection::ChooseKind(int index)
{
    if (index < 0 || index >= static_cast<int>(Kinds.size()))
        return;
    KindIndex = index;
    KindCode = Kinds[static_cast<size_t>(index)].Data;
    fillMethods();
    Standards.clear();
    StandardIndex = -1;
    StandardsEnabled = true;
    Tendons.clear();
    TendonIndex = -1;
}

void TendonSelection::ChooseMethod(int index)
{
    if (index < 0 || index >= static_cast<int>(Methods.size()))
        return;
    MethodIndex = index;
    MethodCode = Methods[static_cast<size_t>(index)].Data;
    fillStandards();
    fillTendons();
    // With a choice of standards, a standard has to be chosen before a tendon.
    if (StandardsEnabled) {
        Tendons.clear();
        TendonIndex = -1;
        clearDisplay();
    }
}

void TendonSelection::ChooseStandard(int index)
{
    if (index < 0 || index >= static_cast<int>(Standards.size()))
        return;
    StandardIndex = index;
    StandardNo = Standards[static_cast<size_t>(index)].Data;
    fillTendons();
}

void TendonSelection::ChooseTendon(int index)
{
    if (index < 0 || index >= static_cast<int>(Tendons.size()))
        return;
    TendonIndex = index;
    if (!StandardsEnabled || StandardIndex >= 0)
        showTendon();
}

std::optional<QString> TendonSelection::Confirm() const
{
    if (TendonIndex < 0 || TendonIndex >= static_cast<int>(Tendons.size())) {
        msg::MsgBox(QStringLiteral("未選択の箇所があります。選択してください。"), msg::vbOKOnly + msg::vbInformation);
        return std::nullopt;
    }
    auto text = [](const std::vector<Entry>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Text : QString();
    };
    const Tendon& t = Tendons[static_cast<size_t>(TendonIndex)];
    return text(Kinds, KindIndex) + kSep + text(Methods, MethodIndex) + kSep + text(Standards, StandardIndex) + kSep
        + t.Name + kSep + t.Details;
}

} // namespace shell
