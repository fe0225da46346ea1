#pragma once
// A design whose conditions pass every check of 計算開始, on the scripted engines: one
// registered tendon specification, a bought product as reaction body (no section table, no
// box-out diameter), 3 × 3 × 3 patterns, inclination limits 0 to 60 degrees.
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "engines/reaction/sectiontablemodel.h"
#include "model/design.h"

#include <memory>

namespace condtest {

// A complete section table with one examined section (every column filled).
inline Pavek16::SectionTable completeSectionTable()
{
    Pavek16::SectionTable t;
    Pavek16::SectionRow r = Pavek16::newSectionRow();
    r.examined = true;
    for (int c = Pavek16::ColWidth; c < Pavek16::SectionColumnCount; ++c)
        r.value[c] = 100.0;
    r.value[Pavek16::ColCover] = 50.0;
    r.value[Pavek16::ColDepth] = 200.0;
    r.value[Pavek16::ColHeight] = 300.0;
    r.value[Pavek16::ColRebarMin] = 2.0; // rebar indexes
    r.value[Pavek16::ColRebarMax] = 4.0;
    r.value[Pavek16::ColStirrupBar] = 1.0;
    t.rows.push_back(r);
    for (auto& c : t.common)
        c = 40.0;
    return t;
}

struct Rig {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    Design d;

    Rig()
    {
        d.AncEngine = anc;
        d.HanEngine = han;
        InitDesignObjects(d);
        InitGlobalDefaults(d);
        han->setType(7);
        d.HanInput.setHanTypeIndex(6);
        d.HanInput.setHanName(QStringLiteral("製品A"));
        anc->limits.setSearchAlphaMin(0.0f);
        anc->limits.setSearchAlphaMax(60.0f);
        addTendon(1, 2, 3, QStringLiteral("工法A"), QStringLiteral("規格A"));
        d.AncInput.setPr(UnitSystemCode::SI, 120.0f);
        d.AutoRangeA = {1.0, 2.0, 0.5};
        d.AutoRangeRows = {2, 4, 1};
        d.AutoRangeAlpha = {20, 30, 5};
    }

    // Site frames of types 1 to 5 in the design, each holding a complete table.
    void addSiteFrames()
    {
        d.HanSectionObjects.GenbaFrameList = std::make_shared<Pavek16::GenbaFrameList>();
        for (int k = 1; k <= 5; ++k) {
            auto frame = std::make_shared<Pavek16::GenbaFrame>();
            Pavek16::storeSectionTable(completeSectionTable(), *frame);
            d.HanSectionObjects.GenbaFrameList->Add(frame);
        }
    }

    // Registers one more tendon specification (engine, design record and thickness list).
    void addTendon(int16_t group, int16_t method, int16_t type, const QString& methodName, const QString& standard)
    {
        anc->scriptTendon(group, method, type, QStringLiteral("プレート"), methodName, standard);
        const int16_t r = d.AncInput.tendonCount();
        d.AncInput.setTendonGroup(r, group);
        d.AncInput.setTendonMethod(r, method);
        d.AncInput.setTendonType(r, type);
        d.AncInput.setTendonCount(static_cast<int16_t>(r + 1));
        auto item = d.ThicknessList->AddNew();
        item->setAncGroup(group);
        item->setAncMethod(method);
        item->setAncType(type);
    }
};

} // namespace condtest
