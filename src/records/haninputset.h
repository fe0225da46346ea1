#pragma once
// The calculation-input set of one reaction-body design: the section objects the engine
// designs with. A new set holds new objects of every kind, its performance coefficients at
// the engine's defaults. Its setters take the object
// itself (the caller's object is then shared); CopyFrom of each object copies values.
#include "records/sectionobjects.h"
#include "records/uragome.h"

#include <memory>

namespace Pavek16 {

class HanInputSet {
public:
    const GenbaFramePtr& GenbaFrame() { return m_GenbaFrame; }
    std::shared_ptr<const Pavek16::GenbaFrame> GenbaFrame() const { return m_GenbaFrame; }
    void setGenbaFrame(GenbaFramePtr v) { detail::setSub(m_GenbaFrame, std::move(v), "HanInputSet"); }
    const SeinouKeisuuPtr& SeinouKeisuu() { return m_SeinouKeisuu; }
    std::shared_ptr<const Pavek16::SeinouKeisuu> SeinouKeisuu() const { return m_SeinouKeisuu; }
    void setSeinouKeisuu(SeinouKeisuuPtr v) { detail::setSub(m_SeinouKeisuu, std::move(v), "HanInputSet"); }
    const DanmenCommonPtr& DanmenCommon() { return m_DanmenCommon; }
    std::shared_ptr<const Pavek16::DanmenCommon> DanmenCommon() const { return m_DanmenCommon; }
    void setDanmenCommon(DanmenCommonPtr v) { detail::setSub(m_DanmenCommon, std::move(v), "HanInputSet"); }
    const TekkinRangePtr& TekkinRange() { return m_TekkinRange; }
    std::shared_ptr<const Pavek16::TekkinRange> TekkinRange() const { return m_TekkinRange; }
    void setTekkinRange(TekkinRangePtr v) { detail::setSub(m_TekkinRange, std::move(v), "HanInputSet"); }
    const StirrupRangePtr& StirrupRange() { return m_StirrupRange; }
    std::shared_ptr<const Pavek16::StirrupRange> StirrupRange() const { return m_StirrupRange; }
    void setStirrupRange(StirrupRangePtr v) { detail::setSub(m_StirrupRange, std::move(v), "HanInputSet"); }
    const UragomePtr& Uragome() { return m_Uragome; }
    std::shared_ptr<const Pavek16::Uragome> Uragome() const { return m_Uragome; }
    void setUragome(UragomePtr v) { detail::setSub(m_Uragome, std::move(v), "HanInputSet"); }

    // Takes over the values of every object of another set into this set's own objects.
    void CopyFrom(const HanInputSet& other)
    {
        if (&other == this)
            return;
        m_GenbaFrame->CopyFrom(*other.m_GenbaFrame);
        m_SeinouKeisuu->CopyFrom(*other.m_SeinouKeisuu);
        m_DanmenCommon->CopyFrom(*other.m_DanmenCommon);
        m_TekkinRange->CopyFrom(*other.m_TekkinRange);
        m_StirrupRange->CopyFrom(*other.m_StirrupRange);
        m_Uragome->CopyFrom(*other.m_Uragome);
    }

private:
    GenbaFramePtr m_GenbaFrame = std::make_shared<Pavek16::GenbaFrame>();
    SeinouKeisuuPtr m_SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault();
    DanmenCommonPtr m_DanmenCommon = std::make_shared<Pavek16::DanmenCommon>();
    TekkinRangePtr m_TekkinRange = std::make_shared<Pavek16::TekkinRange>();
    StirrupRangePtr m_StirrupRange = std::make_shared<Pavek16::StirrupRange>();
    UragomePtr m_Uragome = std::make_shared<Pavek16::Uragome>();
};

using HanInputSetPtr = std::shared_ptr<HanInputSet>;

} // namespace Pavek16
