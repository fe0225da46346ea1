#pragma once
// The anchor engine's screens on the tendon master databases (mastersources.h), as the
// anchor-information menu opens them by the item's index; -1 when the master was saved.
#include "engines/anchor/mastersources.h"
#include "platform/windowrect.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace Ostrel16::screens {

// With `ddeReply` (a driving program asks) the screen offers "選択": the chosen tendon's
// description (TendonStandardSource::replyOf) is left there.
int TendonStandardDialog(int16_t material, const WindowRect& rect = {}, QString* ddeReply = nullptr,
                         QWidget* parent = nullptr);
int DrillDiameterDialog(int16_t material, const WindowRect& rect = {}, QWidget* parent = nullptr);
int SearchTableDialog(const WindowRect& rect = {}, QWidget* parent = nullptr);

} // namespace Ostrel16::screens
