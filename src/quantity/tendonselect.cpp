// The tendon material of the quantity conditions: the four lists from the master tables, the
// option frames, the plate rule and the tendon values of a material.
#include "quantity/suuryouform.h"

namespace quantity {

int16_t OpenTendonDB(SuuryouForm&) { return 0; }
void CloseTendonDB(SuuryouForm&) {}
int16_t SetKouzaiList(SuuryouForm&) { return -1; }
int16_t SetKouhouList(SuuryouForm&, int16_t) { return -1; }
int16_t SetKikakuList(SuuryouForm&, int16_t, int16_t) { return -1; }
int16_t SetYobinaList(SuuryouForm&, int16_t, int16_t, int16_t) { return -1; }
void CmbKouzaiClick(SuuryouForm&) {}
void CmbKouhouNameClick(SuuryouForm&) {}
void CmbKikakuClick(SuuryouForm&) {}
void CmbYobinaClick(SuuryouForm&) {}
void ShowBousyokuType(SuuryouForm&) {}
void SetOptionFrames(SuuryouForm&) {}
int16_t IsPlateInputEnabled(const SuuryouForm&) { return -1; }
void SetPlateInputEnabled(SuuryouForm&) {}
int16_t GetTendonValues(SuuryouForm&, int16_t, int16_t, int16_t, int16_t, int16_t, float&, float&, float&, float&,
                        float&, float&)
{
    return 0;
}

} // namespace quantity
