/*
 * Builds, copies and resets the backfill settings and works out two results from them: the
 * thickness in cm and the head offset in m, which falls back on the thickness when no offset is
 * given. Copying and resetting refill the existing list objects, so a list pointer handed out
 * earlier keeps showing the current entries.
 */
#include "records/uragome.h"

#include "platform/vbnum.h"

namespace Pavek16 {

Uragome::Uragome()
{
    for (int i = 0; i < kEntriesInUse; ++i) {
        m_BackfillList1->Add(kUnsetLong);
        m_BackfillList2->Add(kUnsetLong);
        m_BackfillList3->Add(kUnsetSingle);
    }
}

namespace {
template <class L> void copyList(L& to, const L& from)
{
    // Must come before Clear, which would otherwise empty the source as well.
    if (&to == &from)
        return;
    to.Clear();
    const int16_t n = from.Count();
    for (int i = 1; i <= n; ++i)
        to.Add(from.Item(i));
}
} // namespace

void Uragome::CopyFrom(const Uragome& other)
{
    if (&other == this)
        return;
    m_UseBackfill = other.m_UseBackfill;
    m_BackfillThicknessDirect = other.m_BackfillThicknessDirect;
    m_BackfillThicknessClass = other.m_BackfillThicknessClass;
    m_BackfillThickness = other.m_BackfillThickness;
    copyList(*m_BackfillList1, *other.m_BackfillList1);
    copyList(*m_BackfillList2, *other.m_BackfillList2);
    copyList(*m_BackfillList3, *other.m_BackfillList3);
    m_BackfillValue5 = other.m_BackfillValue5;
    m_BackfillValue6 = other.m_BackfillValue6;
    m_BackfillValue7 = other.m_BackfillValue7;
    m_BackfillValue8 = other.m_BackfillValue8;
}

int16_t Uragome::ResolvedThicknessCm() const
{
    if (m_BackfillThicknessDirect != 0)
        return m_BackfillThickness;
    if (m_BackfillThicknessClass == 0)
        return 5;
    // An unset class (-32768) fails this test too, so a new object resolves to 0 cm.
    if (m_BackfillThicknessClass >= 1 && m_BackfillThicknessClass <= 7)
        return static_cast<int16_t>(10 * m_BackfillThicknessClass);
    return 0;
}

double Uragome::HeadOffsetM() const
{
    if (m_BackfillValue6 == 0 || m_UseBackfill == 0)
        return 0;
    // A head offset that was never entered adds nothing (never -32.768 m).
    if (m_BackfillValue7 != 0)
        return m_BackfillValue8 == vb::kUnsetInt ? 0.0 : m_BackfillValue8 / 1000.0;
    // Class 3, for example, resolves to 30 cm and so gives 0.3 m.
    return ResolvedThicknessCm() / 100.0;
}

void Uragome::Reset()
{
    // Goes through CopyFrom because plain assignment would replace the list pointers by those of
    // the fresh object.
    const Uragome fresh;
    CopyFrom(fresh);
}

} // namespace Pavek16
