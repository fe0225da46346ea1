#pragma once
// A program folder in a temporary directory whose "AncEsty" holds the generated cost data
// files, fresh cost settings (the engine's defaults) and a helper that builds anchor rows.
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "records/gaisanrecords.h"

#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>
#include <utility>

// The total price of the two-row pattern that the estimate tests design.
inline constexpr int32_t kPatternTotal = 2153200;

class CostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        appfolder::setAppPath(tmp_.path() + QStringLiteral("/"));
        ASSERT_TRUE(QDir().mkpath(costDir()));
        const QDir src(QStringLiteral(TELVOR_FIXTURE_DIR "/cost"));
        const QStringList names = src.entryList(QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << "fixtures missing";
        for (const QString& n : names)
            ASSERT_TRUE(QFile::copy(src.filePath(n), costDir() + n));
        Ostrel16::CostDataCache::instance().clear();
        int16_t option = 0;
        engine_.Reset(settings_, option);
        mode_.setWorkKind(0);
        mode_.setTdChoice(0);
        mode_.setPatternRun(1);
    }

    void TearDown() override
    {
        Ostrel16::CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }

    QString costDir() const { return tmp_.path() + QStringLiteral("/AncEsty/"); }

    // An anchor row: PC strands of `strands` elements (steel code 1), drilling diameter d mm,
    // free, bond and surplus lengths, drilling lengths by soil code, Td, anchors per 10 m.
    static Ostrel16::GaisanAncRow anchorRow(int16_t strands, int16_t d, float freeLen, float bond, float surplus,
                                            std::initializer_list<std::pair<int, float>> drill, float td,
                                            float per10)
    {
        Ostrel16::GaisanAncRow r;
        r.SteelCode = 1;
        r.SteelSize2 = strands;
        r.SteelCount = strands;
        r.DrillDiameter = d;
        r.FreeLength = freeLen;
        r.BondLength = bond;
        r.SurplusLength = surplus;
        for (const auto& [code, len] : drill)
            r.DrillLengths[code] = len;
        r.Td[0] = td;
        r.AnchorsPer10m = per10;
        r.PitchFilled = 1;
        r.Spacing = per10 > 0 ? 10.0f / per10 : 0.0f;
        r.AnchorageMethod = 0;
        r.ScaffoldArea = 0.0;
        return r;
    }

    // The two-row pattern that the tests price by hand.
    void twoRowPattern()
    {
        input_.anc(1) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {{3, 9.0f}, {8, 3.0f}}, 350.0f, 4.0f);
        input_.anc(2) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {{2, 10.0f}, {8, 2.0f}}, 350.0f, 4.0f);
        mode_.setAnchorRowCount(2);
    }

    QTemporaryDir tmp_;
    Ostrel16::GaisanEngine engine_;
    GaisanSettings settings_;
    Ostrel16::GaisanMode mode_;
    Ostrel16::GaisanInput input_;
};
