#include "records/sectionobjects.h"

namespace Pavek16 {

size_t GammaKeisuu::pairIndex(int Index)
{
    if (Index < 1 || Index > 2)
        vb::raise(vb::ErrSubscript, QStringLiteral("GammaKeisuu"));
    return static_cast<size_t>(Index - 1);
}

size_t GammaKeisuu::gamma6Index(int Index)
{
    if (Index < 1 || Index > 5)
        vb::raise(vb::ErrSubscript, QStringLiteral("GammaKeisuu"));
    return static_cast<size_t>(Index - 1);
}

void Danmen::CopyFrom(const Danmen& other)
{
    m_Examined = other.m_Examined;
    m_SectionValue1 = other.m_SectionValue1;
    m_SectionValue2 = other.m_SectionValue2;
    m_SectionValue3 = other.m_SectionValue3;
    m_SectionReal1 = other.m_SectionReal1;
    m_SectionReal2 = other.m_SectionReal2;
    m_TekkinRange->CopyFrom(*other.m_TekkinRange);
    m_StirrupRange->CopyFrom(*other.m_StirrupRange);
}

void DanmenList::CopyFrom(const DanmenList& other)
{
    if (&other == this)
        return;
    Clear();
    m_SectionListSetting = other.m_SectionListSetting;
    const int16_t n = other.Count();
    for (int i = 1; i <= n; ++i) {
        auto d = std::make_shared<Danmen>();
        d->CopyFrom(*other.Item(i));
        Add(std::move(d));
    }
}

void GenbaFrame::CopyFrom(const GenbaFrame& other)
{
    if (&other == this)
        return;
    m_DanmenList->CopyFrom(*other.m_DanmenList);
    m_DanmenCommon->CopyFrom(*other.m_DanmenCommon);
}

void GenbaFrameList::Copy(const GenbaFrameList& other)
{
    if (&other == this)
        return;
    Clear();
    const int16_t n = other.Count();
    for (int i = 1; i <= n; ++i) {
        auto f = std::make_shared<GenbaFrame>();
        f->CopyFrom(*other.Item(i));
        Add(std::move(f));
    }
}

void GammaKeisuu::Reset()
{
    // Material factors γc, γs (1 ultimate, 2 serviceability), member factors γb (1 bending,
    // 2 shear of the concrete), analysis factors γa, structure factors γi; Gamma6: load factor
    // of the anchor force (1 ultimate, 2 serviceability), member factors of the web crushing
    // (3) and of the shear reinforcement (4), permanent share of the anchor force (5).
    const float pairs[5][2] = {{1.3f, 1.0f}, {1.0f, 1.0f}, {1.1f, 1.3f}, {1.0f, 1.0f}, {1.1f, 1.0f}};
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 2; ++i)
            pair_[g][i] = pairs[g][i];
    const float six[5] = {1.1f, 1.0f, 1.3f, 1.1f, 1.0f};
    for (int i = 0; i < 5; ++i)
        gamma6_[i] = six[i];
}

void SeinouKeisuu::CopyFrom(const SeinouKeisuu& other)
{
    if (&other == this)
        return;
    m_DesignStrength = other.m_DesignStrength;
    m_YoungModulus = other.m_YoungModulus;
    m_SeinouText1 = other.m_SeinouText1;
    m_RebarYieldStrength = other.m_RebarYieldStrength;
    m_RebarYoungModulus = other.m_RebarYoungModulus;
    m_SeinouText2 = other.m_SeinouText2;
    m_StirrupYieldStrength = other.m_StirrupYieldStrength;
    m_SurfaceShapeFactor = other.m_SurfaceShapeFactor;
    m_QualityFactor = other.m_QualityFactor;
    m_ShrinkageValue = other.m_ShrinkageValue;
    m_CrackWidthFactorType = other.m_CrackWidthFactorType;
    m_CrackWidthFactorValue = other.m_CrackWidthFactorValue;
    m_ShearRebarStressLimit = other.m_ShearRebarStressLimit;
    m_GammaKeisuu->CopyFrom(*other.m_GammaKeisuu);
}

std::shared_ptr<SeinouKeisuu> SeinouKeisuu::NewDefault()
{
    auto s = std::make_shared<SeinouKeisuu>();
    s->Reset();
    return s;
}

void SeinouKeisuu::Reset()
{
    m_DesignStrength = 24.0f;        // f'ck, N/mm²
    m_YoungModulus = 25000.0f;       // Ec, N/mm²
    m_SeinouText1 = QStringLiteral("コンクリート");
    m_RebarYieldStrength = 345.0f;   // fyk of SD345, N/mm²
    m_RebarYoungModulus = 200000.0f; // Es, N/mm²
    m_SeinouText2 = QStringLiteral("SD345");
    m_StirrupYieldStrength = 345.0f; // fwyk, N/mm²
    m_SurfaceShapeFactor = 1.0f;     // k1 of deformed bars
    m_QualityFactor = 1.04f;         // k2 = 15/(f'c + 20) + 0.7 for f'c = 24
    m_ShrinkageValue = 150.0f;       // ε'csd × 10⁶
    m_CrackWidthFactorType = 0;      // 0 normal, 1 corrosive, 2 severely corrosive, 3 given value
    m_CrackWidthFactorValue = 0.005f;
    m_ShearRebarStressLimit = 120.0f; // σwa of the stirrups under permanent load, N/mm²
    m_GammaKeisuu->Reset();
}

} // namespace Pavek16
