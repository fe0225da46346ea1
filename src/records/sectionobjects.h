#pragma once
// Section objects of the reaction-body engine: the candidate frame sections of each
// reaction-body type (site frames with their section lists, common values, rebar and
// stirrup ranges) and the performance coefficients with their safety factors.
//
// Objects are shared (std::shared_ptr). An object property hands out the owner's own
// sub-object, so that a change made through it changes the owner (a const owner's as a const
// one); its setter replaces the sub-object (a null object: error 5). A new object holds its
// sub-objects already.
//
// Values nobody has set hold the unset value of their type: -1E+38 for singles, -32768 for
// 16-bit and 32-bit integers; Booleans (16-bit, -1 True) start False.
#include "platform/vbraise.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Pavek16 {

constexpr float kUnsetSingle = -1E+38f;
constexpr int16_t kUnsetInt = -32768;
constexpr int32_t kUnsetLong = -32768;

// An ordered, 1-based list of shared objects.
template <class T>
class ObjectList {
public:
    using Ptr = std::shared_ptr<T>;

    // The number of objects; error 6 beyond 32767.
    int16_t Count() const
    {
        if (items_.size() > 32767)
            vb::raise(vb::ErrOverflow, QStringLiteral("Count"));
        return static_cast<int16_t>(items_.size());
    }
    // The object at the 1-based position; error 9 outside 1..Count. A const list hands its
    // objects out as const ones: what is read through a const design cannot be written.
    const Ptr& Item(int Index)
    {
        return items_[at(Index)];
    }
    std::shared_ptr<const T> Item(int Index) const
    {
        return items_[at(Index)];
    }
    // Appends the object itself as the last item (a null object: error 5).
    void Add(Ptr item)
    {
        if (!item)
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("Add"));
        items_.push_back(std::move(item));
    }
    void Clear() { items_.clear(); }
    // Puts the object itself at the 1-based position (error 9 outside 1..Count, 5 for null).
    void SetItem(int Index, Ptr item)
    {
        if (!item)
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("SetItem"));
        if (Index < 1 || static_cast<size_t>(Index) > items_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("SetItem"));
        items_[static_cast<size_t>(Index) - 1] = std::move(item);
    }

private:
    size_t at(int Index) const
    {
        if (Index < 1 || static_cast<size_t>(Index) > items_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("Item"));
        return static_cast<size_t>(Index) - 1;
    }
    std::vector<Ptr> items_;
};

namespace detail {
template <class T>
void setSub(std::shared_ptr<T>& slot, std::shared_ptr<T> value, const char* source)
{
    if (!value)
        vb::raise(vb::ErrInvalidProcedureCall, QString::fromLatin1(source));
    slot = std::move(value);
}
} // namespace detail

// Common values of one site frame's section table.
class DanmenCommon {
public:
    float CommonValue1() const { return m_CommonValue1; }
    void setCommonValue1(float vData) { m_CommonValue1 = vData; }
    float CommonValue2() const { return m_CommonValue2; }
    void setCommonValue2(float vData) { m_CommonValue2 = vData; }
    float CommonValue3() const { return m_CommonValue3; }
    void setCommonValue3(float vData) { m_CommonValue3 = vData; }
    // Takes over every value of another object.
    void CopyFrom(const DanmenCommon& other) { *this = other; }

private:
    float m_CommonValue1 = kUnsetSingle;
    float m_CommonValue2 = kUnsetSingle;
    float m_CommonValue3 = kUnsetSingle;
};

// Rebar range of a section.
class TekkinRange {
public:
    int16_t RebarValue1() const { return m_RebarValue1; }
    void setRebarValue1(int16_t vData) { m_RebarValue1 = vData; }
    int16_t RebarValue2() const { return m_RebarValue2; }
    void setRebarValue2(int16_t vData) { m_RebarValue2 = vData; }
    int16_t RebarValue3() const { return m_RebarValue3; }
    void setRebarValue3(int16_t vData) { m_RebarValue3 = vData; }
    void CopyFrom(const TekkinRange& other) { *this = other; }

private:
    int16_t m_RebarValue1 = kUnsetInt;
    int16_t m_RebarValue2 = kUnsetInt;
    int16_t m_RebarValue3 = kUnsetInt;
};

// Stirrup range of a section; the first value is a flag.
class StirrupRange {
public:
    int16_t StirrupValue1() const { return m_StirrupValue1; }
    void setStirrupValue1(int16_t vData) { m_StirrupValue1 = vData; }
    int16_t StirrupValue2() const { return m_StirrupValue2; }
    void setStirrupValue2(int16_t vData) { m_StirrupValue2 = vData; }
    int16_t StirrupValue3() const { return m_StirrupValue3; }
    void setStirrupValue3(int16_t vData) { m_StirrupValue3 = vData; }
    int16_t StirrupValue4() const { return m_StirrupValue4; }
    void setStirrupValue4(int16_t vData) { m_StirrupValue4 = vData; }
    int16_t StirrupValue5() const { return m_StirrupValue5; }
    void setStirrupValue5(int16_t vData) { m_StirrupValue5 = vData; }
    void CopyFrom(const StirrupRange& other) { *this = other; }

private:
    int16_t m_StirrupValue1 = kUnsetInt;
    int16_t m_StirrupValue2 = kUnsetInt;
    int16_t m_StirrupValue3 = kUnsetInt;
    int16_t m_StirrupValue4 = kUnsetInt;
    int16_t m_StirrupValue5 = kUnsetInt;
};

using DanmenCommonPtr = std::shared_ptr<DanmenCommon>;
using TekkinRangePtr = std::shared_ptr<TekkinRange>;
using StirrupRangePtr = std::shared_ptr<StirrupRange>;

// One candidate frame section, with its own rebar and stirrup ranges.
class Danmen {
public:
    // -1 when the section is ticked for examination in the section table.
    int16_t Examined() const { return m_Examined; }
    void setExamined(int16_t vData) { m_Examined = vData; }
    int32_t SectionValue1() const { return m_SectionValue1; }
    void setSectionValue1(int32_t vData) { m_SectionValue1 = vData; }
    int32_t SectionValue2() const { return m_SectionValue2; }
    void setSectionValue2(int32_t vData) { m_SectionValue2 = vData; }
    int32_t SectionValue3() const { return m_SectionValue3; }
    void setSectionValue3(int32_t vData) { m_SectionValue3 = vData; }
    float SectionReal1() const { return m_SectionReal1; }
    void setSectionReal1(float vData) { m_SectionReal1 = vData; }
    float SectionReal2() const { return m_SectionReal2; }
    void setSectionReal2(float vData) { m_SectionReal2 = vData; }
    const TekkinRangePtr& TekkinRange() { return m_TekkinRange; }
    std::shared_ptr<const Pavek16::TekkinRange> TekkinRange() const { return m_TekkinRange; }
    void setTekkinRange(TekkinRangePtr vData) { detail::setSub(m_TekkinRange, std::move(vData), "Danmen"); }
    const StirrupRangePtr& StirrupRange() { return m_StirrupRange; }
    std::shared_ptr<const Pavek16::StirrupRange> StirrupRange() const { return m_StirrupRange; }
    void setStirrupRange(StirrupRangePtr vData) { detail::setSub(m_StirrupRange, std::move(vData), "Danmen"); }
    // Takes over every value, the ranges into this section's own range objects.
    void CopyFrom(const Danmen& other);

private:
    int16_t m_Examined = 0;
    int32_t m_SectionValue1 = kUnsetLong;
    int32_t m_SectionValue2 = kUnsetLong;
    int32_t m_SectionValue3 = kUnsetLong;
    float m_SectionReal1 = kUnsetSingle;
    float m_SectionReal2 = kUnsetSingle;
    TekkinRangePtr m_TekkinRange = std::make_shared<Pavek16::TekkinRange>();
    StirrupRangePtr m_StirrupRange = std::make_shared<Pavek16::StirrupRange>();
};

using DanmenPtr = std::shared_ptr<Danmen>;

// The sections of one site frame, with one 16-bit setting of the list.
class DanmenList : public ObjectList<Danmen> {
public:
    int16_t SectionListSetting() const { return m_SectionListSetting; }
    void setSectionListSetting(int16_t vData) { m_SectionListSetting = vData; }
    // Replaces the sections by new sections holding the other list's values, in order.
    void CopyFrom(const DanmenList& other);

private:
    int16_t m_SectionListSetting = kUnsetInt;
};

using DanmenListPtr = std::shared_ptr<DanmenList>;

// One site frame: its section list and its common values; a new frame holds both, the
// section list empty.
class GenbaFrame {
public:
    const DanmenListPtr& DanmenList() { return m_DanmenList; }
    std::shared_ptr<const Pavek16::DanmenList> DanmenList() const { return m_DanmenList; }
    void setDanmenList(DanmenListPtr vData) { detail::setSub(m_DanmenList, std::move(vData), "GenbaFrame"); }
    const DanmenCommonPtr& DanmenCommon() { return m_DanmenCommon; }
    std::shared_ptr<const Pavek16::DanmenCommon> DanmenCommon() const { return m_DanmenCommon; }
    void setDanmenCommon(DanmenCommonPtr vData) { detail::setSub(m_DanmenCommon, std::move(vData), "GenbaFrame"); }
    // Takes over the other frame's sections and common values into its own objects.
    void CopyFrom(const GenbaFrame& other);

private:
    DanmenListPtr m_DanmenList = std::make_shared<Pavek16::DanmenList>();
    DanmenCommonPtr m_DanmenCommon = std::make_shared<Pavek16::DanmenCommon>();
};

using GenbaFramePtr = std::shared_ptr<GenbaFrame>;

// One site frame per reaction-body type, in type order (item k is type k).
class GenbaFrameList : public ObjectList<GenbaFrame> {
public:
    // Replaces the frames by new frames holding the other list's values, in order.
    void Copy(const GenbaFrameList& other);
};

using GenbaFrameListPtr = std::shared_ptr<GenbaFrameList>;

// Safety factors of the reaction-body check: Gamma1..Gamma5 at the indexes 1 and 2,
// Gamma6 at the indexes 1 to 5. An index outside its range raises error 9.
class GammaKeisuu {
public:
    float Gamma1(int Index) const { return pair_[0][pairIndex(Index)]; }
    void setGamma1(int Index, float vData) { pair_[0][pairIndex(Index)] = vData; }
    float Gamma2(int Index) const { return pair_[1][pairIndex(Index)]; }
    void setGamma2(int Index, float vData) { pair_[1][pairIndex(Index)] = vData; }
    float Gamma3(int Index) const { return pair_[2][pairIndex(Index)]; }
    void setGamma3(int Index, float vData) { pair_[2][pairIndex(Index)] = vData; }
    float Gamma4(int Index) const { return pair_[3][pairIndex(Index)]; }
    void setGamma4(int Index, float vData) { pair_[3][pairIndex(Index)] = vData; }
    float Gamma5(int Index) const { return pair_[4][pairIndex(Index)]; }
    void setGamma5(int Index, float vData) { pair_[4][pairIndex(Index)] = vData; }
    float Gamma6(int Index) const { return gamma6_[gamma6Index(Index)]; }
    void setGamma6(int Index, float vData) { gamma6_[gamma6Index(Index)] = vData; }
    void CopyFrom(const GammaKeisuu& other) { *this = other; }
    // The engine's defaults (see Reset of SeinouKeisuu).
    void Reset();

private:
    static size_t pairIndex(int Index);
    static size_t gamma6Index(int Index);

    float pair_[5][2] = {{kUnsetSingle, kUnsetSingle}, {kUnsetSingle, kUnsetSingle},
                         {kUnsetSingle, kUnsetSingle}, {kUnsetSingle, kUnsetSingle},
                         {kUnsetSingle, kUnsetSingle}};
    float gamma6_[5] = {kUnsetSingle, kUnsetSingle, kUnsetSingle, kUnsetSingle, kUnsetSingle};
};

using GammaKeisuuPtr = std::shared_ptr<GammaKeisuu>;

// Material and crack-width values of the reaction-body check, with its safety factors.
class SeinouKeisuu {
public:
    // Design standard strength of the reaction body's material.
    float DesignStrength() const { return m_DesignStrength; }
    void setDesignStrength(float vData) { m_DesignStrength = vData; }
    // Young's modulus of that material.
    float YoungModulus() const { return m_YoungModulus; }
    void setYoungModulus(float vData) { m_YoungModulus = vData; }
    const QString& SeinouText1() const { return m_SeinouText1; }
    void setSeinouText1(const QString& vData) { m_SeinouText1 = vData; }
    // Tensile yield strength and Young's modulus of the main rebars.
    float RebarYieldStrength() const { return m_RebarYieldStrength; }
    void setRebarYieldStrength(float vData) { m_RebarYieldStrength = vData; }
    float RebarYoungModulus() const { return m_RebarYoungModulus; }
    void setRebarYoungModulus(float vData) { m_RebarYoungModulus = vData; }
    const QString& SeinouText2() const { return m_SeinouText2; }
    void setSeinouText2(const QString& vData) { m_SeinouText2 = vData; }
    // Tensile yield strength of the stirrups.
    float StirrupYieldStrength() const { return m_StirrupYieldStrength; }
    void setStirrupYieldStrength(float vData) { m_StirrupYieldStrength = vData; }
    // Effect of the steel's surface shape on cracking.
    float SurfaceShapeFactor() const { return m_SurfaceShapeFactor; }
    void setSurfaceShapeFactor(float vData) { m_SurfaceShapeFactor = vData; }
    // Effect of the material's quality on crack width.
    float QualityFactor() const { return m_QualityFactor; }
    void setQualityFactor(float vData) { m_QualityFactor = vData; }
    // Growth of crack width through shrinkage and the like.
    float ShrinkageValue() const { return m_ShrinkageValue; }
    void setShrinkageValue(float vData) { m_ShrinkageValue = vData; }
    // Type of the allowable-crack-width coefficient; 3: CrackWidthFactorValue is used.
    int16_t CrackWidthFactorType() const { return m_CrackWidthFactorType; }
    void setCrackWidthFactorType(int16_t vData) { m_CrackWidthFactorType = vData; }
    float CrackWidthFactorValue() const { return m_CrackWidthFactorValue; }
    void setCrackWidthFactorValue(float vData) { m_CrackWidthFactorValue = vData; }
    // Limit of the stress in the shear reinforcement.
    float ShearRebarStressLimit() const { return m_ShearRebarStressLimit; }
    void setShearRebarStressLimit(float vData) { m_ShearRebarStressLimit = vData; }
    const GammaKeisuuPtr& GammaKeisuu() { return m_GammaKeisuu; }
    std::shared_ptr<const Pavek16::GammaKeisuu> GammaKeisuu() const { return m_GammaKeisuu; }
    void setGammaKeisuu(GammaKeisuuPtr vData) { detail::setSub(m_GammaKeisuu, std::move(vData), "SeinouKeisuu"); }
    // Takes over every value, the safety factors into its own GammaKeisuu.
    void CopyFrom(const SeinouKeisuu& other);
    // The engine's defaults: concrete of 24 N/mm², SD345 bars, normal environment, and the
    // safety factors of the limit-state check.
    void Reset();
    // A new object holding the engine's defaults: every object that a design, an input set or
    // a screen creates for use starts from them (a default-constructed one is unset, the
    // state a stored object is read into).
    static std::shared_ptr<SeinouKeisuu> NewDefault();

private:
    float m_DesignStrength = kUnsetSingle;
    float m_YoungModulus = kUnsetSingle;
    QString m_SeinouText1;
    float m_RebarYieldStrength = kUnsetSingle;
    float m_RebarYoungModulus = kUnsetSingle;
    QString m_SeinouText2;
    float m_StirrupYieldStrength = kUnsetSingle;
    float m_SurfaceShapeFactor = kUnsetSingle;
    float m_QualityFactor = kUnsetSingle;
    float m_ShrinkageValue = kUnsetSingle;
    int16_t m_CrackWidthFactorType = kUnsetInt;
    float m_CrackWidthFactorValue = kUnsetSingle;
    float m_ShearRebarStressLimit = kUnsetSingle;
    GammaKeisuuPtr m_GammaKeisuu = std::make_shared<Pavek16::GammaKeisuu>();
};

using SeinouKeisuuPtr = std::shared_ptr<SeinouKeisuu>;

} // namespace Pavek16
