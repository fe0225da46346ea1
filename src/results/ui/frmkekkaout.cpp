#include "results/ui/frmkekkaout.h"

namespace resultsui {

void ShowKekkaOUT(QWidget*) {}
void ShowKekkaOUT2(QWidget*) {}

} // namespace resultsui
