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
    const GenbaFramePtr& GenbaFrame() const { return m_GenbaFrame; }
    void setGenbaFrame(GenbaFramePtr v) { detail::setSub(m_GenbaFrame, std::move(v), "HanInputSet"); }
    const SeinouKeisuuPtr& SeinouKeisuu() const { return m_SeinouKeisuu; }
    void setSeinouKeisuu(SeinouKeisuuPtr v) { detail::setSub(m_SeinouKeisuu, std::move(v), "HanInputSet"); }
    const DanmenCommonPtr& DanmenCommon() const { return m_DanmenCommon; }
    void setDanmenCommon(DanmenCommonPtr v) { detail::setSub(m_DanmenCommon, std::move(v), "HanInputSet"); }
    const TekkinRangePtr& TekkinRange() const { return m_TekkinRange; }
    void setTekkinRange(TekkinRangePtr v) { detail::setSub(m_TekkinRange, std::move(v), "HanInputSet"); }
    const StirrupRangePtr& StirrupRange() const { return m_StirrupRange; }
    void setStirrupRange(StirrupRangePtr v) { detail::setSub(m_StirrupRange, std::move(v), "HanInputSet"); }
    const UragomePtr& Uragome() const { return m_Uragome; }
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
